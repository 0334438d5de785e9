#pragma once

#include "platform/FrameChanges.h"
#include "scene/display/DisplayObject.h"
#include "scene/utils/VertexData.h"

#include <cstdint>

namespace scene::display {

// A rectangle of four coloured vertices: 0 top-left at (0, 0), 1 top-right,
// 2 bottom-left, 3 bottom-right at (width, height). On render it hands itself to
// the render support, which copies its transformed vertices into the current
// quad batch; it draws nothing by itself.
class Quad : public DisplayObject {
  public:
    // ArgumentError "Invalid size: width and height must not be zero"; negative
    // and fractional sizes are fine.
    Quad(double width, double height, uint32_t color = 0xFFFFFF, bool premultipliedAlpha = true);
    ~Quad() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Called after every change of the vertex data. NOTE: the constructor's call
    // reaches only this class's version. The area is taken after the change, so
    // a change that moves vertices calls markChanged() before it as well.
    virtual void onVertexDataChanged() { markChanged(); }

    // Vertex indices 0 to 3; others are a RangeError of the vertex data.
    uint32_t getVertexColor(int32_t vertexID) const { return mVertexData.getColor(vertexID); }
    void setVertexColor(int32_t vertexID, uint32_t color);
    double getVertexAlpha(int32_t vertexID) const { return mVertexData.getAlpha(vertexID); }
    void setVertexAlpha(int32_t vertexID, double alpha);
    // The colour of vertex 0; the setter colours all four.
    uint32_t color() const { return mVertexData.getColor(0); }
    void setColor(uint32_t value);
    void setAlpha(double value) override;

    // The four vertices into `targetData` from `targetVertexID` on, untransformed
    // or with positions transformed by `matrix`.
    virtual void copyVertexDataTo(utils::VertexData& targetData, int32_t targetVertexID = 0);
    virtual void copyVertexDataTransformedTo(utils::VertexData& targetData, int32_t targetVertexID = 0,
                                             const platform::geom::Matrix* matrix = nullptr);

    // Whether a batch must use vertex colours (not plain opaque white).
    bool tinted() const { return mTinted; }
    bool premultipliedAlpha() const { return mVertexData.premultipliedAlpha(); }

    using DisplayObject::getBounds;
    platform::geom::Rectangle& getBounds(const DisplayObject* targetSpace,
                                         platform::geom::Rectangle& resultRect) const override;
    void render(core::RenderSupport& support, double parentAlpha) override;

  protected:
    bool mTinted;
    utils::VertexData mVertexData;
};

} // namespace scene::display
