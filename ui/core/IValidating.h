#pragma once

#include "ui/core/interfaceOf.h"

#include <cstdint>

namespace ui::core {

class ValidationQueue;

// All the validation queue knows of what it validates: its depth from the stage
// and its validation.
class IValidating {
  public:
    virtual ~IValidating() = default;

    virtual int32_t depth() const = 0;
    virtual void validate() = 0;

  private:
    friend class ValidationQueue;
    // The queue whose list holds this object, kept here so that queueing is a
    // constant-time test rather than a search of the list.
    ValidationQueue* mQueuedIn = nullptr;
    ValidationQueue* mDelayedIn = nullptr;
};

// Validates `object` at once when it takes part in validation; anything else is
// left as it is.
template <typename T> void validateIfValidating(T* object) {
    if (auto* validating = interfaceOf<IValidating>(object)) validating->validate();
}

} // namespace ui::core
