/*
 * Gives each apparatus its shared behaviour. Stage events registered in the constructor pass
 * through private forwarders to the virtual `added` and `removed`. A subclass names its parts,
 * fills `xyMessage` and calls `updateXY`, which resolves each JSON key through `layoutMember` and
 * writes the position into the part found. Hit tests first ask whether the point lies on a rating
 * label, and `get_relation` uses BenchWalker to search the bench by category.
 */
#include "circuit/experimentalapparatus/EABase.h"

#include "circuit/experimentalapparatus/BenchWalker.h"
#include "platform/Trace.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/JSON.h"
#include "scene/display/DisplayObjectContainer.h"
#include "scene/events/Event.h"
#include "shell/base/ZvLabel.h"
#include "ui/core/UIControl.h"

namespace circuit::experimentalapparatus {

using platform::lang::Function;
using platform::lang::Value;

EABase::EABase() {
    // Binding the private forwarders rather than `added` and `removed` lets a subclass override
    // those two without registering anything itself.
    addEventListener("addedToStage", Function::bind(this, &EABase::onAddedToStage));
    addEventListener("removedFromStage", Function::bind(this, &EABase::onRemovedFromStage));
}

EABase::~EABase() = default;

namespace {

// Whether `r`, in `space`, lies wholly on a rating label somewhere in `part`.
bool onRatingLabelIn(const scene::display::DisplayObjectContainer& part, const platform::geom::Rectangle& r,
                     const scene::display::DisplayObject* space, platform::geom::Rectangle& box) {
    // `box` is scratch space that every label overwrites. The edges count as inside, so a
    // rectangle of no size works as a point: on a label from x 10 to 50, x = 50 still matches. A
    // rectangle spread over two labels matches neither.
    for (const scene::display::DisplayObjectPtr& child : part.children()) {
        if (const auto* label = dynamic_cast<const shell::base::ZvLabel*>(child.get())) {
            if (!label->raised()) continue;
            label->getBounds(space, box);
            if (r.x >= box.x && r.y >= box.y && r.right() <= box.right() && r.bottom() <= box.bottom())
                return true;
            continue;
        }
        // A control's parts are its own business; a plain group may hold a part's label.
        if (dynamic_cast<const ui::core::UIControl*>(child.get())) continue;
        // Labels and controls have been dealt with above, so neither is searched as a plain group
        // even if it is a container.
        if (const auto* group = dynamic_cast<const scene::display::DisplayObjectContainer*>(child.get()))
            if (onRatingLabelIn(*group, r, space, box)) return true;
    }
    return false;
}

} // namespace

bool EABase::onRatingLabel(const platform::geom::Rectangle& r,
                           const scene::display::DisplayObject* space) const {
    platform::geom::Rectangle box;
    return onRatingLabelIn(*this, r, space, box);
}

scene::display::DisplayObject* EABase::hitTest(const platform::geom::Point& localPoint, bool forTouch) {
    // This runs before the base test, so a label also hides the apparatus's own parts beneath it.
    if (onRatingLabel(platform::geom::Rectangle(localPoint.x, localPoint.y, 0, 0), this)) return nullptr;
    return shell::base::BaseSprite::hitTest(localPoint, forTouch);
}

platform::lang::ClassInfo& EABase::staticClassInfo() {
    // Built once, on first use, and returned by mutable reference so that `registerClass` can fill
    // in the factory and properties.
    static platform::lang::ClassInfo info("experimentalApparatus::EABase",
                                          &shell::base::BaseSprite::staticClassInfo());
    return info;
}

void EABase::registerClass() {
    using platform::lang::NativeObject;
    auto& info = staticClassInfo();
    info.setFactory([] { return std::make_shared<EABase>(); });
    info.addProperty(
        "subject", [](const NativeObject& o) { return Value(static_cast<const EABase&>(o).subject); },
        [](NativeObject& o, const Value& v) { static_cast<EABase&>(o).subject = v.toString(); });
    // Reading gives the class's short name until something is set; writing by name then replaces
    // that for this one object.
    info.addProperty(
        "category", [](const NativeObject& o) { return Value(static_cast<const EABase&>(o).category()); },
        [](NativeObject& o, const Value& v) { static_cast<EABase&>(o).setCategory(v.toString()); });
    info.addProperty(
        "cannotSystemDrag",
        [](const NativeObject& o) { return Value(static_cast<const EABase&>(o).refusesBenchDrag()); },
        [](NativeObject& o, const Value& v) { static_cast<EABase&>(o).setCannotSystemDrag(v.toBoolean()); });
}

EABasePtr EABase::create(std::string_view qualifiedName) {
    const platform::lang::ClassInfo* info = platform::lang::ClassRegistry::instance().find(qualifiedName);
    // The ancestry is checked before the factory runs, so no object of a foreign class is ever
    // built here.
    if (!info || !info->factory() || !info->isSubclassOf(staticClassInfo())) return nullptr;
    return std::dynamic_pointer_cast<EABase>(info->factory()());
}

std::string EABase::category() const {
    // `classInfo` is virtual, so the fallback is the name of the actual kind. An empty string that
    // was set still counts as set.
    return mCategory ? *mCategory : classInfo().shortName();
}

void EABase::updateXY() {
    try {
        const Value layout = platform::lang::JSON::parse(xyMessage);
        if (!layout.isObject()) throw platform::lang::TypeError("layout is no object");
        for (const auto& [key, entry] : layout.asObject()->members()) {
            const LayoutMember member = layoutMember(key);
            // A key nobody named is skipped and the loop goes on, unlike the throws below, which
            // end the whole layout at that entry.
            if (!member.declared) continue;
            // A shared member that was named but is still empty ends up here, so parts must be
            // assigned before `updateXY` runs.
            if (!member.object && !member.point) throw platform::lang::nullObjectError();
            if (!entry.isObject()) throw platform::lang::nullObjectError();
            const auto& e = *entry.asObject();
            if (member.object) {
                member.object->setX(e.get("x").toNumber());
                member.object->setY(e.get("y").toNumber());
                member.object->setPivotX(e.get("pivotX").toNumber());
                member.object->setPivotY(e.get("pivotY").toNumber());
            } else {
                member.point->x = e.get("x").toNumber();
                member.point->y = e.get("y").toNumber();
            }
        }
    } catch (const std::exception&) {
        // The entries already applied stay; the apparatus is built all the same.
        platform::trace("updateXY is fail");
    }
}

EABase::LayoutMember EABase::layoutMember(std::string_view name) {
    const MemberTable::Entry* entry = mLayoutMembers.find(name);
    if (!entry) return {};
    if (entry->point) return {true, nullptr, entry->point};
    // The shared pointer from `object()` is temporary; the raw pointer stays good because the
    // apparatus's own member still holds the part.
    return {true, entry->object().get(), nullptr};
}

void EABase::added(const scene::events::EventPtr&) {}

void EABase::removed(const scene::events::EventPtr&) {
    platform::trace("removed: " + category());
}

void EABase::stopRemovedListener() {
    // Must bind the same object and method as the constructor did, since that pair is what
    // identifies the listener.
    removeEventListener("removedFromStage", Function::bind(this, &EABase::onRemovedFromStage));
}

void EABase::onAddedToStage(const scene::events::EventPtr& e) {
    added(e);
}

void EABase::onRemovedFromStage(const scene::events::EventPtr& e) {
    removed(e);
}

platform::lang::ObjectPtr EABase::getData() {
    // A fresh object on each call, so a caller may add to it without touching the apparatus.
    return platform::lang::Object::make();
}

void EABase::setData(const Value&) {}

void EABase::onMoveWithOffset(double, double) {}

void EABase::dragIng() {}

std::vector<EABasePtr> EABase::get_relation(std::string_view x_shiyan_items) const {
    const scene::display::DisplayObjectContainer* bench = BenchWalker::benchOf(*this);
    if (!bench) throw platform::lang::nullObjectError();
    const BenchWalker walk(*bench);
    std::vector<EABasePtr> found;
    // Counts down from the highest place to give the topmost first. Nothing leaves out this
    // apparatus itself, so it is in the result when its own category is listed.
    for (int place = walk.places() - 1; place >= 0; --place) {
        EABasePtr component = walk.apparatusAt(place);
        if (!component) continue;
        // The brackets keep one category from matching inside another: with "[AB]" asked for,
        // "[AB]" is found but "[A]" is not.
        const std::string bracketed = "[" + component->category() + "]";
        if (x_shiyan_items.find(bracketed) != std::string_view::npos) found.push_back(std::move(component));
    }
    return found;
}

} // namespace circuit::experimentalapparatus
