/*
 * Keeps a node's place, size and look in a tree linked by parent pointers, and chains the nodes'
 * matrices along those pointers to convert between spaces. A setter first reports the coming
 * change, so that the old area can still be measured, then stores the value. Transform setters
 * also raise a dirty flag, and the cached matrix is rebuilt on the next read. Enter-frame
 * listeners are tied to the stage through a hidden pair of added and removed listeners. The stage
 * source and the ancestor list are statics shared by all objects without a lock, so they belong to
 * one thread.
 */
#include "scene/display/DisplayObject.h"

#include "platform/FrameChanges.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/ui/Mouse.h"
#include "platform/ui/MouseCursor.h"
#include "scene/core/CurrentDriver.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/BlendMode.h"
#include "scene/display/DisplayObjectContainer.h"
#include "scene/display/Stage.h"
#include "scene/errors/AbstractMethodError.h"
#include "scene/events/Event.h"
#include "scene/events/TouchEvent.h"
#include "scene/filters/FragmentFilter.h"
#include "scene/utils/MatrixUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace scene::display {

using events::Event;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;
using platform::lang::ClassInfo;
using platform::lang::Function;
using platform::lang::Value;
using utils::MatrixUtil;

namespace {

constexpr double TWO_PI = std::numbers::pi * 2.0;

// The source lives inside the function, so it is built on first use and can be reached even during
// static initialisation of other units.
std::function<Stage*()>& currentStageSource() {
    static std::function<Stage*()> source;
    return source;
}

// Ancestors while searching a common ancestor; empty between calls.
std::vector<const DisplayObject*>& ancestorScratch() {
    // Clearing a vector keeps its capacity, so later searches of the same depth allocate nothing.
    static std::vector<const DisplayObject*> ancestors;
    return ancestors;
}

// Goes from a bare pointer to a shared owner, so the script value keeps the object alive. An
// object that no shared_ptr owns, or whose last owner is gone, gives null.
Value objectValue(const DisplayObject* object) {
    if (!object) return Value::null();
    auto owner = const_cast<DisplayObject*>(object)->weak_from_this().lock();
    return owner ? Value(owner) : Value::null();
}

// Both comparisons are strict and NaN fails them. With the default epsilon 0.5 and 0.50005 are
// equal, 0.5 and 0.5002 are not.
bool isEquivalent(double a, double b, double epsilon = 0.0001) {
    return a - epsilon < b && a + epsilon > b;
}

} // namespace

DisplayObject::DisplayObject() : mBlendMode(BlendMode::AUTO) {}

DisplayObject::~DisplayObject() {
    // Only gives back this object's use of the filter; disposing an unused one is left to
    // dispose().
    if (mFilter) mFilter->removeUser();
}

ClassInfo& DisplayObject::staticClassInfo() {
    static ClassInfo info("scene.display::DisplayObject", &EventDispatcher::staticClassInfo());
    return info;
}

void DisplayObject::registerClass() {
    using D = DisplayObject;
    // The pointers name virtual accessors, so a subclass override is the one that runs.
    // hasVisibleArea gets no setter.
    staticClassInfo()
        .property<D>("x", &D::x, &D::setX)
        .property<D>("y", &D::y, &D::setY)
        .property<D>("pivotX", &D::pivotX, &D::setPivotX)
        .property<D>("pivotY", &D::pivotY, &D::setPivotY)
        .property<D>("scaleX", &D::scaleX, &D::setScaleX)
        .property<D>("scaleY", &D::scaleY, &D::setScaleY)
        .property<D>("skewX", &D::skewX, &D::setSkewX)
        .property<D>("skewY", &D::skewY, &D::setSkewY)
        .property<D>("rotation", &D::rotation, &D::setRotation)
        .property<D>("alpha", &D::alpha, &D::setAlpha)
        .property<D>("visible", &D::visible, &D::setVisible)
        .property<D>("touchable", &D::touchable, &D::setTouchable)
        .property<D>("width", &D::width, &D::setWidth)
        .property<D>("height", &D::height, &D::setHeight)
        .property<D>("useHandCursor", &D::useHandCursor, &D::setUseHandCursor)
        .property<D>("hasVisibleArea", &D::hasVisibleArea);
    // These need lambdas: the string setters take views rather than script values, and the tree
    // pointers have to pass through objectValue.
    staticClassInfo()
        .addProperty(
            "name",
            [](const platform::lang::NativeObject& o) { return Value(static_cast<const D&>(o).name()); },
            [](platform::lang::NativeObject& o, const Value& v) {
                // Null and undefined become the empty string, which stands for no name, instead of
                // the text "null".
                static_cast<D&>(o).setName(v.isNullish() ? std::string() : v.toString());
            })
        .addProperty(
            "blendMode",
            [](const platform::lang::NativeObject& o) { return Value(static_cast<const D&>(o).blendMode()); },
            [](platform::lang::NativeObject& o, const Value& v) {
                static_cast<D&>(o).setBlendMode(v.toString());
            })
        .addProperty("parent",
                     [](const platform::lang::NativeObject& o) {
                         return objectValue(static_cast<const D&>(o).parent());
                     })
        .addProperty("base",
                     [](const platform::lang::NativeObject& o) {
                         return objectValue(static_cast<const D&>(o).base());
                     })
        .addProperty("root",
                     [](const platform::lang::NativeObject& o) {
                         return objectValue(static_cast<const D&>(o).root());
                     })
        .addProperty("stage", [](const platform::lang::NativeObject& o) {
            return objectValue(static_cast<const D&>(o).stage());
        });
}

void DisplayObject::setCurrentStageSource(std::function<Stage*()> source) {
    currentStageSource() = std::move(source);
}

Stage* DisplayObject::currentStage() {
    // A source that is set wins even when it returns null; the driver is asked only while the
    // source is empty.
    if (auto& source = currentStageSource()) return source();
    return core::CurrentDriver::stage();
}

// Bubbling follows the display tree, one parent at a time, up to the object without a parent.
events::EventDispatcher* DisplayObject::bubbleParent() const {
    return mParent;
}

// Events and the enter-frame registration.

const DisplayObject::Listener& DisplayObject::enterFrameAdder() {
    // Made on first need and then kept, so the listener removed later is the very one that was
    // added.
    if (!mEnterFrameAdder)
        mEnterFrameAdder = Function::bind(this, &DisplayObject::addEnterFrameListenerToStage);
    return mEnterFrameAdder;
}

const DisplayObject::Listener& DisplayObject::enterFrameRemover() {
    if (!mEnterFrameRemover)
        mEnterFrameRemover = Function::bind(this, &DisplayObject::removeEnterFrameListenerFromStage);
    return mEnterFrameRemover;
}

void DisplayObject::addEnterFrameListenerToStage() {
    // Registration goes to the current driver's stage, which may not be this
    // object's own. Without a current driver there is nowhere to register.
    if (Stage* current = currentStage()) current->addEnterFrameListener(this);
}

void DisplayObject::removeEnterFrameListenerFromStage() {
    if (Stage* current = currentStage()) current->removeEnterFrameListener(this);
}

// Also runs when no registration was made, as after clearing an object that never listened to
// enter-frame. The qualified calls go straight to the base class and skip the overrides.
void DisplayObject::endEnterFrameRegistration() {
    EventDispatcher::removeEventListener(Event::ADDED_TO_STAGE, enterFrameAdder());
    EventDispatcher::removeEventListener(Event::REMOVED_FROM_STAGE, enterFrameRemover());
    removeEnterFrameListenerFromStage();
}

void DisplayObject::addEventListener(std::string_view type, const Listener& listener) {
    // Has to be tested before the listener is stored below; afterwards the object would already
    // count as listening and the stage hooks would never be added. A second enter-frame listener
    // finds the hooks in place and skips this.
    if (type == Event::ENTER_FRAME && !hasEventListener(Event::ENTER_FRAME)) {
        EventDispatcher::addEventListener(Event::ADDED_TO_STAGE, enterFrameAdder());
        EventDispatcher::addEventListener(Event::REMOVED_FROM_STAGE, enterFrameRemover());
        // An object already on a stage has had its added event, so it registers at once instead of
        // waiting for the next one.
        if (stage()) addEnterFrameListenerToStage();
    }
    EventDispatcher::addEventListener(type, listener);
}

void DisplayObject::removeEventListener(std::string_view type, const Listener& listener) {
    EventDispatcher::removeEventListener(type, listener);
    // Tested after the removal: with two different listeners the first removal keeps the
    // registration and the second ends it.
    if (type == Event::ENTER_FRAME && !hasEventListener(Event::ENTER_FRAME)) endEnterFrameRegistration();
}

void DisplayObject::removeEventListeners(std::string_view type) {
    EventDispatcher::removeEventListeners(type);
    // An empty type stands for every type, so it takes the enter-frame listeners with it.
    if (type.empty() || type == Event::ENTER_FRAME) endEnterFrameRegistration();
}

void DisplayObject::dispatchEvent(const events::EventPtr& event) {
    // An object that has already left the stage never hears it twice.
    if (event && event->type() == Event::REMOVED_FROM_STAGE && !stage()) return;
    EventDispatcher::dispatchEvent(event);
}

void DisplayObject::dispose() {
    // A filter shared with other objects stays theirs; the last user frees it.
    if (mFilter) {
        // The field is given up before the count drops, so neither a second dispose() nor the
        // destructor counts this object out twice. The local pointer keeps the filter alive until
        // its own dispose() has returned.
        const filters::FragmentFilterPtr filter = std::move(mFilter);
        if (filter->removeUser() == 0) filter->dispose();
    }
    removeEventListeners();
}

// With a parent, disposal is left to the container. No member is touched after removeChild, since
// this object may be gone by then.
void DisplayObject::removeFromParent(bool dispose) {
    if (mParent)
        mParent->removeChild(this, dispose);
    else if (dispose)
        this->dispose();
}

// Matrices and points.

Matrix& DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace, Matrix& resultMatrix) const {
    // The cases run from the simplest to the general one. Each walk upward appends the next
    // parent's matrix, so a point passes through the innermost transform first.
    resultMatrix.identity();
    if (targetSpace == this) return resultMatrix;
    const DisplayObject* parentObject = mParent;
    // One step up needs only the own matrix. The same holds for a topmost object asked for the
    // null space.
    if (targetSpace == parentObject || (!targetSpace && !parentObject)) {
        resultMatrix = transformationMatrix();
        return resultMatrix;
    }
    // No common ancestor has to be searched here. For the base the walk stops before the base's
    // own matrix; for null it takes that matrix in too.
    if (!targetSpace || targetSpace == base()) {
        for (const DisplayObject* current = this; current != targetSpace; current = current->mParent)
            resultMatrix.concat(current->transformationMatrix());
        return resultMatrix;
    }
    // For a direct child, the way down is the inverse of the child's matrix. The recursive call
    // ends in the one-step case above.
    if (targetSpace->mParent == this) {
        targetSpace->getTransformationMatrix(this, resultMatrix);
        resultMatrix.invert();
        return resultMatrix;
    }

    auto& ancestors = ancestorScratch();
    for (const DisplayObject* current = this; current; current = current->mParent)
        ancestors.push_back(current);
    const DisplayObject* commonParent = targetSpace;
    // Climbs from the target until it meets an ancestor of this object; the first one met is the
    // nearest they share.
    while (commonParent && std::find(ancestors.begin(), ancestors.end(), commonParent) == ancestors.end())
        commonParent = commonParent->mParent;
    // Cleared before the throw, so a failed search leaves no old pointers for the next one.
    ancestors.clear();
    if (!commonParent) throw platform::lang::ArgumentError("Object not connected to target");

    for (const DisplayObject* current = this; current != commonParent; current = current->mParent)
        resultMatrix.concat(current->transformationMatrix());
    if (commonParent == targetSpace) return resultMatrix;
    Matrix targetMatrix;
    for (const DisplayObject* current = targetSpace; current != commonParent; current = current->mParent)
        targetMatrix.concat(current->transformationMatrix());
    // The target's chain leads up to the common parent, so it is inverted to lead down. For two
    // unscaled siblings at x 10 and x 4 the result has tx 10 - 4 = 6.
    targetMatrix.invert();
    resultMatrix.concat(targetMatrix);
    return resultMatrix;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    Matrix result;
    return getTransformationMatrix(targetSpace, result);
}

Rectangle& DisplayObject::getBounds(const DisplayObject*, Rectangle&) const {
    throw errors::AbstractMethodError();
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    Rectangle result;
    return getBounds(targetSpace, result);
}

// Tests the bounding rectangle in the object's own space, not the drawn shape. Alpha plays no
// part, so a fully transparent object can still be hit.
DisplayObject* DisplayObject::hitTest(const Point& localPoint, bool forTouch) {
    if (forTouch && (!mVisible || !mTouchable)) return nullptr;
    Rectangle ownBounds;
    return getBounds(this, ownBounds).containsPoint(localPoint) ? this : nullptr;
}

Point& DisplayObject::localToGlobal(const Point& localPoint, Point& resultPoint) const {
    Matrix matrix;
    // The base is the target, so its own position and scale are left out. For an object without a
    // parent the point comes back unchanged.
    getTransformationMatrix(base(), matrix);
    return MatrixUtil::transformCoords(matrix, localPoint.x, localPoint.y, resultPoint);
}

Point DisplayObject::localToGlobal(const Point& localPoint) const {
    Point result;
    return localToGlobal(localPoint, result);
}

Point& DisplayObject::globalToLocal(const Point& globalPoint, Point& resultPoint) const {
    Matrix matrix;
    getTransformationMatrix(base(), matrix);
    // Same matrix as in localToGlobal, turned round, so the two conversions undo each other while
    // the matrix can be inverted.
    matrix.invert();
    return MatrixUtil::transformCoords(matrix, globalPoint.x, globalPoint.y, resultPoint);
}

Point DisplayObject::globalToLocal(const Point& globalPoint) const {
    Point result;
    return globalToLocal(globalPoint, result);
}

void DisplayObject::render(core::RenderSupport&, double) {
    throw errors::AbstractMethodError();
}

// Looks at this object alone; a hidden or transparent ancestor does not change the answer. A zero
// scale on one axis is enough to leave no area.
bool DisplayObject::hasVisibleArea() const {
    return mAlpha != 0.0 && mVisible && mScaleX != 0.0 && mScaleY != 0.0;
}

void DisplayObject::alignPivot(std::string_view hAlign, std::string_view vAlign) {
    // Measured in the object's own space, where pivots are given, so scale and rotation do not
    // matter. With x -10 and width 40, "center" gives pivot -10 + 20 = 10.
    const Rectangle ownBounds = getBounds(this);
    markChanged();
    // Raised before the names are checked, so the matrix is rebuilt even when a bad vertical name
    // throws after the horizontal pivot was stored.
    mOrientationChanged = true;
    if (hAlign == "left")
        mPivotX = ownBounds.x;
    else if (hAlign == "center")
        mPivotX = ownBounds.x + ownBounds.width / 2.0;
    else if (hAlign == "right")
        mPivotX = ownBounds.x + ownBounds.width;
    else
        throw platform::lang::ArgumentError("Invalid horizontal alignment: " + std::string(hAlign));
    if (vAlign == "top")
        mPivotY = ownBounds.y;
    else if (vAlign == "center")
        mPivotY = ownBounds.y + ownBounds.height / 2.0;
    else if (vAlign == "bottom")
        mPivotY = ownBounds.y + ownBounds.height;
    else
        throw platform::lang::ArgumentError("Invalid vertical alignment: " + std::string(vAlign));
}

void DisplayObject::setParent(DisplayObjectContainer* value) {
    // Starts at the new parent itself, which also catches adding an object to itself. It runs
    // before anything is changed, so a throw leaves the tree as it was. Null skips the loop.
    for (const DisplayObject* ancestor = value; ancestor; ancestor = ancestor->mParent)
        if (ancestor == this) throw cycleError();
    // Where it was is drawn again without it, where it goes with it.
    if (mParent) markChanged();
    mParent = value;
    if (mParent)
        markChanged();
    else
        platform::FrameChanges::markArea();
}

void DisplayObject::markChanged() {
    // The outermost filtered object draws everything under it as one picture
    // (filters do not stack, so there is at most one that matters).
    DisplayObject* owner = this;
    // One climb finds both the topmost object and the owner of the area. Each filter met replaces
    // the one before, so the outermost is left at the end.
    DisplayObject* top = this;
    for (DisplayObject* o = this; o; o = o->mParent) {
        if (o->mFilter) owner = o;
        top = o;
    }
    auto* stage = dynamic_cast<Stage*>(top);
    // Off stage there is no damage list to add to. Only a tree known to be drawn aside asks for
    // the whole picture.
    if (!stage) {
        if (top->mDrawnAside)
            platform::FrameChanges::mark();
        else
            platform::FrameChanges::markArea();
        return;
    }
    platform::FrameChanges::markArea();
    // An owner already listed for this stage is not added again: its old area was taken at the
    // first change, and later setters before the next draw would measure a state that was never
    // shown.
    if (owner->mDamagedOn != stage) stage->damage().add(*owner, *stage);
}

bool DisplayObject::ownDrawnBounds(Rectangle& result) const {
    getBounds(this, result);
    return true;
}

void DisplayObject::noteDrawn(core::RenderSupport& support) {
    DisplayObject* top = base();
    // The flag sits on the topmost object, where markChanged looks for it. Once it is set, further
    // draws return here and the support is told only once.
    if (top->mDrawnAside || dynamic_cast<Stage*>(top)) return;
    top->mDrawnAside = true;
    support.noteDrawnAside();
}

void DisplayObject::markChangedWithin() {
    for (const DisplayObject* o = this; o; o = o->mParent)
        if (o->mDamagedOn && o->mDamagedOn == o->stage()) {
            markChanged();
            return;
        }
    platform::FrameChanges::mark();
}

platform::lang::ArgumentError DisplayObject::cycleError() {
    return platform::lang::ArgumentError("An object cannot be added as a child to itself or one "
                                         "of its children (or children's children, etc.)");
}

// An infinite angle gives NaN, which passes both tests below and is returned.
double DisplayObject::normalizeAngle(double angle) {
    // fmod keeps the sign, so the remainder lies strictly within -2pi..2pi.
    angle = std::fmod(angle, TWO_PI);
    // One turn is enough after the remainder: 3pi/2 becomes -pi/2. Exactly pi and -pi both stay as
    // they are.
    if (angle < -std::numbers::pi) angle += TWO_PI;
    if (angle > std::numbers::pi) angle -= TWO_PI;
    return angle;
}

const Matrix& DisplayObject::transformationMatrix() const {
    if (!mOrientationChanged) return mTransformationMatrix;
    // The flag and the matrix are mutable, so this const getter can refresh the cache.
    mOrientationChanged = false;
    Matrix& m = mTransformationMatrix;
    if (mSkewX == 0.0 && mSkewY == 0.0) {
        if (mRotation == 0.0) {
            // The pivot is taken off the translation so that it lands on x, y. With x 100, pivotX
            // 10 and scaleX 2, tx is 80, and local 10 maps to 20 + 80 = 100.
            m.setTo(mScaleX, 0.0, 0.0, mScaleY, mX - mPivotX * mScaleX, mY - mPivotY * mScaleY);
        } else {
            const double cs = std::cos(mRotation);
            const double sn = std::sin(mRotation);
            const double a = mScaleX * cs;
            const double b = mScaleX * sn;
            const double c = mScaleY * -sn;
            const double d = mScaleY * cs;
            // Same rule with the pivot turned as well. At a quarter turn and scale 1, tx is x +
            // pivotY and ty is y - pivotX.
            m.setTo(a, b, c, d, mX - mPivotX * a - mPivotY * c, mY - mPivotX * b - mPivotY * d);
        }
        return m;
    }
    // The order matters: scale, then skew, then rotation, then position. Swapping steps gives
    // another shape for the same property values.
    m.identity();
    m.scale(mScaleX, mScaleY);
    MatrixUtil::skew(m, mSkewX, mSkewY);
    m.rotate(mRotation);
    m.translate(mX, mY);
    if (mPivotX != 0.0 || mPivotY != 0.0) {
        // Replaces the translation set above, using the finished a to d, so the pivot goes through
        // scale, skew and rotation together.
        m.tx = mX - m.a * mPivotX - m.c * mPivotY;
        m.ty = mY - m.b * mPivotX - m.d * mPivotY;
    }
    return m;
}

void DisplayObject::setTransformationMatrix(const Matrix& matrix) {
    constexpr double PI_Q = std::numbers::pi / 4.0;
    markChanged();
    // The given matrix is kept as it is, not rebuilt from the parts found below. A later transform
    // setter raises the flag and then the parts count.
    mOrientationChanged = false;
    mTransformationMatrix = matrix;
    // A matrix cannot tell a pivot from a position, so the whole translation goes to x and y.
    mPivotX = 0.0;
    mPivotY = 0.0;
    mX = matrix.tx;
    mY = matrix.ty;
    // A zero divisor gives infinity and so an angle of pi/2 or -pi/2; zero over zero gives NaN,
    // which is turned into 0 below.
    mSkewX = std::atan(-matrix.c / matrix.d);
    mSkewY = std::atan(matrix.b / matrix.a);
    if (std::isnan(mSkewX)) mSkewX = 0.0;
    if (std::isnan(mSkewY)) mSkewY = 0.0;
    // Divides by whichever of cosine and sine is the larger, as the cosine nears zero towards
    // pi/2. For a quarter turn (a 0, b 1, c -1, d 0) both skews are pi/2 and both scales are 1 /
    // sin = 1.
    mScaleY = (mSkewX > -PI_Q && mSkewX < PI_Q) ? matrix.d / std::cos(mSkewX) : -matrix.c / std::sin(mSkewX);
    mScaleX = (mSkewY > -PI_Q && mSkewY < PI_Q) ? matrix.a / std::cos(mSkewY) : matrix.b / std::sin(mSkewY);
    // Equal skews on both axes are a plain rotation, so the quarter turn ends as rotation pi/2
    // without skew. The arctangent stays within a quarter turn either way, so a half turn comes
    // out as scale -1 on both axes with rotation 0.
    if (isEquivalent(mSkewX, mSkewY)) {
        mRotation = mSkewX;
        mSkewX = 0.0;
        mSkewY = 0.0;
    } else {
        mRotation = 0.0;
    }
}

// Hand cursor.

void DisplayObject::setUseHandCursor(bool value) {
    // Without this, setting true twice would add the touch listener again.
    if (value == mUseHandCursor) return;
    mUseHandCursor = value;
    if (!mTouchHandler) mTouchHandler = Function::bind(this, &DisplayObject::onTouch);
    if (mUseHandCursor)
        addEventListener(events::TouchEvent::TOUCH, mTouchHandler);
    else
        removeEventListener(events::TouchEvent::TOUCH, mTouchHandler);
}

void DisplayObject::onTouch(const events::EventPtr& event) {
    auto* touchEvent = dynamic_cast<events::TouchEvent*>(event.get());
    // An event that is no touch event, or a touch that has left this object, puts the automatic
    // cursor back.
    const bool interacts = touchEvent && touchEvent->interactsWith(this);
    platform::ui::Mouse::setCursor(interacts ? platform::ui::MouseCursor::BUTTON
                                             : platform::ui::MouseCursor::AUTO);
}

// Size and transform properties.

Rectangle DisplayObject::bounds() const {
    return getBounds(mParent);
}

double DisplayObject::width() const {
    Rectangle r;
    return getBounds(mParent, r).width;
}

void DisplayObject::setWidth(double value) {
    // Both steps go through the overridable properties; a zero-wide object keeps scale 1.
    setScaleX(1.0);
    const double actualWidth = width();
    // For an unturned, unskewed object 50 wide at scale 1, a width of 200 gives scaleX 4. The sign
    // of an earlier negative scale is not kept.
    if (actualWidth != 0.0) setScaleX(value / actualWidth);
}

double DisplayObject::height() const {
    Rectangle r;
    return getBounds(mParent, r).height;
}

void DisplayObject::setHeight(double value) {
    // Must come before the measurement, which includes the current scale; otherwise the quotient
    // would be relative to the old scale and not replace it.
    setScaleY(1.0);
    const double actualHeight = height();
    if (actualHeight != 0.0) setScaleY(value / actualHeight);
}

void DisplayObject::storeIfChanged(double& field, double value) {
    // NaN never equals the stored value, so it is always stored.
    if (field == value) return;
    // Marking comes first because it measures the old area through the matrix. Raising the flag
    // before it would let that read rebuild the matrix from the old value and lower the flag, and
    // the new value would be missed.
    markChanged();
    field = value;
    mOrientationChanged = true;
}

void DisplayObject::setX(double value) {
    storeIfChanged(mX, value);
}
void DisplayObject::setY(double value) {
    storeIfChanged(mY, value);
}
void DisplayObject::setPivotX(double value) {
    storeIfChanged(mPivotX, value);
}
void DisplayObject::setPivotY(double value) {
    storeIfChanged(mPivotY, value);
}
void DisplayObject::setScaleX(double value) {
    storeIfChanged(mScaleX, value);
}
void DisplayObject::setScaleY(double value) {
    storeIfChanged(mScaleY, value);
}
void DisplayObject::setSkewX(double value) {
    // Normalised before the comparison, so an angle that reduces to the stored one marks nothing.
    storeIfChanged(mSkewX, normalizeAngle(value));
}
void DisplayObject::setSkewY(double value) {
    storeIfChanged(mSkewY, normalizeAngle(value));
}
void DisplayObject::setRotation(double value) {
    storeIfChanged(mRotation, normalizeAngle(value));
}

void DisplayObject::setAlpha(double value) {
    const double alpha = value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
    // Compared after clamping: 1.5 on an opaque object is no change. The matrix does not hold
    // alpha, so its flag stays down.
    if (alpha != mAlpha) markChanged();
    mAlpha = alpha;
}

void DisplayObject::setVisible(bool value) {
    if (value != mVisible) markChanged();
    mVisible = value;
}

void DisplayObject::setBlendMode(std::string_view value) {
    if (value != mBlendMode) markChanged();
    // The text is copied, so the caller's view need not outlive the call.
    mBlendMode.assign(value);
}

void DisplayObject::setFilter(filters::FragmentFilterPtr value) {
    // Setting the same filter again leaves its user count alone.
    if (value == mFilter) return;
    // Marked while the old filter is still in place, since the filter decides whose area counts.
    markChanged();
    if (value) value->addUser();
    if (mFilter) mFilter->removeUser();
    mFilter = std::move(value);
}

// Tree queries.

DisplayObject* DisplayObject::base() const {
    // Never null: an object without a parent is its own base.
    const DisplayObject* current = this;
    while (current->mParent)
        current = current->mParent;
    return const_cast<DisplayObject*>(current);
}

DisplayObject* DisplayObject::root() const {
    // Tests the parent, not the object, so a stage asked for its own root gives null.
    for (const DisplayObject* current = this; current->mParent; current = current->mParent)
        if (dynamic_cast<const Stage*>(current->mParent)) return const_cast<DisplayObject*>(current);
    return nullptr;
}

Stage* DisplayObject::stage() const {
    // Only the topmost object is tested, and a stage gives itself. The answer is found by a climb
    // each time, so it follows every change of parent.
    return dynamic_cast<Stage*>(base());
}

} // namespace scene::display
