/*
 * Helpers for display objects of two kinds, the classic display list and the scene graph, plus
 * conversions between bitmaps and raw pixel bytes. Functions that take a Value accept a container
 * of either kind: the small helpers at the top call the scene graph directly and fall back to
 * members looked up by name. The ancestor checks work on the classic list alone and share one
 * upward walk. No state is kept between calls, so each function depends only on its arguments and
 * the objects they refer to.
 */
#include "shell/utils/DisplayUtil.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/utils/ByteArray.h"
#include "scene/display/DisplayObjectContainer.h"
#include "util/DeepCopy.h"
#include "util/NullCheck.h"

#include <cmath>

namespace shell::utils {

namespace display = platform::display;
using platform::geom::Point;
using platform::geom::Rectangle;
using platform::lang::Value;

namespace {

using SceneContainer = scene::display::DisplayObjectContainer;
using SceneObject = scene::display::DisplayObject;

// A member function called by name: the class table's method, else a function
// held in a member of that name.
Value callMember(const Value& target, std::string_view name, std::initializer_list<Value> args) {
    if (target.isNullish()) throw platform::lang::nullObjectError();
    std::span<const Value> list(args.begin(), args.size());
    // The class table is asked first, and a function stored in an ordinary member is used only
    // when the table has no such method. Values that are not native skip straight to the member.
    if (target.isNative() && target.asNative()->classInfo().findMethod(name))
        return target.asNative()->callMethod(name, list);
    Value member = target.get(name);
    if (!member.isFunction())
        throw platform::lang::TypeError("Error #1006: " + std::string(name) + " is not a function.", 1006);
    return member.asFunction()->call(list);
}

// A container's child list, reached directly on the scene graph and by name on
// anything else (the classic list answers by name through its class table).
int numChildren(const Value& container) {
    // The cast gives null for anything that is not a scene container, including a null value, so
    // the null check is needed only on the by-name path.
    if (auto scene = container.asNative<SceneContainer>()) return scene->numChildren();
    if (container.isNullish()) throw platform::lang::nullObjectError();
    return container.get("numChildren").toInt32();
}

Value removeChildAt(const Value& container, int index) {
    if (auto scene = container.asNative<SceneContainer>()) return Value(scene->removeChildAt(index));
    return callMember(container, "removeChildAt", {Value(index)});
}

int getChildIndex(const Value& container, const Value& child) {
    if (auto scene = container.asNative<SceneContainer>())
        return scene->getChildIndex(child.asNative<SceneObject>().get());
    return callMember(container, "getChildIndex", {child}).toInt32();
}

void setChildIndex(const Value& container, const Value& child, int index) {
    if (auto scene = container.asNative<SceneContainer>()) {
        auto object = child.asNative<SceneObject>();
        // Checked here because the child is handed on as a raw pointer, and a value that is no
        // scene object would otherwise arrive as null.
        if (!object) throw platform::lang::nullObjectError();
        scene->setChildIndex(object.get(), index);
        return;
    }
    callMember(container, "setChildIndex", {child, Value(index)});
}

// Removes children from the bottom until none is left. A container whose count
// does not drop (one that refuses, or a callback that puts children back) ends
// the loop instead of spinning for ever.
void removeEveryChild(const Value& container, const platform::lang::FunctionPtr& each) {
    // The count is taken after the callback has run. With three children, a plain removal leaves 2
    // and the loop goes on; if the callback puts the child back, 3 is left, which is not below 3,
    // and the loop ends.
    for (int n = numChildren(container); n > 0;) {
        Value removed = removeChildAt(container, 0);
        if (each) each->call(removed);
        int left = numChildren(container);
        if (left >= n) break;
        n = left;
    }
}

// The top-left point of the hit rectangle in stage coordinates.
std::optional<Point> toStage(const Value& object, const Point& local) {
    // The point is in the parent's coordinates, as an object's x and y are, so the parent does the
    // conversion and not the object. Without a parent there is nothing to convert. A value of
    // neither kind gives no point at all.
    if (auto classic = object.asNative<display::DisplayObject>())
        return classic->parent() ? classic->parent()->localToGlobal(local) : local;
    if (auto scene = object.asNative<SceneObject>())
        return scene->parent() ? scene->parent()->localToGlobal(local) : local;
    return std::nullopt;
}

std::shared_ptr<display::InteractiveObject> interactive(const Value& v) {
    return v.asNative<display::InteractiveObject>();
}

// Tests `clickDis` and then each of its ancestors.
template <typename Test> bool anyAncestor(const Value& clickDis, Test test) {
    // A value that is not an InteractiveObject gives a null start, so the answer is false without
    // a test being run. The shared pointer holds the starting object for the length of the walk.
    auto start = interactive(clickDis);
    for (display::DisplayObject* p = start.get(); p; p = p->parent())
        if (test(*p)) return true;
    return false;
}

} // namespace

Value DisplayUtil::cloneObject(const Value& source) {
    return util::DeepCopy::copy(source);
}

display::DisplayObjectPtr DisplayUtil::duplicateDisplayObject(const display::DisplayObjectPtr& source,
                                                              bool isAdd) {
    // The copy is a fresh instance from the class's own factory, which takes no arguments. A class
    // without a factory and a factory whose product is no display object both end in the error
    // below.
    const auto& info = util::need(source).classInfo();
    auto made =
        info.factory() ? std::dynamic_pointer_cast<display::DisplayObject>(info.factory()()) : nullptr;
    if (!made)
        throw platform::lang::ArgumentError("Cannot duplicate an instance of " + info.name() +
                                            ": the class cannot be made without arguments.");
    // Just the properties set here are carried over. Anything else, such as children added to the
    // source later, stays as the factory made it.
    made->setTransform(source->transform());
    made->setFilters(source->filters());
    made->setCacheAsBitmap(source->cacheAsBitmap());
    made->setOpaqueBackground(source->opaqueBackground());
    // The grid is in the object's own pixels both ways, so it is taken as it is.
    if (source->scale9Grid()) made->setScale9Grid(source->scale9Grid());
    // A source without a parent leaves the copy unattached, even when adding was asked for.
    if (isAdd && source->parent()) source->parent()->addChild(made);
    return made;
}

Value DisplayUtil::duplicateShowDisplayObject(const Value& source) {
    if (source.isNullish()) throw platform::lang::nullObjectError();
    // Being drawable is a separate interface from NativeObject, so it takes a dynamic_cast to find
    // out. The raw pointer stays good because source holds the object throughout.
    const auto* drawable =
        source.isNative() ? dynamic_cast<const display::IBitmapDrawable*>(source.asNative().get()) : nullptr;
    if (!drawable)
        throw platform::lang::TypeError("Error #2005: Parameter 0 is of the incorrect type. Should be type "
                                        "IBitmapDrawable.",
                                        2005);
    // The size is cut to whole pixels, so a width of 10.7 gives a bitmap 10 wide. The bitmap has
    // an alpha channel, which keeps uncovered areas transparent.
    auto bmd = display::BitmapData::make(source.get("width").toInt32(), source.get("height").toInt32(), true);
    platform::geom::Matrix identity;
    // The identity matrix draws the source in its own coordinates, so its position and scale
    // within its parent play no part.
    bmd->draw(*drawable, &identity);
    // The snapshot is wrapped to match the kind of the source: bitmap data as it is, a bitmap
    // around it, or a sprite holding such a bitmap. Another drawable is drawn too, but yields an
    // empty value.
    if (source.asNative<display::BitmapData>()) return Value(bmd);
    if (source.asNative<display::Bitmap>()) return Value(std::make_shared<display::Bitmap>(bmd));
    if (source.asNative<display::Sprite>()) {
        auto sprite = display::Sprite::make();
        sprite->addChild(std::make_shared<display::Bitmap>(bmd));
        return Value(sprite);
    }
    return Value();
}

void DisplayUtil::mouseEnabled(const std::shared_ptr<display::InteractiveObject>& obj) {
    util::need(obj).setMouseEnabled(true);
    // Clears the whole filter list, so filters the object had for other reasons go along with the
    // grey one.
    obj->setFilters({});
}

void DisplayUtil::mouseDisabled(const std::shared_ptr<display::InteractiveObject>& obj) {
    util::need(obj).setMouseEnabled(false);
    auto grey = std::make_shared<platform::filters::ColorMatrixFilter>(
        std::vector<double>(greyMatrix.begin(), greyMatrix.end()));
    // Replaces the filter list instead of adding to it; earlier filters are not kept anywhere for
    // mouseEnabled to bring back.
    obj->setFilters({grey});
}

void DisplayUtil::removeAll(const Value& dis_) {
    // A null container is quietly accepted here, whereas cleanSub passes it on and gets the null
    // object error from the child count.
    if (!dis_.isNullish()) removeEveryChild(dis_, nullptr);
}

void DisplayUtil::cleanSub(const Value& sp, const platform::lang::FunctionPtr& cleanCbk) {
    removeEveryChild(sp, cleanCbk);
}

// Compares the mouse position on the stage with a rectangle whose corner is the given point or the
// object's own position. Both are read in the parent's coordinates and converted before the test.
// An object that is null or not on a stage is never hit.
bool DisplayUtil::isMouseHit(const Value& mc_, const std::optional<Point>& left_top_point_, double hitWidth,
                             double hitHeight) {
    if (!mc_.toBoolean()) return false;
    Value stage = mc_.get("stage");
    if (stage.isNullish()) return false;
    Point local =
        left_top_point_ ? *left_top_point_ : Point(mc_.get("x").toNumber(), mc_.get("y").toNumber());
    std::optional<Point> global = toStage(mc_, local);
    if (!global) return false;
    // 0 and NaN both mean "not given".
    bool sized = hitWidth != 0 && hitHeight != 0 && !std::isnan(hitWidth) && !std::isnan(hitHeight);
    // The given size counts only when both parts are usable. With hitWidth 50 and hitHeight 0, the
    // object's own width and height are used, not a mix.
    double w = sized ? hitWidth : mc_.get("width").toNumber();
    double h = sized ? hitHeight : mc_.get("height").toNumber();
    Rectangle area(global->x, global->y, w, h);
    return area.containsPoint(Point(stage.get("mouseX").toNumber(), stage.get("mouseY").toNumber()));
}

void DisplayUtil::toTop(const Value& parentMC, const Value& mcA) {
    // Indices start at 0, so with five children the top one is 4. The object must already be a
    // child, since this only reorders.
    setChildIndex(parentMC, mcA, numChildren(parentMC) - 1);
}

void DisplayUtil::toBottom(const Value& parentMC, const Value& mcA) {
    setChildIndex(parentMC, mcA, 0);
}

void DisplayUtil::toBeffore(const Value& parentMC, const Value& mcA, const Value& mcB) {
    // The index of mcB is read before anything moves. From the order B, C, A, moving A to B's
    // index 0 gives A, B, C.
    setChildIndex(parentMC, mcA, getChildIndex(parentMC, mcB));
}

// The clicked object itself is tested first, so it counts as its own ancestor here and in the
// checks that follow.
bool DisplayUtil::checkParenClass(const Value& clickDis, const platform::lang::ClassInfo& class_) {
    return anyAncestor(clickDis,
                       [&](const display::DisplayObject& o) { return o.classInfo().isSubclassOf(class_); });
}

bool DisplayUtil::checkParenName(const Value& clickDis, std::string_view name_) {
    return anyAncestor(clickDis, [&](const display::DisplayObject& o) { return o.name() == name_; });
}

bool DisplayUtil::checkParenProperty(const Value& clickDis, std::string_view property_, const Value& value_) {
    return anyAncestor(clickDis, [&](const display::DisplayObject& o) {
        // Asking hasProperty first skips objects that lack the property, so reading it is tried
        // only where it exists. The comparison is loose, so the number 1 matches the text "1".
        return o.hasProperty(property_) && o.getProperty(property_).looseEquals(value_);
    });
}

bool DisplayUtil::checkParenDis(const Value& clickDis, const Value& pareDis_) {
    const void* wanted = pareDis_.identity();
    return anyAncestor(clickDis, [&](const display::DisplayObject& o) {
        // An object with several bases can have a different address for each of them. Casting to
        // NativeObject first settles which one is compared with the untyped identity pointer.
        return wanted == static_cast<const platform::lang::NativeObject*>(&o);
    });
}

void DisplayUtil::drawRect(const std::shared_ptr<display::Graphics>& graphics, int32_t w, int32_t h,
                           double alpha, int32_t color) {
    // Whatever was drawn on these graphics before is lost, so repeated calls replace the rectangle
    // and do not stack up.
    util::need(graphics).clear();
    // The cast keeps the bits of a signed colour: -1 becomes 0xFFFFFFFF.
    graphics->beginFill(static_cast<uint32_t>(color), alpha);
    graphics->drawRect(0, 0, w, h);
    graphics->endFill();
}

platform::text::TextFieldPtr DisplayUtil::makeTextField(std::string_view str, int32_t w,
                                                        const platform::text::TextFormatPtr& format,
                                                        bool multiline, bool wordWrap, bool border,
                                                        bool background) {
    auto field = platform::text::TextField::make();
    // Must come before setText, because a default format applies to text set after it and not to
    // text already there.
    if (format) field->setDefaultTextFormat(*format);
    field->setText(str);
    field->setSelectable(false);
    field->setMultiline(multiline);
    field->setWordWrap(wordWrap);
    field->setBorder(border);
    field->setBackground(background);
    // Set in either case, but visible only when background is true.
    field->setBackgroundColor(0x00CC00);
    field->setWidth(w);
    // The first width is needed so that the overflow can be measured. With w 100 and 40 pixels of
    // horizontal scroll the field becomes 145 wide; with no scroll it becomes 105.
    field->setWidth(field->maxScrollH() + field->width() + 5);
    // Measured last, since a wrapped text's height depends on the final width. A text 20 high
    // gives a field of 30.
    field->setHeight(field->textHeight() + 10);
    return field;
}

display::BitmapDataPtr DisplayUtil::bytesToBmd(const std::shared_ptr<platform::utils::ByteArray>& bytes,
                                               uint32_t w, uint32_t h) {
    auto& in = util::need(bytes);
    // Pixels are read from the array's current position, so it is rewound first; the caller's own
    // position is not restored.
    in.setPosition(0);
    // Each pixel takes four bytes, so 2 by 3 needs 24. The product is formed in 64 bits because
    // 40000 by 40000 already needs 6.4 billion bytes, more than 32 bits can hold. Testing before
    // the bitmap is made means short input allocates nothing.
    if (static_cast<uint64_t>(in.length()) < uint64_t{4} * w * h)
        throw platform::lang::EOFError("Error #2030: End of file was encountered.", 2030);
    // Sizes above the largest int are capped, as the cast could otherwise turn them negative.
    auto bmd = display::BitmapData::make(static_cast<int>(std::min<uint32_t>(w, 0x7FFFFFFF)),
                                         static_cast<int>(std::min<uint32_t>(h, 0x7FFFFFFF)), true, 0);
    bmd->setPixels(bmd->rect(), in);
    return bmd;
}

// The bytes carry no dimensions, so the record stores them alongside. It does not say whether the
// bytes are compressed: the reader has to know, and must uncompress them before giving them to
// bytesToBmd, which expects plain pixels.
platform::lang::ObjectPtr DisplayUtil::bmdToObject(const display::BitmapDataPtr& bmd, bool isCompress) {
    auto bytes = util::need(bmd).getPixels(bmd->rect());
    if (isCompress) bytes->compress();
    auto record = platform::lang::Object::make();
    record->set("byte", Value(bytes));
    record->set("w", Value(int32_t(bmd->width())));
    record->set("h", Value(int32_t(bmd->height())));
    return record;
}

display::BitmapDataPtr DisplayUtil::getRealBMD(const display::BitmapDataPtr& bmd_) {
    // The mask selects the alpha byte and the final false asks for pixels that differ from 0, so
    // the result encloses every pixel that is not fully transparent.
    Rectangle bounds = util::need(bmd_).getColorBoundsRect(0xFF000000, 0, false);
    auto bytes = bmd_->getPixels(bounds);
    bytes->setPosition(0);
    // A fully transparent bitmap has empty bounds and yields null, so callers must check the
    // result.
    if (!(bounds.width > 0 && bounds.height > 0)) return nullptr;
    // The crop takes the size of the bounds and starts at 0, 0. Visible pixels filling 30 by 40 at
    // (10, 20) give a 30 by 40 bitmap, and the offset is not reported.
    auto cropped = display::BitmapData::make(int(bounds.width), int(bounds.height), true, 0);
    cropped->setPixels(cropped->rect(), *bytes);
    return cropped;
}

} // namespace shell::utils
