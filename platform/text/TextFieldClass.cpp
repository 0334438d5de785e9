/*
 * Fills the ClassInfo through which a text field's properties and methods are reached by name,
 * turning Values into C++ arguments and results back into Values. registerClass works on the
 * single object that staticClassInfo hands out, so it has to run before a lookup can find the
 * members added here. Method arguments arrive as a span and pass through the small helpers, which
 * keep a short call from reading past its end. Only the conversions and the format checks happen
 * here; index checks and clamping are left to TextField.
 */
#include "platform/filters/BitmapFilter.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLineMetrics.h"

// The by-name door to TextField. Members that take or give geometry values
// (getCharBoundaries) are reached from typed code only.

namespace platform::text {

using lang::ClassInfo;
using lang::NativeObject;
using lang::Value;

namespace {

// The size test comes first because indexing a span past its end is undefined; a missing argument
// becomes a default Value, which the caller then converts like a passed one.
Value arg(std::span<const Value> a, size_t i) {
    return i < a.size() ? a[i] : Value();
}
// An optional index argument: -1 where it is left out.
int indexArg(std::span<const Value> a, size_t i) {
    // Only an argument that is absent gives -1. One that was passed, even null, goes through
    // toInt32.
    return i < a.size() ? a[i].toInt32() : -1;
}

// Null and a value of another kind are different faults: an object read back
// from AMF while TextFormat had no alias is a plain Object, not a missing format.
std::shared_ptr<TextFormat> formatArg(const Value& v) {
    // The nullish test must precede the cast, since a failed cast also yields a null pointer and
    // the two errors could no longer be told apart. What is returned is never null, so callers
    // dereference it directly.
    if (v.isNullish()) throw lang::TypeError("Error #2007: Parameter format must be non-null.", 2007);
    auto fmt = v.asNative<TextFormat>();
    if (!fmt) throw lang::TypeError("Error #1034: Type Coercion failed: value is not a TextFormat.", 1034);
    return fmt;
}

} // namespace

ClassInfo& TextField::staticClassInfo() {
    // Built on the first call and then shared by every caller. Passing the parent's info makes
    // sure that one is constructed first.
    static ClassInfo info("platform.text::TextField", &display::InteractiveObject::staticClassInfo());
    return info;
}

void TextField::registerClass() {
    auto& info = staticClassInfo();
    using T = TextField;
    // The cast is unchecked: the object must really be a TextField. The method lambdas capture
    // this helper by value, so they stay valid after registerClass returns.
    auto self = [](NativeObject& o) -> T& { return static_cast<T&>(o); };
    info.addProperty(
            "text", [](const NativeObject& o) { return Value(static_cast<const T&>(o).text()); },
            [](NativeObject& o, const Value& v) {
                // A nullish value empties the text instead of being shown in its string form.
                static_cast<T&>(o).setText(v.isNullish() ? "" : v.toString());
            })
        .addProperty(
            "htmlText", [](const NativeObject& o) { return Value(static_cast<const T&>(o).htmlText()); },
            [](NativeObject& o, const Value& v) {
                static_cast<T&>(o).setHtmlText(v.isNullish() ? "" : v.toString());
            })
        .addProperty(
            "defaultTextFormat",
            [](const NativeObject& o) { return Value(static_cast<const T&>(o).defaultTextFormat()); },
            [](NativeObject& o, const Value& v) { static_cast<T&>(o).setDefaultTextFormat(*formatArg(v)); })
        .addProperty(
            "restrict",
            [](const NativeObject& o) {
                const auto& r = static_cast<const T&>(o).restrict();
                // The test is whether a string is present, not what it holds, so an empty restrict
                // string reads back as a string and only an unset one as null.
                return r ? Value(*r) : Value::null();
            },
            [](NativeObject& o, const Value& v) {
                // Mirrors the getter: nullish removes the restriction, while any other value is
                // stored as its string form.
                static_cast<T&>(o).setRestrict(v.isNullish() ? std::nullopt
                                                             : std::optional<std::string>(v.toString()));
            })
        .addProperty(
            "filters",
            [](const NativeObject& o) {
                // A new array is built on each read, so pushing to it leaves the field alone until
                // the array is assigned back.
                auto list = lang::Array::make();
                for (auto& f : static_cast<const T&>(o).filters())
                    list->push(Value(f));
                return Value(list);
            },
            [](NativeObject& o, const Value& v) {
                std::vector<filters::BitmapFilterPtr> list;
                // A value that is not an array leaves the list empty, which removes the filters.
                // An item of another kind is added as a null pointer, not skipped, so that
                // setFilters can reject it.
                if (v.isArray())
                    for (const Value& item : v.asArray()->items())
                        list.push_back(item.asNative<filters::BitmapFilter>());
                static_cast<T&>(o).setFilters(list);
            });
    // These need no special null handling, so member pointers are enough; an entry with a single
    // pointer has no setter. Binding x to TextField's own getter makes a by-name read bring an
    // auto-sized box up to date first.
    info.property<T>("length", &T::length)
        .property<T>("textColor", &T::textColor, &T::setTextColor)
        .property<T>("x", &T::x, &T::setX)
        .property<T>("width", &T::width, &T::setWidth)
        .property<T>("height", &T::height, &T::setHeight)
        .property<T>("autoSize", &T::autoSize, &T::setAutoSize)
        .property<T>("wordWrap", &T::wordWrap, &T::setWordWrap)
        .property<T>("multiline", &T::multiline, &T::setMultiline)
        .property<T>("condenseWhite", &T::condenseWhite, &T::setCondenseWhite)
        .property<T>("displayAsPassword", &T::displayAsPassword, &T::setDisplayAsPassword)
        .property<T>("textWidth", &T::textWidth)
        .property<T>("textHeight", &T::textHeight)
        .property<T>("numLines", &T::numLines)
        .property<T>("scrollV", &T::scrollV, &T::setScrollV)
        .property<T>("maxScrollV", &T::maxScrollV)
        .property<T>("bottomScrollV", &T::bottomScrollV)
        .property<T>("scrollH", &T::scrollH, &T::setScrollH)
        .property<T>("maxScrollH", &T::maxScrollH)
        .property<T>("background", &T::background, &T::setBackground)
        .property<T>("backgroundColor", &T::backgroundColor, &T::setBackgroundColor)
        .property<T>("border", &T::border, &T::setBorder)
        .property<T>("borderColor", &T::borderColor, &T::setBorderColor)
        .property<T>("type", &T::type, &T::setType)
        .property<T>("selectable", &T::selectable, &T::setSelectable)
        .property<T>("maxChars", &T::maxChars, &T::setMaxChars)
        .property<T>("embedFonts", &T::embedFonts, &T::setEmbedFonts)
        .property<T>("antiAliasType", &T::antiAliasType, &T::setAntiAliasType)
        .property<T>("gridFitType", &T::gridFitType, &T::setGridFitType)
        .property<T>("sharpness", &T::sharpness, &T::setSharpness)
        .property<T>("thickness", &T::thickness, &T::setThickness)
        .property<T>("alwaysShowSelection", &T::alwaysShowSelection, &T::setAlwaysShowSelection)
        .property<T>("mouseWheelEnabled", &T::mouseWheelEnabled, &T::setMouseWheelEnabled)
        .property<T>("needsSoftKeyboard", &T::needsSoftKeyboard, &T::setNeedsSoftKeyboard)
        .property<T>("selectionBeginIndex", &T::selectionBeginIndex)
        .property<T>("selectionEndIndex", &T::selectionEndIndex)
        .property<T>("caretIndex", &T::caretIndex);
    info.addMethod("appendText",
                   [=](NativeObject& o, std::span<const Value> a) {
                       self(o).appendText(arg(a, 0).toString());
                       return Value();
                   })
        .addMethod("replaceText",
                   [=](NativeObject& o, std::span<const Value> a) {
                       // The end is exclusive: 0, 5 and "Hi" turn "Hello world" into "Hi world".
                       self(o).replaceText(arg(a, 0).toInt32(), arg(a, 1).toInt32(), arg(a, 2).toString());
                       return Value();
                   })
        .addMethod("setTextFormat",
                   [=](NativeObject& o, std::span<const Value> a) {
                       // With the format alone the range is (-1, -1), the whole text; with a
                       // single index 3 it is (3, -1), just the character at 3.
                       self(o).setTextFormat(*formatArg(arg(a, 0)), indexArg(a, 1), indexArg(a, 2));
                       return Value();
                   })
        .addMethod("getTextFormat",
                   [=](NativeObject& o, std::span<const Value> a) {
                       return Value(self(o).getTextFormat(indexArg(a, 0), indexArg(a, 1)));
                   })
        .addMethod("getLineMetrics",
                   [=](NativeObject& o, std::span<const Value> a) {
                       return Value(self(o).getLineMetrics(arg(a, 0).toInt32()));
                   })
        .addMethod("getLineOffset",
                   [=](NativeObject& o, std::span<const Value> a) {
                       return Value(self(o).getLineOffset(arg(a, 0).toInt32()));
                   })
        .addMethod("getLineLength",
                   [=](NativeObject& o, std::span<const Value> a) {
                       return Value(self(o).getLineLength(arg(a, 0).toInt32()));
                   })
        .addMethod("getLineText",
                   [=](NativeObject& o, std::span<const Value> a) {
                       return Value(self(o).getLineText(arg(a, 0).toInt32()));
                   })
        .addMethod("getLineIndexOfChar",
                   [=](NativeObject& o, std::span<const Value> a) {
                       return Value(self(o).getLineIndexOfChar(arg(a, 0).toInt32()));
                   })
        .addMethod("getCharIndexAtPoint",
                   [=](NativeObject& o, std::span<const Value> a) {
                       // Coordinates are read as numbers, not integers, so fractions of a pixel
                       // survive.
                       return Value(self(o).getCharIndexAtPoint(arg(a, 0).toNumber(), arg(a, 1).toNumber()));
                   })
        .addMethod("getLineIndexAtPoint",
                   [=](NativeObject& o, std::span<const Value> a) {
                       return Value(self(o).getLineIndexAtPoint(arg(a, 0).toNumber(), arg(a, 1).toNumber()));
                   })
        .addMethod("setSelection", [=](NativeObject& o, std::span<const Value> a) {
            // The order of the two matters: 5 then 2, in a text long enough, puts the caret at 2,
            // while selectionBeginIndex is 2 and selectionEndIndex 5.
            self(o).setSelection(arg(a, 0).toInt32(), arg(a, 1).toInt32());
            return Value();
        });
    // Lets a field be created from its ClassInfo, in the same default state as one from make().
    info.setFactory([] { return std::make_shared<T>(); });
}

} // namespace platform::text
