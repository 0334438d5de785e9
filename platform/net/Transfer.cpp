#include "platform/net/Transfer.h"

#include "platform/net/URLLoader.h"

namespace platform::net {

Transfer::Transfer(URLLoader& owner)
    : mOwner(&owner), mOwnerLife(owner.lifeToken()), mKeep(owner.weak_from_this().lock()) {}

Transfer::~Transfer() = default;

bool Transfer::advance() {
    if (mEnded) return true;
    if (mOwnerLife.expired()) {
        cancel();
        return true;
    }
    // A loader started from its constructor was not shared yet; by now it is
    // (unless it lives on the stack, which keeps it anyway).
    if (!mKeep) mKeep = mOwner->weak_from_this().lock();
    step();
    return mEnded;
}

void Transfer::cancel() {
    if (mEnded) return;
    mEnded = true;
    release();
    mKeep.reset();
}

bool Transfer::reportStatus(int32_t status, std::vector<Header> headers, std::string responseURL) {
    if (mEnded) return false;
    auto keep = mKeep; // a listener may close the loader and let go of it
    mOwner->transferStatus(status, std::move(headers), std::move(responseURL));
    return !mEnded;
}

bool Transfer::reportProgress(double loaded, double total) {
    if (mEnded) return false;
    auto keep = mKeep;
    mOwner->transferProgress(loaded, total);
    return !mEnded;
}

std::shared_ptr<lang::NativeObject> Transfer::finish(URLLoader*& owner) {
    owner = mEnded ? nullptr : mOwner;
    auto keep = std::move(mKeep);
    cancel();
    if (owner) owner->transferEnded(*this);
    return keep;
}

void Transfer::complete(std::vector<uint8_t> body) {
    URLLoader* owner;
    auto keep = finish(owner);
    if (owner)
        owner->transferComplete(std::move(body)); // may destroy this transfer's loader once `keep` goes
}

void Transfer::fail(Failure failure, std::string text) {
    URLLoader* owner;
    auto keep = finish(owner);
    if (owner) owner->transferFailed(failure == Failure::Security, std::move(text));
}

} // namespace platform::net
