/*
 * Makes signals usable by member name: registerClass fills a class table whose entries cast the
 * receiver to IOnceSignal and forward to its virtual functions. Listeners come in through
 * listenerArgument and slots go out through slotValue, while dispatch passes its argument span on
 * untouched. The table is built on the first call of staticClassInfo and has NativeObject's table
 * as its parent.
 */
#include "shell/signals/IOnceSignal.h"

#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/NativeObject.h"
#include "shell/signals/SignalMembers.h"

namespace shell::signals {

using detail::listenerArgument;
using detail::slotValue;
using platform::lang::NativeObject;
using platform::lang::Value;

namespace {
// IOnceSignal does not derive from NativeObject, so only a dynamic_cast can cross from one to the
// other. The reference form throws std::bad_cast when the receiver is not a signal, instead of
// giving a null to check.
IOnceSignal& signalOf(NativeObject& o) {
    return dynamic_cast<IOnceSignal&>(o);
}
const IOnceSignal& signalOf(const NativeObject& o) {
    return dynamic_cast<const IOnceSignal&>(o);
}
} // namespace

platform::lang::ClassInfo& IOnceSignal::staticClassInfo() {
    static platform::lang::ClassInfo info("signals::IOnceSignal", &NativeObject::staticClassInfo());
    return info;
}

void IOnceSignal::registerClass() {
    platform::lang::ClassInfo& info = staticClassInfo();
    // Class references travel by name: the classes' qualified names.
    info.addProperty(
            "valueClasses",
            [](const NativeObject& o) {
                auto names = platform::lang::Array::make();
                for (const auto* c : signalOf(o).valueClasses())
                    names->push(Value(c->name()));
                return Value(names);
            },
            [](NativeObject& o, const Value& v) {
                // A value that is not an array leaves this list empty, and the setter is still
                // called with it. On a NativeSignal that selects the base Event class rather than
                // keeping the old one.
                std::vector<const platform::lang::ClassInfo*> classes;
                if (v.isArray())
                    for (uint32_t i = 0; i < v.asArray()->length(); ++i)
                        classes.push_back(
                            &platform::lang::getDefinitionByName(v.asArray()->get(i).toString()));
                signalOf(o).setValueClasses(std::move(classes));
            })
        .addProperty("numListeners", [](const NativeObject& o) { return Value(signalOf(o).numListeners()); });
    info.addMethod("addOnce",
                   [](NativeObject& o, std::span<const Value> args) {
                       return slotValue(signalOf(o).addOnce(listenerArgument(args)));
                   })
        .addMethod("remove",
                   [](NativeObject& o, std::span<const Value> args) {
                       return slotValue(signalOf(o).remove(listenerArgument(args)));
                   })
        .addMethod("removeAll",
                   [](NativeObject& o, std::span<const Value>) {
                       signalOf(o).removeAll();
                       return Value();
                   })
        .addMethod("dispatch", [](NativeObject& o, std::span<const Value> args) {
            signalOf(o).dispatch(args);
            return Value();
        });
}

} // namespace shell::signals
