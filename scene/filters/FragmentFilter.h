#pragma once

#include "platform/lang/NativeObject.h"
#include "scene/core/Forward.h"
#include "scene/display/Forward.h"

#include <string>
#include <string_view>

namespace scene::filters {

// What the display tree needs of a filter: it is drawn in the object's place and
// disposed with it. FIXME: the shader passes and the cache arrive with
// the filter classes; until then this is the seam they fill and tests fake.
class FragmentFilter : public platform::lang::NativeObject {
  public:
    static constexpr std::string_view BELOW = "below";
    static constexpr std::string_view REPLACE = "replace";
    static constexpr std::string_view ABOVE = "above";

    ~FragmentFilter() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();

    // Draws `object` through the filter into the support's current target, with the
    // support's model-view matrix already set up for the object.
    virtual void render(display::DisplayObject& object, core::RenderSupport& support, double parentAlpha) = 0;
    // A quad batch showing `object`'s filtered image in the object's stage
    // coordinates, for flattening. Error "Filtered object must be on the stage."
    // when it is on none.
    virtual display::QuadBatchPtr compile(display::DisplayObject& object) = 0;
    // Frees the filter's GPU resources; the display object keeps its reference.
    virtual void dispose() {}

    const std::string& mode() const { return mMode; }
    void setMode(std::string_view mode) { mMode.assign(mode); }

  protected:
    FragmentFilter() = default;

  private:
    std::string mMode = std::string(REPLACE);
};

} // namespace scene::filters
