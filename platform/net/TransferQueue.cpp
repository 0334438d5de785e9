#include "platform/net/TransferQueue.h"

#include "platform/Runtime.h"
#include "platform/net/HttpTransfer.h"

#include <algorithm>
#include <mutex>

namespace platform::net {

namespace {
struct RuntimeQueue {
    std::weak_ptr<void> runtimeLife;
    std::weak_ptr<TransferQueue> queue;
};

bool sameOwner(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}
} // namespace

std::shared_ptr<TransferQueue> TransferQueue::of(Runtime& runtime) {
    static std::vector<RuntimeQueue> queues;
    std::erase_if(queues, [](const RuntimeQueue& e) { return e.runtimeLife.expired() || e.queue.expired(); });
    std::weak_ptr<void> life = runtime.lifeToken();
    for (auto& e : queues)
        if (sameOwner(e.runtimeLife, life)) return e.queue.lock();
    auto queue = std::make_shared<TransferQueue>(runtime);
    runtime.addPump([queue] { return queue->pump(); });
    queues.push_back({life, queue});
    return queue;
}

TransferQueue::~TransferQueue() {
    for (auto& t : mTransfers)
        t->cancel();
    mTransfers.clear();
    if (mMulti) curl_multi_cleanup(mMulti);
}

CURLM* TransferQueue::multi() {
    if (!mMulti) {
        static std::once_flag curlReady;
        std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        mMulti = curl_multi_init();
    }
    return mMulti;
}

void TransferQueue::add(std::shared_ptr<Transfer> transfer) {
    mTransfers.push_back(std::move(transfer));
}

void TransferQueue::remove(Transfer* transfer) {
    auto it =
        std::find_if(mTransfers.begin(), mTransfers.end(), [&](auto& t) { return t.get() == transfer; });
    if (it == mTransfers.end()) return;
    auto keep = std::move(*it);
    mTransfers.erase(it);
    keep->cancel();
}

void TransferQueue::wait(int ms) {
    curl_multi_poll(multi(), nullptr, 0, ms, nullptr);
}

bool TransferQueue::pump() {
    if (mTransfers.empty()) return false;
    if (mMulti) {
        int running = 0;
        curl_multi_perform(mMulti, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(mMulti, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            HttpTransfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
            if (transfer) transfer->finished(message->data.result);
        }
    }
    // Listeners run from here: they may load, close or drop loaders, which adds
    // to or removes from mTransfers, so the turn walks a copy.
    // The buffer is swapped out so that a listener turning the loop again
    // (a nested pump) gets a buffer of its own.
    std::vector<std::shared_ptr<Transfer>> turn;
    turn.swap(mTurn);
    turn.assign(mTransfers.begin(), mTransfers.end());
    // A listener that throws goes to the uncaught-error path; the others still hear.
    for (auto& t : turn)
        mRuntime.guard([&] { t->advance(); });
    turn.clear();
    mTurn.swap(turn);
    std::erase_if(mTransfers, [](const std::shared_ptr<Transfer>& t) { return t->ended(); });
    return !mTransfers.empty();
}

} // namespace platform::net
