#pragma once

#include "platform/geom/ColorTransform.h"
#include "platform/geom/Forward.h"
#include "platform/lang/NativeObject.h"

#include <array>
#include <memory>
#include <string_view>

namespace platform::geom {

// A colour transform that can be held and changed by name ("platform.geom::ColorTransform"):
// what `Transform.colorTransform` hands out when read by name, and what a tween
// changes field by field. C++ code passes the plain ColorTransform value instead.
class ColorTransformObject : public lang::NativeObject {
  public:
    ColorTransformObject() = default;
    explicit ColorTransformObject(const ColorTransform& v) : value(v) {}
    static std::shared_ptr<ColorTransformObject> make(const ColorTransform& v = {}) {
        return std::make_shared<ColorTransformObject>(v);
    }

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    std::string toString() const override { return value.toString(); }

    // The eight fields by name, in the order multipliers then offsets, red to alpha.
    struct Field {
        std::string_view name;
        double ColorTransform::*member;
    };
    static const std::array<Field, 8>& fields();

    ColorTransform value;
};

} // namespace platform::geom
