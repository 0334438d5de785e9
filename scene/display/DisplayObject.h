#pragma once

#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/Error.h"
#include "scene/core/Forward.h"
#include "scene/display/Forward.h"
#include "scene/events/EventDispatcher.h"
#include "scene/filters/Forward.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace scene::display {

// The abstract node of the scene graph: a 2D transform (position, pivot, scale,
// skew, rotation) cached as a matrix, alpha, visibility, touchability, blend mode,
// name, an optional filter and a non-owning pointer to its parent. On top of that:
// matrices between any two connected objects, point conversion, the default hit
// test, size through bounds, pivot alignment, and the tie between "enterFrame"
// listeners and the stage's per-frame list.
//
// Display objects are owned by std::shared_ptr; a parent owns its children. Only
// subclasses are constructed; they supply getBounds and render.
class DisplayObject : public events::EventDispatcher {
  public:
    ~DisplayObject() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // The stage of the current driver, where "enterFrame" listeners are registered;
    // a source set here (tests) stands in for the driver. Without either,
    // registration does nothing.
    static void setCurrentStageSource(std::function<Stage*()> source);
    static Stage* currentStage();

    void addEventListener(std::string_view type, const Listener& listener) override;
    void removeEventListener(std::string_view type, const Listener& listener) override;
    void removeEventListeners(std::string_view type = {}) override;
    // "removedFromStage" is not dispatched on an object without a stage.
    void dispatchEvent(const events::EventPtr& event) override;

    // Lets go of the filter, disposing it when no other object uses it, and
    // removes every listener (which also ends the enter-frame registration).
    // May be called twice; the object stays usable.
    virtual void dispose();
    // NOTE: may destroy this object when the parent held the last reference.
    void removeFromParent(bool dispose = false);

    // The matrix from this object's space to `targetSpace`; null stands for the
    // space in which the topmost ancestor is placed. ArgumentError "Object not
    // connected to target" for an object of another tree.
    platform::geom::Matrix& getTransformationMatrix(const DisplayObject* targetSpace,
                                                    platform::geom::Matrix& resultMatrix) const;
    platform::geom::Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;

    // Axis-aligned bounds in `targetSpace`. Subclasses must provide it.
    // NOTE: an override hides the by-value form; add `using DisplayObject::getBounds;`.
    virtual platform::geom::Rectangle& getBounds(const DisplayObject* targetSpace,
                                                 platform::geom::Rectangle& resultRect) const;
    platform::geom::Rectangle getBounds(const DisplayObject* targetSpace) const;

    // The object hit at a point of its own space, or null. With `forTouch`,
    // invisible and untouchable objects are not hit.
    virtual DisplayObject* hitTest(const platform::geom::Point& localPoint, bool forTouch = false);

    // "Global" is the topmost ancestor's space (the stage's when on a stage).
    platform::geom::Point& localToGlobal(const platform::geom::Point& localPoint,
                                         platform::geom::Point& resultPoint) const;
    platform::geom::Point localToGlobal(const platform::geom::Point& localPoint) const;
    platform::geom::Point& globalToLocal(const platform::geom::Point& globalPoint,
                                         platform::geom::Point& resultPoint) const;
    platform::geom::Point globalToLocal(const platform::geom::Point& globalPoint) const;

    // Subclasses must provide it.
    virtual void render(core::RenderSupport& support, double parentAlpha);

    bool hasVisibleArea() const;
    // ArgumentError "Invalid horizontal alignment: " / "Invalid vertical alignment: "
    // plus the value; a bad vertical value is found after the horizontal pivot is set.
    void alignPivot(std::string_view hAlign = "center", std::string_view vAlign = "center");

    // The cached matrix itself, brought up to date.
    const platform::geom::Matrix& transformationMatrix() const;
    // Takes the six values and decomposes them into position, scale, skew and rotation.
    virtual void setTransformationMatrix(const platform::geom::Matrix& matrix);

    bool useHandCursor() const { return mUseHandCursor; }
    virtual void setUseHandCursor(bool value);

    // getBounds(parent) in a new rectangle.
    platform::geom::Rectangle bounds() const;

    virtual double width() const;
    virtual void setWidth(double value);
    virtual double height() const;
    virtual void setHeight(double value);
    virtual double x() const { return mX; }
    virtual void setX(double value);
    virtual double y() const { return mY; }
    virtual void setY(double value);
    virtual double pivotX() const { return mPivotX; }
    virtual void setPivotX(double value);
    virtual double pivotY() const { return mPivotY; }
    virtual void setPivotY(double value);
    virtual double scaleX() const { return mScaleX; }
    virtual void setScaleX(double value);
    virtual double scaleY() const { return mScaleY; }
    virtual void setScaleY(double value);
    virtual double skewX() const { return mSkewX; }
    virtual void setSkewX(double value);
    virtual double skewY() const { return mSkewY; }
    virtual void setSkewY(double value);
    // Radians, kept within -pi..pi.
    virtual double rotation() const { return mRotation; }
    virtual void setRotation(double value);
    // Kept within 0..1.
    virtual double alpha() const { return mAlpha; }
    virtual void setAlpha(double value);
    virtual bool visible() const { return mVisible; }
    virtual void setVisible(bool value);
    virtual bool touchable() const { return mTouchable; }
    virtual void setTouchable(bool value) { mTouchable = value; }
    virtual const std::string& blendMode() const { return mBlendMode; }
    virtual void setBlendMode(std::string_view value);
    // Empty stands for no name.
    virtual const std::string& name() const { return mName; }
    virtual void setName(std::string_view value) { mName.assign(value); }
    const filters::FragmentFilterPtr& filter() const { return mFilter; }
    // The previous filter is not disposed; it only counts one user less.
    virtual void setFilter(filters::FragmentFilterPtr value);

    DisplayObjectContainer* parent() const { return mParent; }
    // The topmost ancestor, or this object.
    DisplayObject* base() const;
    // The ancestor (or this) that is a direct child of a stage; null off stage.
    DisplayObject* root() const;
    Stage* stage() const;

    // Says that what this object draws is about to change, and so where the
    // next picture must be drawn again: the area it covers now (taken here),
    // and the area it covers when the next picture is drawn. Call it before the
    // change, as its old area cannot be measured after. Under a filter the
    // filtered object's whole area counts, as the filter draws all it holds as
    // one picture. An object on no stage is in no picture, unless an owner
    // draws it aside (a skin, a mask): then its change counts as one of
    // unknown area and the next picture is drawn whole.
    void markChanged();
    // For a change made after the fact: its old area is known only when this
    // object or an ancestor has already said it changes; otherwise the next
    // picture is drawn whole.
    void markChangedWithin();
    // The area this object draws itself, apart from its children, in its own
    // space; false when it draws nothing of its own. Its bounds by default.
    virtual bool ownDrawnBounds(platform::geom::Rectangle& result) const;

  protected:
    DisplayObject();

    events::EventDispatcher* bubbleParent() const override;
    // Called by the kinds that draw (quads, batches, meshes) as they draw: one
    // drawn on no stage is drawn aside by an owner, and its changes count as
    // of unknown area from then on.
    void noteDrawn(core::RenderSupport& support);
    bool isDisplayObject() const override { return true; }

  private:
    friend class DisplayObjectContainer;
    friend class StageDamage;

    // Called by the container only. ArgumentError when `value` is this object or
    // one of its descendants.
    void setParent(DisplayObjectContainer* value);
    static platform::lang::ArgumentError cycleError();
    static double normalizeAngle(double angle);
    // Stores a different value of a transform field, after marking the change.
    void storeIfChanged(double& field, double value);
    void addEnterFrameListenerToStage();
    void removeEnterFrameListenerFromStage();
    void endEnterFrameRegistration();
    const Listener& enterFrameAdder();
    const Listener& enterFrameRemover();
    void onTouch(const events::EventPtr& event);

    double mX = 0.0;
    double mY = 0.0;
    double mPivotX = 0.0;
    double mPivotY = 0.0;
    double mScaleX = 1.0;
    double mScaleY = 1.0;
    double mSkewX = 0.0;
    double mSkewY = 0.0;
    double mRotation = 0.0;
    double mAlpha = 1.0;
    bool mVisible = true;
    bool mTouchable = true;
    bool mUseHandCursor = false;
    std::string mBlendMode;
    std::string mName;
    DisplayObjectContainer* mParent = nullptr;
    mutable platform::geom::Matrix mTransformationMatrix;
    mutable bool mOrientationChanged = false;
    filters::FragmentFilterPtr mFilter;
    // The stage whose damage lists this object until its next draw; compared, never followed.
    const Stage* mDamagedOn = nullptr;
    // Set on the topmost object of a tree drawn while on no stage.
    bool mDrawnAside = false;
    // Bindings made once, so registering and unregistering allocate nothing.
    Listener mEnterFrameAdder;
    Listener mEnterFrameRemover;
    Listener mTouchHandler;
};

} // namespace scene::display
