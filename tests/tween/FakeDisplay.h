/*
 * Gives the tween tests a native object whose position, alpha, rotation and visibility can be
 * reached by name. registerClass enters the names in the table that staticClassInfo holds, and
 * classInfo returns that same table for an instance, so a lookup by name depends on the
 * registration having run first.
 */
#pragma once

#include "platform/lang/ClassInfo.h"
#include "platform/lang/NativeObject.h"

#include <memory>

namespace tween::test {

// A native target with a class table, standing in for a display object.
class FakeDisplay : public platform::lang::NativeObject {
  public:
    double x = 0, y = 0, alpha = 1, rotation = 0;
    bool visible = true;
    // Goes up in setAlpha alone; writes to x, y, rotation or visible leave it as it is.
    int setCalls = 0;

    double getX() const { return x; }
    void setX(double v) { x = v; }
    double getAlpha() const { return alpha; }
    void setAlpha(double v) {
        alpha = v;
        ++setCalls;
    }
    bool getVisible() const { return visible; }
    void setVisible(bool v) { visible = v; }
    double getRotation() const { return rotation; }
    void setRotation(double v) { rotation = v; }
    double getY() const { return y; }
    void setY(double v) { y = v; }

    static platform::lang::ClassInfo& staticClassInfo() {
        // Built on the first call and kept from then on, with the base class's table as its
        // parent.
        static platform::lang::ClassInfo info("tests::FakeDisplay", &NativeObject::staticClassInfo());
        return info;
    }
    // The tween tests' main enters it.
    static void registerClass() {
        auto& info = staticClassInfo();
        info.property<FakeDisplay>("x", &FakeDisplay::getX, &FakeDisplay::setX);
        info.property<FakeDisplay>("y", &FakeDisplay::getY, &FakeDisplay::setY);
        info.property<FakeDisplay>("alpha", &FakeDisplay::getAlpha, &FakeDisplay::setAlpha);
        info.property<FakeDisplay>("visible", &FakeDisplay::getVisible, &FakeDisplay::setVisible);
        info.property<FakeDisplay>("rotation", &FakeDisplay::getRotation, &FakeDisplay::setRotation);
        // A setter/getter pair reached as functions.
        info.addMethod("setPos", [](NativeObject& o, std::span<const platform::lang::Value> a) {
            // Without an argument x becomes 0.
            static_cast<FakeDisplay&>(o).x = a.empty() ? 0 : a[0].toNumber();
            return platform::lang::Value();
        });
        info.addMethod("getPos", [](NativeObject& o, std::span<const platform::lang::Value>) {
            // The added 1000 tells this function apart from the property: with x at 5 it gives
            // 1005.
            return platform::lang::Value(static_cast<FakeDisplay&>(o).x + 1000);
        });
    }
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
};

} // namespace tween::test
