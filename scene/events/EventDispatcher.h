#pragma once

#include "platform/lang/Function.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Value.h"
#include "scene/events/Forward.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace scene::events {

// Keeps, per event type, the listeners in the order they were added, and calls
// them when an event of that type is dispatched. Listeners are platform::lang
// Functions: compared by identity (Function::sameAs) and called with as many of
// (event, data) as they declare.
//
// A listener list is never edited while it may be iterated: removal installs a
// new list, so a dispatch walks the list it captured up to the length it had when
// the dispatch began. Dispatchers must be owned by std::shared_ptr (bubbling keeps
// every dispatcher of its chain alive for the walk).
class EventDispatcher : public platform::lang::NativeObject {
  public:
    using Listener = platform::lang::FunctionPtr;

    EventDispatcher() = default;
    ~EventDispatcher() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Registers `listener` for `type`; nothing happens when it already is.
    virtual void addEventListener(std::string_view type, const Listener& listener);
    // Unregisters `listener`; nothing happens when it is not registered.
    virtual void removeEventListener(std::string_view type, const Listener& listener);
    // Every listener of `type`, or of every type when `type` is empty.
    virtual void removeEventListeners(std::string_view type = {});
    // Dispatches on this dispatcher and, when the event bubbles and this is a
    // display object, on its ancestors. NOTE: listeners may destroy this object.
    virtual void dispatchEvent(const EventPtr& event);
    // Dispatches a pooled event, only when it bubbles or someone listens.
    void dispatchEventWith(std::string_view type, bool bubbles = false,
                           const platform::lang::Value& data = platform::lang::Value::null());
    bool hasEventListener(std::string_view type) const;

    // Package-internal: calls this dispatcher's listeners for the event's type;
    // true means propagation must stop.
    bool invokeEvent(Event& event);
    // Package-internal: runs invokeEvent along this object and its ancestors,
    // with the route fixed before the first listener runs.
    void bubbleEvent(Event& event);

  protected:
    // The next dispatcher of a bubbling route; display objects give their parent.
    virtual EventDispatcher* bubbleParent() const { return nullptr; }
    // Only display objects bubble events.
    virtual bool isDisplayObject() const { return false; }

  private:
    struct TypeHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using ListenerList = std::shared_ptr<std::vector<Listener>>;
    using ListenerMap = std::unordered_map<std::string, ListenerList, TypeHash, std::equal_to<>>;

    const ListenerList* findList(std::string_view type) const;

    // Absent until the first listener.
    std::unique_ptr<ListenerMap> mEventListeners;
};

} // namespace scene::events
