#pragma once

#include "platform/lang/Value.h"

#include <memory>

namespace scene::display {
class DisplayObjectContainer;
}

namespace shell::interfaces {

// A property panel shown next to the selected apparatus. The apparatus shell
// belongs to a higher layer, so it travels as a value.
class IPropertySet {
  public:
    virtual ~IPropertySet() = default;

    // The container that shows the panel now, or null.
    virtual scene::display::DisplayObjectContainer* parent() const = 0;
    virtual void setCurrentEquipmentShell(const platform::lang::Value& shell) = 0;
    virtual platform::lang::Value currentEquipmentShell() const = 0;
    virtual double x() const = 0;
    virtual void setX(double value) = 0;
    virtual double y() const = 0;
    virtual void setY(double value) = 0;
    virtual double bgW() = 0;
    virtual double bgH() = 0;
    // Laid out to stand above its apparatus (true) or below it (false).
    virtual void direction(bool boo) = 0;
    // Moves the bubble's pointer along its edge to x of the panel's own
    // coordinates, where its apparatus is once the panel has been held inside
    // the screen. A panel without a pointer ignores it.
    virtual void pointAt(double x) { (void)x; }
};

} // namespace shell::interfaces
