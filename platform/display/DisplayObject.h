#pragma once

#include "platform/display/Forward.h"
#include "platform/display/IBitmapDrawable.h"
#include "platform/events/EventDispatcher.h"
#include "platform/filters/Forward.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/geom/Transform.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::display {

// A node of the classic display list, the CPU-drawn list beside the GPU scene
// graph: a transform within its parent (position, scale, rotation in degrees,
// kept as a matrix), alpha, visibility, a name, filters, the caching hints, and
// a non-owning pointer to its parent. Parents own their children.
//
// The object's content is what drawBounds() and drawWithCairo() give in its own
// coordinates; its width and height are those bounds in its parent's
// coordinates. Events bubble through the parents.
//
// The transform, size and visibility setters are virtual, so a subclass that
// must react to them (a motion path redraws) hears writes made through a base
// reference too.
//
// FIXME: hit testing and mouse positions come as the list grows; so does the
// "enterFrame" broadcast to every display object, which only Shape hears so far.
class DisplayObject : public events::EventDispatcher, public IBitmapDrawable {
  public:
    ~DisplayObject() override;

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    const std::string& name() const { return mName; }
    void setName(std::string_view name) { mName = name; }

    double x() const { return mMatrix.tx; }
    virtual void setX(double v) { mMatrix.tx = v; }
    double y() const { return mMatrix.ty; }
    virtual void setY(double v) { mMatrix.ty = v; }
    double scaleX() const { return mScaleX; }
    virtual void setScaleX(double v);
    double scaleY() const { return mScaleY; }
    virtual void setScaleY(double v);
    // Degrees, kept within -180..180.
    double rotation() const { return mRotation; }
    virtual void setRotation(double degrees);
    // Kept within 0..1.
    double alpha() const { return mAlpha; }
    void setAlpha(double v);
    bool visible() const { return mVisible; }
    virtual void setVisible(bool v) { mVisible = v; }

    // The content's bounds in the parent's coordinates; setting one scales the
    // object so that it takes that size (nothing for empty content).
    virtual double width() const;
    virtual void setWidth(double v);
    virtual double height() const;
    virtual void setHeight(double v);

    geom::Transform transform() const { return {mMatrix, mColorTransform}; }
    // Takes the matrix (scale and rotation are read back from it) and the colour transform.
    void setTransform(const geom::Transform& transform);
    const geom::Matrix& matrix() const { return mMatrix; }
    void setMatrix(const geom::Matrix& matrix);
    const geom::ColorTransform& colorTransform() const { return mColorTransform; }
    void setColorTransform(const geom::ColorTransform& ct) { mColorTransform = ct; }

    // Copies both ways, as the runtime's filter list: changing a filter read
    // from here changes nothing until the list is assigned again.
    std::vector<filters::BitmapFilterPtr> filters() const;
    void setFilters(const std::vector<filters::BitmapFilterPtr>& filters);

    bool cacheAsBitmap() const { return mCacheAsBitmap; }
    void setCacheAsBitmap(bool v) { mCacheAsBitmap = v; }
    // 0xRRGGBB painted behind the content, or none.
    const std::optional<uint32_t>& opaqueBackground() const { return mOpaqueBackground; }
    void setOpaqueBackground(std::optional<uint32_t> colour);
    const std::optional<geom::Rectangle>& scale9Grid() const { return mScale9Grid; }
    void setScale9Grid(std::optional<geom::Rectangle> grid) { mScale9Grid = std::move(grid); }

    DisplayObjectContainer* parent() const { return mParent; }
    // The stage this object is on, through its parents; null off stage.
    virtual Stage* stage() const;

    // From this object's coordinates to the stage's (the topmost ancestor's when
    // off stage), and back.
    geom::Matrix concatenatedMatrix() const;
    geom::Point localToGlobal(const geom::Point& point) const;
    geom::Point globalToLocal(const geom::Point& point) const;
    // The content's bounds in `targetSpace`'s coordinates (null: the topmost ancestor's).
    geom::Rectangle getBounds(const DisplayObject* targetSpace) const;

    // Nothing by default; subclasses draw their content.
    geom::Rectangle drawBounds() const override { return {}; }
    void drawWithCairo(cairo_t*, const DrawOptions&) const override {}

  protected:
    DisplayObject();

    void propagationPath(std::vector<std::shared_ptr<events::EventDispatcher>>& ancestors) const override;

  private:
    friend class DisplayObjectContainer;

    void updateMatrix();

    std::string mName;
    geom::Matrix mMatrix;
    double mScaleX = 1;
    double mScaleY = 1;
    double mRotation = 0;
    double mAlpha = 1;
    bool mVisible = true;
    geom::ColorTransform mColorTransform;
    std::vector<filters::BitmapFilterPtr> mFilters;
    bool mCacheAsBitmap = false;
    std::optional<uint32_t> mOpaqueBackground;
    std::optional<geom::Rectangle> mScale9Grid;
    DisplayObjectContainer* mParent = nullptr;
};

} // namespace platform::display
