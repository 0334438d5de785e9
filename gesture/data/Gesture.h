#pragma once

#include "gesture/Forward.h"
#include "platform/lang/Function.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Object.h"

#include <string>
#include <string_view>

namespace gesture::data {

// The description of one gesture: its kind, the recogniser's settings and the
// callbacks that hear it. Built by chained calls; the by-name setters go through
// the class table, so a misspelt field is an error instead of a silent no-op.
class Gesture : public platform::lang::NativeObject {
  public:
    explicit Gesture(std::string_view type = "");
    static GesturePtr create(std::string_view type = "") { return std::make_shared<Gesture>(type); }

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Stores a non-null value in the field named `property`; null leaves the
    // field as it was. A non-null value for a field that does not exist throws
    // ReferenceError naming it.
    Gesture& _set(std::string_view property, const platform::lang::Value& value);
    Gesture& prop(std::string_view property, const platform::lang::Value& value) {
        return _set(property, value);
    }

    Gesture& onRecognized(const platform::lang::FunctionPtr& f) { return _set("recognized", f); }
    Gesture& onPossible(const platform::lang::FunctionPtr& f) { return _set("possible", f); }
    Gesture& onFailed(const platform::lang::FunctionPtr& f) { return _set("failed", f); }
    Gesture& onBegan(const platform::lang::FunctionPtr& f) { return _set("began", f); }
    Gesture& onChanged(const platform::lang::FunctionPtr& f) { return _set("changed", f); }
    Gesture& onEnded(const platform::lang::FunctionPtr& f) { return _set("ended", f); }
    Gesture& onCancelled(const platform::lang::FunctionPtr& f) { return _set("cancelled", f); }
    Gesture& requireGestureRecognizerToFail(const GesturePtr& gesture);
    Gesture& gestureRecognizerShouldReceiveTouch(const platform::lang::FunctionPtr& f);
    Gesture& setConfig(std::string_view key, const platform::lang::Value& value);

    std::string type;
    // Never null: an empty record at construction.
    platform::lang::ObjectPtr config;
    GesturePtr requireGestureToFail;
    platform::lang::FunctionPtr recognized;
    platform::lang::FunctionPtr possible;
    // Stored only: no recogniser reports failure or cancellation.
    platform::lang::FunctionPtr failed;
    platform::lang::FunctionPtr began;
    platform::lang::FunctionPtr changed;
    platform::lang::FunctionPtr ended;
    platform::lang::FunctionPtr cancelled;
};

} // namespace gesture::data
