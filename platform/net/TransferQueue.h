#pragma once

#include <curl/curl.h>

#include <memory>
#include <vector>

namespace platform {
class Runtime;
}

namespace platform::net {

class Transfer;

// The transfers in flight for one runtime, moved on by a pump of its loop: each
// turn drives libcurl's multi interface without blocking, then lets every
// transfer report. All events therefore come from the loop thread.
//
// The runtime's pump list owns the queue, so it ends with the runtime, cancelling
// whatever is still in flight.
class TransferQueue {
  public:
    // The queue of `runtime`, made and hooked into its loop on first use.
    static std::shared_ptr<TransferQueue> of(Runtime& runtime);

    explicit TransferQueue(Runtime& runtime) : mRuntime(runtime) {}
    ~TransferQueue();
    TransferQueue(const TransferQueue&) = delete;
    TransferQueue& operator=(const TransferQueue&) = delete;

    void add(std::shared_ptr<Transfer> transfer);
    // Cancels `transfer` and drops it; nothing happens for one already gone.
    void remove(Transfer* transfer);
    bool busy() const { return !mTransfers.empty(); }

    // The multi handle web transfers join, made on first use.
    CURLM* multi();

    // Waits up to `ms` for activity on the web transfers' connections (or for
    // `ms` when there are none): a bounded wait for tests and idle loops.
    void wait(int ms);

    // One turn: returns whether transfers are still in flight.
    bool pump();

  private:
    // The queue lives in the runtime's pump list, so never longer than the runtime.
    Runtime& mRuntime;
    std::vector<std::shared_ptr<Transfer>> mTransfers;
    // Reused each turn: the transfers being advanced, kept alive through it.
    std::vector<std::shared_ptr<Transfer>> mTurn;
    CURLM* mMulti = nullptr;
};

} // namespace platform::net
