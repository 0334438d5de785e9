#pragma once

#include "circuit/experimentalapparatus/ApparatusKind.h"
#include "circuit/experimentalapparatus/Forward.h"
#include "circuit/experimentalapparatus/MemberTable.h"
#include "circuit/experimentalapparatus/RaisedControl.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/Object.h"
#include "platform/lang/Value.h"
#include "scene/events/Forward.h"
#include "shell/base/BaseSprite.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace circuit::experimentalapparatus {

// The base of every apparatus on the bench: what the bench, the terminals and
// the solver read or call on any apparatus, the layout of its parts from a JSON
// layout string, the drag hooks, the stage handlers and the saved form.
//
// The bench container and the shell are only pointed at: the bench owns its
// shells, and a shell its apparatus.
class EABase : public shell::base::BaseSprite {
  public:
    EABase();
    ~EABase() override;
    // Its member tables point into the apparatus itself.
    EABase(const EABase&) = delete;
    EABase& operator=(const EABase&) = delete;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Makes the apparatus registered under `qualifiedName` ("pkg::Class"); null
    // for a name nobody registered or a class that is no apparatus.
    static EABasePtr create(std::string_view qualifiedName);
    // Member `key` of a saved record, undefined when the record is no object:
    // records come from files, and reading a member of anything else throws.
    static platform::lang::Value savedMember(const platform::lang::Value& record, std::string_view key) {
        return record.isObject() ? record.get(key) : platform::lang::Value();
    }

    virtual ApparatusKind kind() const { return ApparatusKind::EABase; }

    std::string subject;
    // The class's own name until a kind sets another.
    std::string category() const;
    void setCategory(std::string value) { mCategory = std::move(value); }
    // Asked by the bench before it drags the apparatus: true while a part of
    // the apparatus (a wire end, a knob, a switch blade) has taken the touch.
    bool refusesBenchDrag() const { return mCannotSystemDrag; }

    std::shared_ptr<scene::display::DisplayObjectContainer> container() const { return mContainer.lock(); }
    void setContainer(const std::shared_ptr<scene::display::DisplayObjectContainer>& value) {
        mContainer = value;
    }
    scene::display::DisplayObjectPtr realer() const { return mRealer.lock(); }
    void setRealer(const scene::display::DisplayObjectPtr& value) { mRealer = value; }

    virtual platform::lang::ObjectPtr getData();
    virtual void setData(const platform::lang::Value& obj);
    // What the apparatus has done by itself since anyone last touched it and
    // no step of the history holds (an energy meter's count, its disc's
    // turn): an undo or redo that leaves the apparatus on the bench hands it
    // to the one built in its place, which runs on from it after `setData`.
    // Null for a kind that does nothing by itself.
    virtual platform::lang::Value ownMotion() const { return platform::lang::Value::null(); }
    virtual void runOn(const platform::lang::Value& motion) { (void)motion; }
    virtual void onMoveWithOffset(double offsetX, double offsetY);
    virtual void dragIng();
    // Apparatus of the bracketed categories named in `x_shiyan_items`, on the
    // bench that holds this apparatus's shell, topmost first. TypeError (null
    // object) off the bench.
    std::vector<EABasePtr> get_relation(std::string_view x_shiyan_items) const;

    // Presence of members that only some apparatus declare.
    virtual bool hasNumerical() const { return false; }
    // The controls of the apparatus that the wires lying over it must not
    // hide: the bench draws them over the wires and a touch finds them before
    // the wires. None for a kind without one.
    virtual std::span<const RaisedControl> raisedControls() const { return {}; }
    // Its rating labels (`shell::base::ZvLabel`, raised) take no press: the
    // bench draws them over everything, and hanging in the margin of its
    // picture they lie over other apparatus's controls and faces, which keep
    // the presses made there. A point on one passes through the apparatus.
    scene::display::DisplayObject* hitTest(const platform::geom::Point& localPoint,
                                           bool forTouch = false) override;
    // Whether `r`, in `space`, lies wholly on one of its rating labels: there
    // the apparatus reaches over nothing under it.
    bool onRatingLabel(const platform::geom::Rectangle& r, const scene::display::DisplayObject* space) const;
    // Whether the apparatus is a wire: the one question the bench, the
    // terminals and the drag hooks ask, answered by the kind as the solver's
    // own (`isElecWireKind`), so no two of them can disagree.
    bool isWrie() const { return isElecWireKind(kind()); }

  protected:
    // A part named in a layout string: a display object takes all four values,
    // a point only x and y. `declared` false: the apparatus has no such member.
    struct LayoutMember {
        bool declared = false;
        scene::display::DisplayObject* object = nullptr;
        platform::geom::Point* point = nullptr;
    };
    // The part of that name, from the members named with `nameLayout`. A class
    // whose part cannot be named once overrides this and asks its base for the rest.
    virtual LayoutMember layoutMember(std::string_view name);
    // Names a part for the layout string; constructors do this before `updateXY`.
    template <class T> void nameLayout(std::string_view name, const std::shared_ptr<T>& member) {
        mLayoutMembers.add(name, member);
    }
    void nameLayout(std::string_view name, platform::geom::Point& member) {
        mLayoutMembers.add(name, member);
    }

    void updateXY();
    virtual void added(const scene::events::EventPtr& e);
    virtual void removed(const scene::events::EventPtr& e);

    // Stop the stage handler that runs `removed`.
    void stopRemovedListener();

    std::string xyMessage;

  protected:
    // Set while a part of the apparatus drags under the finger; by name the
    // member is "cannotSystemDrag".
    void setCannotSystemDrag(bool value) { mCannotSystemDrag = value; }

  private:
    void onAddedToStage(const scene::events::EventPtr& e);
    void onRemovedFromStage(const scene::events::EventPtr& e);

    MemberTable mLayoutMembers;
    std::optional<std::string> mCategory;
    std::weak_ptr<scene::display::DisplayObjectContainer> mContainer;
    bool mCannotSystemDrag = false;
    std::weak_ptr<scene::display::DisplayObject> mRealer;
};

} // namespace circuit::experimentalapparatus
