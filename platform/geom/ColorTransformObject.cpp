/*
 * Lets a colour transform be read and changed by name. A table of member pointers drives the
 * registration of the eight number properties, while color and concat are added by hand. Every
 * accessor works on the held ColorTransform and casts without a check, so it must be given a
 * ColorTransformObject.
 */
#include "platform/geom/ColorTransformObject.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"

namespace platform::geom {

using lang::NativeObject;
using lang::Value;

const std::array<ColorTransformObject::Field, 8>& ColorTransformObject::fields() {
    // The order here is also the order in which the properties are registered.
    static const std::array<Field, 8> table = {{
        {"redMultiplier", &ColorTransform::redMultiplier},
        {"greenMultiplier", &ColorTransform::greenMultiplier},
        {"blueMultiplier", &ColorTransform::blueMultiplier},
        {"alphaMultiplier", &ColorTransform::alphaMultiplier},
        {"redOffset", &ColorTransform::redOffset},
        {"greenOffset", &ColorTransform::greenOffset},
        {"blueOffset", &ColorTransform::blueOffset},
        {"alphaOffset", &ColorTransform::alphaOffset},
    }};
    return table;
}

lang::ClassInfo& ColorTransformObject::staticClassInfo() {
    static lang::ClassInfo info("platform.geom::ColorTransform", &NativeObject::staticClassInfo());
    return info;
}

void ColorTransformObject::registerClass() {
    auto& info = staticClassInfo();
    // `color` is a view of six of the fields, and setting it zeroes three of
    // them. Serialisers restore members in this order, so it comes first: the
    // fields restored after it put back exactly what it overwrote.
    info.addProperty(
        "color",
        [](const NativeObject& o) {
            return Value(static_cast<const ColorTransformObject&>(o).value.color());
        },
        [](NativeObject& o, const Value& v) {
            static_cast<ColorTransformObject&>(o).value.setColor(v.toUint32());
        });
    // One loop serves all eight fields; the captured member pointer is all that tells their
    // accessors apart.
    for (const Field& f : fields()) {
        auto member = f.member;
        info.addProperty(
            std::string(f.name),
            [member](const NativeObject& o) {
                return Value(static_cast<const ColorTransformObject&>(o).value.*member);
            },
            [member](NativeObject& o, const Value& v) {
                static_cast<ColorTransformObject&>(o).value.*member = v.toNumber();
            });
    }
    info.addMethod("concat", [](NativeObject& o, std::span<const Value> args) {
        // A missing argument and one for which asNative gives null end alike, in an exception
        // thrown before the held value changes.
        auto second = args.empty() ? nullptr : args[0].asNative<ColorTransformObject>();
        if (!second) throw lang::nullObjectError();
        // An object may be passed to its own concat, since each field of the argument is read
        // before it is overwritten.
        static_cast<ColorTransformObject&>(o).value.concat(second->value);
        return Value();
    });
    info.setFactory([] { return std::make_shared<ColorTransformObject>(); });
}

} // namespace platform::geom
