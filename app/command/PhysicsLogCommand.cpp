/*
 * Hooks a listener to the main object's uncaught error events and turns whatever was thrown into
 * one block of trace text. execute finds that object as the first child of the native stage behind
 * the current scene driver, so both must be in place before it runs. At each event the listener
 * calls unCatchErrorHandler, which gets its text from thrownText and writes the block.
 */
#include "app/command/PhysicsLogCommand.h"

#include "app/PhysicsMain.h"
#include "platform/Trace.h"
#include "platform/display/Stage.h"
#include "platform/events/ErrorEvent.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "scene/core/SceneDriver.h"

#include <exception>

namespace app {

using platform::events::ErrorEvent;
using platform::lang::Value;

platform::lang::ClassInfo& PhysicsLogCommand::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.command::PhysicsLogCommand",
                                          &SimpleCommand::staticClassInfo());
    return info;
}

void PhysicsLogCommand::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<PhysicsLogCommand>(); });
}

void PhysicsLogCommand::execute(const shell::mvc::INotificationPtr&) {
    auto* driver = scene::core::SceneDriver::current();
    const auto& nativeStage = driver ? driver->nativeStage() : nullptr;
    // Child 0 has to be the main object: with another object below it the cast gives null, no
    // listener is added, and nothing tells the caller.
    auto main = nativeStage && nativeStage->numChildren() > 0
                    ? std::dynamic_pointer_cast<PhysicsMain>(nativeStage->getChildAt(0))
                    : nullptr;
    if (!main) return;
    main->loaderInfo().uncaughtErrorEvents()->addEventListener(
        platform::events::UncaughtErrorEvent::UNCAUGHT_ERROR,
        platform::lang::Function::make(1, [](std::span<const Value> args) {
            if (!args.empty()) unCatchErrorHandler(args[0].asNative<platform::events::Event>());
            return Value();
        }));
}

namespace {

// What was thrown, in the form the block shows: an Error's message and stack
// trace (traced first on their own line as well), an error event's text, or
// anything else's string form.
std::string thrownText(const platform::events::UncaughtErrorEvent& event) {
    // The C++ exception is preferred, and is rethrown just to find its type. A null ErrorEvent
    // pointer or a type not listed, such as an int, leaves the try block and falls to the event's
    // error value below.
    if (const auto& exception = event.exception()) {
        try {
            std::rethrow_exception(exception);
        } catch (const platform::lang::Error& e) {
            // With message "m" and stack "s" the trace line is "s ms" and the returned text is
            // "ms".
            const std::string stack = e.getStackTrace();
            const std::string text = e.message() + stack;
            platform::trace(stack + " " + text);
            return text;
        } catch (const std::shared_ptr<ErrorEvent>& e) {
            if (e) return e->text();
        } catch (const Value& v) {
            if (auto e = v.asNative<ErrorEvent>()) return e->text();
            return v.toString();
        } catch (const std::string& s) {
            return s;
        } catch (const char* s) {
            // Guarded because building a string from a null pointer is undefined.
            return s ? s : "null";
        } catch (...) {
        }
    }
    if (auto e = event.error().asNative<ErrorEvent>()) return e->text();
    return event.error().toString();
}

} // namespace

void PhysicsLogCommand::unCatchErrorHandler(const platform::events::EventPtr& event) {
    const auto* uncaught = dynamic_cast<const platform::events::UncaughtErrorEvent*>(event.get());
    if (!uncaught) return;
    const std::string text = thrownText(*uncaught);
    platform::trace("\t\t\n");
    platform::trace(">>>>>>>>>>>报错---->\n【" + text + "】\n<<<<<<<<<<<<<<<\n\n\n");
    platform::trace("\n\t\t");
}

} // namespace app
