/*
 * Keeps an object's placement in two forms: the matrix, which drawing and coordinate conversion
 * read, and the scale and rotation, which the setters work from. A change to one form recomputes
 * the other, so the two must be changed together; the position lives in the matrix alone. Size is
 * computed from drawBounds(), which subclasses supply. The stage, global coordinates and event
 * routes are found by walking the parent pointers upwards.
 */
#include "platform/display/DisplayObject.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/filters/BitmapFilter.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::display {

using lang::NativeObject;
using lang::Value;

namespace {
constexpr double kDegrees = 180 / std::numbers::pi;

// Parent pointers do not own, so the owner is looked up through the weak reference; an object that
// no shared_ptr holds, or that is being destroyed, reads as null.
Value objectValue(const DisplayObject* o) {
    if (!o) return Value::null();
    auto self = std::const_pointer_cast<NativeObject>(o->weak_from_this().lock());
    return self ? Value(std::move(self)) : Value::null();
}
} // namespace

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() = default;

lang::ClassInfo& DisplayObject::staticClassInfo() {
    static lang::ClassInfo info("platform.display::DisplayObject",
                                &events::EventDispatcher::staticClassInfo());
    return info;
}

void DisplayObject::registerClass() {
    auto& info = staticClassInfo();
    using D = DisplayObject;
    auto self = [](const NativeObject& o) -> const D& { return static_cast<const D&>(o); };
    auto mut = [](NativeObject& o) -> D& { return static_cast<D&>(o); };
    info.addProperty(
            "name", [=](const NativeObject& o) { return Value(self(o).name()); },
            [=](NativeObject& o, const Value& v) { mut(o).setName(v.isNullish() ? "" : v.toString()); })
        .property<D>("x", &D::x, &D::setX)
        .property<D>("y", &D::y, &D::setY)
        .property<D>("scaleX", &D::scaleX, &D::setScaleX)
        .property<D>("scaleY", &D::scaleY, &D::setScaleY)
        .property<D>("rotation", &D::rotation, &D::setRotation)
        .property<D>("alpha", &D::alpha, &D::setAlpha)
        .property<D>("visible", &D::visible, &D::setVisible)
        .property<D>("width", &D::width, &D::setWidth)
        .property<D>("height", &D::height, &D::setHeight)
        .property<D>("cacheAsBitmap", &D::cacheAsBitmap, &D::setCacheAsBitmap)
        .addProperty(
            "opaqueBackground",
            [=](const NativeObject& o) {
                auto& c = self(o).opaqueBackground();
                return c ? Value(*c) : Value::null();
            },
            [=](NativeObject& o, const Value& v) {
                mut(o).setOpaqueBackground(v.isNullish() ? std::nullopt
                                                         : std::optional<uint32_t>(v.toUint32()));
            })
        .addProperty(
            "filters",
            [=](const NativeObject& o) {
                auto list = lang::Array::make();
                for (auto& f : self(o).filters())
                    list->push(Value(f));
                return Value(list);
            },
            [=](NativeObject& o, const Value& v) {
                // A value that is not an array leaves this list empty and so clears the filters;
                // items that are not filters are dropped without an error.
                std::vector<filters::BitmapFilterPtr> list;
                if (v.isArray())
                    for (auto& item : v.asArray()->items())
                        if (auto f = item.asNative<filters::BitmapFilter>()) list.push_back(std::move(f));
                mut(o).setFilters(list);
            })
        .addProperty("parent", [=](const NativeObject& o) { return objectValue(self(o).parent()); })
        .addProperty("stage", [=](const NativeObject& o) { return objectValue(self(o).stage()); });
}

void DisplayObject::setScaleX(double v) {
    mScaleX = v;
    updateMatrix();
}

void DisplayObject::setScaleY(double v) {
    mScaleY = v;
    updateMatrix();
}

void DisplayObject::setRotation(double degrees) {
    if (!std::isfinite(degrees)) return;
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 270
    // becomes -90, and 540 becomes 180, which stays.
    double r = std::fmod(degrees, 360);
    if (r > 180)
        r -= 360;
    else if (r < -180)
        r += 360;
    mRotation = r;
    updateMatrix();
}

void DisplayObject::setAlpha(double v) {
    // std::clamp would let NaN through, as comparisons with it are false; the old alpha stays
    // instead.
    if (!std::isnan(v)) mAlpha = std::clamp(v, 0.0, 1.0);
}

// Rebuilds the four linear terms and leaves tx and ty alone. A skew taken in by setMatrix() has no
// field of its own, so it does not outlast the next scale or rotation change. Scale 2 by 1 at 90
// degrees gives b = 2 and c = -1.
void DisplayObject::updateMatrix() {
    double radians = mRotation / kDegrees;
    double cos = std::cos(radians), sin = std::sin(radians);
    mMatrix.a = mScaleX * cos;
    mMatrix.b = mScaleX * sin;
    mMatrix.c = -mScaleY * sin;
    mMatrix.d = mScaleY * cos;
}

// A horizontal flip (a = -1, d = 1) reads back as scaleX 1, scaleY -1 and rotation 180, from which
// updateMatrix() builds the same matrix again, apart from rounding.
void DisplayObject::setMatrix(const geom::Matrix& m) {
    mMatrix = m;
    mScaleX = std::hypot(m.a, m.b);
    mScaleY = std::hypot(m.c, m.d);
    // A mirrored matrix is read as a negative vertical scale.
    if (m.a * m.d - m.b * m.c < 0) mScaleY = -mScaleY;
    mRotation = std::atan2(m.b, m.a) * kDegrees;
}

void DisplayObject::setTransform(const geom::Transform& transform) {
    setMatrix(transform.matrix);
    mColorTransform = transform.colorTransform;
}

double DisplayObject::width() const {
    geom::Rectangle b = drawBounds();
    return b.isEmpty() ? 0 : mMatrix.transformBounds(b).width;
}

double DisplayObject::height() const {
    geom::Rectangle b = drawBounds();
    return b.isEmpty() ? 0 : mMatrix.transformBounds(b).height;
}

// NOTE: the new scale is taken along the object's own axis, which is exact for
// an unrotated object and an approximation otherwise.
void DisplayObject::setWidth(double v) {
    geom::Rectangle b = drawBounds();
    if (!b.isEmpty() && std::isfinite(v)) setScaleX(v / b.width);
}

// Divides by the untransformed height, so the current scale does not matter: content 50 high set
// to 100 gets scaleY 2. The virtual setScaleY() does the write, so an override hears it.
void DisplayObject::setHeight(double v) {
    geom::Rectangle b = drawBounds();
    if (!b.isEmpty() && std::isfinite(v)) setScaleY(v / b.height);
}

std::vector<filters::BitmapFilterPtr> DisplayObject::filters() const {
    std::vector<filters::BitmapFilterPtr> out;
    out.reserve(mFilters.size());
    for (auto& f : mFilters)
        out.push_back(f->clone());
    return out;
}

void DisplayObject::setFilters(const std::vector<filters::BitmapFilterPtr>& list) {
    mFilters.clear();
    for (auto& f : list)
        if (f) mFilters.push_back(f->clone());
}

void DisplayObject::setOpaqueBackground(std::optional<uint32_t> colour) {
    if (colour) *colour &= 0xFFFFFF;
    mOpaqueBackground = colour;
}

// The cast gives null when the topmost ancestor is not a Stage, which is how an object off stage
// is told apart.
Stage* DisplayObject::stage() const {
    const DisplayObject* top = this;
    while (top->mParent)
        top = top->mParent;
    return const_cast<Stage*>(dynamic_cast<const Stage*>(top));
}

// Order matters: the object's own matrix comes first, then each ancestor's going outwards, the
// topmost one's included.
geom::Matrix DisplayObject::concatenatedMatrix() const {
    geom::Matrix m = mMatrix;
    for (const DisplayObject* p = mParent; p; p = p->mParent)
        m.concat(p->mMatrix);
    return m;
}

geom::Point DisplayObject::localToGlobal(const geom::Point& point) const {
    return concatenatedMatrix().transformPoint(point);
}

geom::Point DisplayObject::globalToLocal(const geom::Point& point) const {
    geom::Matrix m = concatenatedMatrix();
    m.invert();
    return m.transformPoint(point);
}

// Goes through the topmost ancestor's space: out by this object's matrices, then back by the
// inverse of the target's. Both must therefore share that ancestor for the result to mean
// anything.
geom::Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    geom::Rectangle b = drawBounds();
    if (b.isEmpty()) return {};
    geom::Matrix m = concatenatedMatrix();
    if (targetSpace) {
        geom::Matrix back = targetSpace->concatenatedMatrix();
        back.invert();
        m.concat(back);
    }
    return m.transformBounds(b);
}

// Lists the nearest parent first. The shared pointers keep the ancestors alive while the list
// exists, even if a listener changes the tree; an ancestor that no shared_ptr owns is left out.
void DisplayObject::propagationPath(std::vector<std::shared_ptr<events::EventDispatcher>>& ancestors) const {
    for (const DisplayObject* p = mParent; p; p = p->mParent)
        if (auto owned = std::const_pointer_cast<NativeObject>(p->weak_from_this().lock()))
            ancestors.push_back(std::static_pointer_cast<events::EventDispatcher>(owned));
}

} // namespace platform::display
