#pragma once

#include "platform/lang/Value.h"
#include "platform/net/URLLoader.h"

#include <memory>

namespace util::comp {

// A URL loader with one field, `obj`, where the caller parks a context value
// for the code that handles the reply: the handler reads it back from the
// loader that raised the event.
//
// `obj` is released once the load has ended and every listener of its
// "complete", "ioError" or "securityError" has run, unless a listener stored a
// new value meanwhile (for a load it starts from there). A context may hold a
// request with a password: it must not outlive the reply.
class TURLLoader : public platform::net::URLLoader {
  public:
    // Starts loading `request` at once when it is given (see URLLoader's note
    // on keeping a loader made this way).
    explicit TURLLoader(const platform::net::URLRequestPtr& request = nullptr);
    static std::shared_ptr<TURLLoader> make(const platform::net::URLRequestPtr& request = nullptr);

    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    bool dispatchEvent(const platform::events::EventPtr& event) override;

    // Public, read and written directly; undefined until the caller sets it.
    platform::lang::Value obj;
};

} // namespace util::comp
