#pragma once

#include "platform/lang/Forward.h"
#include "platform/net/Forward.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::net {

// One load in flight for a URLLoader, moved on by the loop (TransferQueue) and
// reporting to its loader only from there, never from inside load().
//
// While it runs, a transfer keeps its loader alive, so a loader that nobody else
// holds still completes; it lets go once its last event has been delivered. A
// loader destroyed meanwhile (one that was never shared) simply ends it.
class Transfer {
  public:
    enum class Failure { IO, Security };
    using Header = std::pair<std::string, std::string>;

    // Replies larger than this end in "ioError" instead of exhausting memory.
    static constexpr size_t kMaxBytes = size_t(256) << 20;

    explicit Transfer(URLLoader& owner);
    virtual ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // One turn of the loop. Returns true once the transfer has ended.
    bool advance();
    // No more events; frees what the transfer holds. Safe to call twice.
    void cancel();
    bool ended() const { return mEnded; }

  protected:
    // Moves the work on and reports through the calls below.
    virtual void step() = 0;
    // Frees the transfer's resources; called once, when it ends or is cancelled.
    virtual void release() {}

    // Each returns whether the transfer is still live afterwards: a listener may
    // have closed the loader or started another load on it.
    bool reportStatus(int32_t status, std::vector<Header> headers, std::string responseURL);
    bool reportProgress(double loaded, double total);
    // Ends the transfer with its last event.
    void complete(std::vector<uint8_t> body);
    void fail(Failure failure, std::string text);

  private:
    // Ends the transfer and hands back its loader (kept alive for the last event).
    std::shared_ptr<lang::NativeObject> finish(URLLoader*& owner);

    URLLoader* mOwner;
    std::weak_ptr<void> mOwnerLife;
    std::shared_ptr<lang::NativeObject> mKeep;
    bool mEnded = false;
};

} // namespace platform::net
