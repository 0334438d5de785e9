#pragma once

#include "platform/net/Transfer.h"

namespace platform::net {

// A load refused before it started, reported from the loop like any other end.
class FailedTransfer : public Transfer {
  public:
    FailedTransfer(URLLoader& owner, Failure failure, std::string text)
        : Transfer(owner), mFailure(failure), mText(std::move(text)) {}

  private:
    void step() override { fail(mFailure, std::move(mText)); }

    Failure mFailure;
    std::string mText;
};

} // namespace platform::net
