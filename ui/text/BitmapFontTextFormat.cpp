/*
 * Builds a bitmap-font format from a font or a registered font name, and publishes its fields as
 * properties in the runtime's class information. Both constructors end in the one that takes a
 * font pointer, so the check for a missing font stands in one place. The property accessors
 * convert between Value and the native fields.
 */
#include "ui/text/BitmapFontTextFormat.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "scene/text/BitmapFont.h"
#include "scene/text/TextField.h"

namespace ui::text {

using platform::lang::ClassInfo;
using platform::lang::NativeObject;
using platform::lang::Value;

namespace {

// A null result is not reported here; it passes to the delegated constructor, which throws.
scene::text::BitmapFontPtr fontOf(const Value& font) {
    if (font.isString()) return scene::text::TextField::getBitmapFont(font.toString());
    // A font travels in a Value only inside a holder of the font.
    return nullptr;
}

} // namespace

BitmapFontTextFormat::BitmapFontTextFormat(const Value& font, double size, uint32_t color, std::string align)
    : BitmapFontTextFormat(fontOf(font), size, color, std::move(align)) {}

BitmapFontTextFormat::BitmapFontTextFormat(scene::text::BitmapFontPtr font, double size, uint32_t color,
                                           std::string align)
    : font(std::move(font)), color(color), size(size), align(std::move(align)) {
    // `this->` matters: the parameter of the same name has been moved into the member, so the
    // plain name would test the emptied pointer.
    if (!this->font) throw platform::lang::ArgumentError(FONT_ERROR);
}

std::optional<std::string> BitmapFontTextFormat::fontName() const {
    // The constructor's check does not settle this for good, since `font` is a public member that
    // can be reset later.
    if (!font) return std::nullopt;
    return font->name();
}

ClassInfo& BitmapFontTextFormat::staticClassInfo() {
    // A local static is built on the first call, after the base class's info that its argument
    // asks for, so the order in which source files are initialised does not matter.
    static ClassInfo info("ui.text::BitmapFontTextFormat", &NativeObject::staticClassInfo());
    return info;
}

void BitmapFontTextFormat::registerClass() {
    // The casts in both helpers are unchecked: an accessor must be handed an object that really is
    // a BitmapFontTextFormat.
    auto self = [](const NativeObject& o) -> const BitmapFontTextFormat& {
        return static_cast<const BitmapFontTextFormat&>(o);
    };
    auto mut = [](NativeObject& o) -> BitmapFontTextFormat& { return static_cast<BitmapFontTextFormat&>(o); };
    // "fontName" gets no setter and is read-only here. "align" stores a null or undefined value as
    // an empty string instead of converting it to text.
    staticClassInfo()
        .addProperty("fontName",
                     [self](const NativeObject& o) {
                         auto name = self(o).fontName();
                         return name ? Value(*name) : Value::null();
                     })
        .addProperty(
            "color", [self](const NativeObject& o) { return Value(self(o).color); },
            [mut](NativeObject& o, const Value& v) { mut(o).color = v.toUint32(); })
        .addProperty(
            "size", [self](const NativeObject& o) { return Value(self(o).size); },
            [mut](NativeObject& o, const Value& v) { mut(o).size = v.toNumber(); })
        .addProperty(
            "letterSpacing", [self](const NativeObject& o) { return Value(self(o).letterSpacing); },
            [mut](NativeObject& o, const Value& v) { mut(o).letterSpacing = v.toNumber(); })
        .addProperty(
            "align", [self](const NativeObject& o) { return Value(self(o).align); },
            [mut](NativeObject& o, const Value& v) { mut(o).align = v.isNullish() ? "" : v.toString(); })
        .addProperty(
            "isKerningEnabled", [self](const NativeObject& o) { return Value(self(o).isKerningEnabled); },
            [mut](NativeObject& o, const Value& v) { mut(o).isKerningEnabled = v.toBoolean(); });
}

} // namespace ui::text
