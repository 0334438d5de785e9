/*
 * Implements the one application object, made on first use and shared from then on. Ending the
 * program is handed to the current LoopHost, start-up arguments are packed into an invoke event
 * for the listeners, and the descriptor is read and parsed from its file on request.
 */
#include "platform/desktop/NativeApplication.h"

#include "platform/events/InvokeEvent.h"
#include "platform/filesystem/File.h"
#include "platform/filesystem/FileStream.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/XML.h"
#include "platform/utils/LoopHost.h"

#include <filesystem>

namespace platform::desktop {

const std::shared_ptr<NativeApplication>& NativeApplication::nativeApplication() {
    // The constructor is private, out of reach of std::make_shared, hence the plain new.
    static const std::shared_ptr<NativeApplication> app(new NativeApplication());
    return app;
}

lang::ClassInfo& NativeApplication::staticClassInfo() {
    static lang::ClassInfo info("platform.desktop::NativeApplication",
                                &events::EventDispatcher::staticClassInfo());
    return info;
}

void NativeApplication::registerClass() {
    auto& info = staticClassInfo();
    // Called by name without an argument, the exit code is 0.
    info.addMethod("exit", [](lang::NativeObject& o, std::span<const lang::Value> args) {
        static_cast<NativeApplication&>(o).exit(args.empty() ? 0 : args[0].toInt32());
        return lang::Value();
    });
}

void NativeApplication::exit(int code) {
    utils::LoopHost::current().exit(code);
}

lang::XMLPtr NativeApplication::applicationDescriptor() const {
    filesystem::File file(DESCRIPTOR_PATH);
    if (!file.exists()) throw lang::IOError(std::string("no application descriptor: ") + DESCRIPTOR_PATH);
    filesystem::FileStream stream;
    stream.open(file, "read");
    std::string text = stream.readUTFBytes(stream.bytesAvailable());
    stream.close();
    // A parse error is rethrown as an IOError with the path, so a caller can treat a missing and a
    // malformed descriptor alike.
    try {
        return lang::XML::parse(text);
    } catch (const lang::Error& e) {
        throw lang::IOError(std::string("malformed application descriptor ") + DESCRIPTOR_PATH + ": " +
                            e.message());
    }
}

void NativeApplication::dispatchInvoke(const std::vector<std::string>& arguments) {
    auto args = std::make_shared<lang::Array>();
    for (const auto& a : arguments)
        args->push(lang::Value(a));
    // With an error code this call does not throw: if the directory cannot be read, the event
    // carries an empty path.
    std::error_code ec;
    std::string cwd = std::filesystem::current_path(ec).string();
    dispatchEvent(
        std::make_shared<events::InvokeEvent>(events::InvokeEvent::INVOKE, false, false, cwd, args));
}

} // namespace platform::desktop
