#pragma once

#include "platform/lang/Value.h"
#include "scene/display/Sprite.h"

namespace shell::base {

// The bench: the one container of the laboratory screen that holds a shell for
// every piece of apparatus. Its child order is the bench's drawing order.
class BaseEquipment : public scene::display::Sprite {
  public:
    // The class the magnet module is made from, found by name.
    static constexpr const char* QVR_MAGNET_CLASS = "qvrCom.qvrMagnet";

    BaseEquipment() = default;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static void registerClass();

    // The magnet module, made at the first read from the class registered under
    // QVR_MAGNET_CLASS. Without that class the lookup's ReferenceError reaches
    // the reader and the next read tries again.
    platform::lang::Value qvrMag();

    // Draws the apparatus and wires (drawApparatus), then the raised parts of
    // the apparatus (their rating labels) over all of them.
    void render(scene::core::RenderSupport& support, double parentAlpha) override;

  protected:
    // The apparatus and wires in child order, as any sprite draws its children;
    // a bench that draws them its own way overrides this, not render.
    virtual void drawApparatus(scene::core::RenderSupport& support, double parentAlpha);

  private:
    platform::lang::Value _qvrMag;
};

} // namespace shell::base
