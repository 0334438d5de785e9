#pragma once

#include "platform/events/IEventDispatcher.h"
#include "platform/lang/NativeObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::events {

// The runtime's event dispatcher.
//
// Listeners of one type run by priority, higher first, and in the order they were
// added within a priority. Adding a listener that is already registered for that
// type and phase does nothing; listeners are compared by identity (Function::sameAs).
// Each is called according to its declared parameter count, with the event as
// its one argument.
//
// A dispatch iterates over a snapshot of the list: listeners added meanwhile wait
// for the next dispatch, listeners removed meanwhile are not called any more.
// Member bindings whose object has died are skipped and dropped. A weak
// registration of a lambda holds it weakly, so it ends when the lambda's last
// owner lets go; member bindings never own their object, so for them weak and
// strong registration are the same.
//
// Without a propagation path (see propagationPath) an event reaches only this
// dispatcher's non-capture listeners.
class EventDispatcher : public lang::NativeObject, public IEventDispatcher {
  public:
    // `target` (not owned) stands in for this dispatcher as the events' target,
    // for classes that own a dispatcher instead of being one.
    explicit EventDispatcher(lang::NativeObject* target = nullptr);
    ~EventDispatcher() override;

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void addEventListener(std::string_view type, const lang::FunctionPtr& listener, bool useCapture = false,
                          int priority = 0, bool useWeakReference = false) override;
    void removeEventListener(std::string_view type, const lang::FunctionPtr& listener,
                             bool useCapture = false) override;
    // An event that is being dispatched already is cloned first; one that is not
    // is reused as it is (its flags are reset), so a reused event costs no
    // allocation. Returns false when a listener prevented the default action.
    // Exceptions from listeners pass through; the dispatcher stays usable.
    bool dispatchEvent(const EventPtr& event) override;
    bool hasEventListener(std::string_view type) const override;
    bool willTrigger(std::string_view type) const override;

  protected:
    // The dispatchers above this one, nearest first, for the capture and bubbling
    // phases. A display list overrides this.
    virtual void propagationPath(std::vector<std::shared_ptr<EventDispatcher>>& ancestors) const {}

  private:
    struct Listener;
    using ListenerList = std::vector<std::shared_ptr<Listener>>;
    struct Lists {
        std::shared_ptr<ListenerList> bubble;
        std::shared_ptr<ListenerList> capture;
    };

    lang::NativeObject* targetObject();
    // The list to change, copied first when a dispatch is iterating over it.
    static ListenerList& writable(std::shared_ptr<ListenerList>& list);
    void deliver(Event& event, const lang::Value& argument, bool capture, uint32_t phase);
    void dropDead(const std::string& type, bool capture);
    bool hasLive(std::string_view type) const;

    lang::NativeObject* mTarget = nullptr;
    std::weak_ptr<void> mTargetLife;
    std::map<std::string, Lists, std::less<>> mLists;
};

} // namespace platform::events
