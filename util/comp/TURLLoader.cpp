/*
 * Extends a URL loader with a context value that lives until the load has ended. Events pass
 * through dispatchEvent: the ending types reach the listeners while `obj` is still readable, and
 * only then is it cleared. Other events go straight to the base class and leave it alone.
 */
#include "util/comp/TURLLoader.h"

#include "platform/events/Event.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/SecurityErrorEvent.h"
#include "platform/lang/ClassInfo.h"

namespace util::comp {

using platform::lang::NativeObject;
using platform::lang::Value;

TURLLoader::TURLLoader(const platform::net::URLRequestPtr& request) : URLLoader(request) {}

std::shared_ptr<TURLLoader> TURLLoader::make(const platform::net::URLRequestPtr& request) {
    auto loader = std::make_shared<TURLLoader>();
    // Loading starts once a shared_ptr owns the loader, so weak_from_this() can already lock if an
    // event is dispatched during load().
    if (request) loader->load(request);
    return loader;
}

platform::lang::ClassInfo& TURLLoader::staticClassInfo() {
    static platform::lang::ClassInfo info("util.comp::TURLLoader", &URLLoader::staticClassInfo());
    return info;
}

void TURLLoader::registerClass() {
    auto& info = staticClassInfo();
    info.addProperty(
            "obj", [](const NativeObject& o) { return static_cast<const TURLLoader&>(o).obj; },
            [](NativeObject& o, const Value& v) { static_cast<TURLLoader&>(o).obj = v; })
        .setFactory([] { return std::make_shared<TURLLoader>(); });
}

bool TURLLoader::dispatchEvent(const platform::events::EventPtr& event) {
    const std::string& type = event->type();
    bool ending = type == platform::events::Event::COMPLETE ||
                  type == platform::events::IOErrorEvent::IO_ERROR ||
                  type == platform::events::SecurityErrorEvent::SECURITY_ERROR;
    if (!ending) return URLLoader::dispatchEvent(event);
    // Kept alive through the listeners: one of them may drop the last owner.
    auto self = weak_from_this().lock();
    // Released on the way out, even when a listener throws.
    struct Release {
        // Locals are destroyed in reverse order, so this cleanup runs while `self` still holds the
        // loader. Declared before `self`, it could touch a loader that is already gone.
        TURLLoader& loader;
        Value context;
        ~Release() {
            // `context` was copied before the listeners ran. If `obj` went from A to B meanwhile,
            // B stays; if it is still A, it becomes undefined.
            if (loader.obj.strictEquals(context)) loader.obj = Value();
        }
    } release{*this, obj};
    return URLLoader::dispatchEvent(event);
}

} // namespace util::comp
