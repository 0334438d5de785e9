/*
 * Converts between a format, whose members may each be unset, and a complete TextStyle, and
 * publishes those members as named properties. Two lists pair the format's members with their
 * style counterparts, and copying, applying and comparing are small functions run over those
 * lists. fromStyle fills a format from one style, keepCommon strikes out what another style does
 * not share, and the apply methods write what is set into a style. The property table built by
 * registerClass reaches the same members, with null standing for unset.
 */
#include "platform/text/TextFormat.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/text/TextFormatAlign.h"

namespace platform::text {

using lang::ClassInfo;
using lang::NativeObject;
using lang::Value;

namespace {

// Calls `f(TextFormat member, TextStyle member)` for each character member, or
// each paragraph member, so that copying, merging and comparing stay in step.
template <typename Fmt, typename Style, typename F> void forCharacterMembers(Fmt& fmt, Style& style, F&& f) {
    // A new member must be added here or to the paragraph list, and to registerClass; left out, it
    // is skipped without a compile error.
    f(fmt.font, style.font);
    f(fmt.size, style.size);
    f(fmt.color, style.color);
    f(fmt.bold, style.bold);
    f(fmt.italic, style.italic);
    f(fmt.underline, style.underline);
    f(fmt.url, style.url);
    f(fmt.target, style.target);
    f(fmt.letterSpacing, style.letterSpacing);
    f(fmt.kerning, style.kerning);
}

template <typename Fmt, typename Style, typename F> void forParagraphMembers(Fmt& fmt, Style& style, F&& f) {
    f(fmt.align, style.align);
    f(fmt.leftMargin, style.leftMargin);
    f(fmt.rightMargin, style.rightMargin);
    f(fmt.indent, style.indent);
    f(fmt.blockIndent, style.blockIndent);
    f(fmt.leading, style.leading);
    f(fmt.bullet, style.bullet);
}

// `f` is passed on as an lvalue, not forwarded, because it is used twice.
template <typename Fmt, typename Style, typename F> void forAllMembers(Fmt& fmt, Style& style, F&& f) {
    forCharacterMembers(fmt, style, f);
    forParagraphMembers(fmt, style, f);
}

// Captures the pointer to member, so one template serves members of different types. Both casts
// are unchecked and need `o` to be a TextFormat.
template <typename T>
void optionalProperty(ClassInfo& info, const char* name, std::optional<T> TextFormat::*member) {
    info.addProperty(
        name,
        [member](const NativeObject& o) {
            const auto& v = static_cast<const TextFormat&>(o).*member;
            return v ? lang::ValueCast<T>::to(*v) : Value::null();
        },
        [member](NativeObject& o, const Value& v) {
            auto& m = static_cast<TextFormat&>(o).*member;
            if (v.isNullish())
                m.reset();
            else
                m = lang::ValueCast<T>::from(v);
        });
}

} // namespace

// letterSpacing, kerning, blockIndent and bullet have no parameter here and start unset.
TextFormat::TextFormat(std::optional<std::string> font_, std::optional<double> size_,
                       std::optional<uint32_t> color_, std::optional<bool> bold_, std::optional<bool> italic_,
                       std::optional<bool> underline_, std::optional<std::string> url_,
                       std::optional<std::string> target_, std::optional<std::string> align_,
                       std::optional<double> leftMargin_, std::optional<double> rightMargin_,
                       std::optional<double> indent_, std::optional<double> leading_)
    : font(std::move(font_)), size(size_), color(color_), bold(bold_), italic(italic_), underline(underline_),
      url(std::move(url_)), target(std::move(target_)), align(std::move(align_)), leftMargin(leftMargin_),
      rightMargin(rightMargin_), indent(indent_), leading(leading_) {}

TextFormatPtr TextFormat::fromStyle(const TextStyle& style) {
    auto fmt = make();
    forAllMembers(*fmt, style, [](auto& f, const auto& s) { f = s; });
    return fmt;
}

// The function-local static is built on first use and asks for its parent's info then, so the
// order of static initialisation between files does not matter.
ClassInfo& TextFormat::staticClassInfo() {
    static ClassInfo info("platform.text::TextFormat", &NativeObject::staticClassInfo());
    return info;
}

void TextFormat::registerClass() {
    auto& info = staticClassInfo();
    using F = TextFormat;
    optionalProperty(info, "font", &F::font);
    optionalProperty(info, "size", &F::size);
    optionalProperty(info, "color", &F::color);
    optionalProperty(info, "bold", &F::bold);
    optionalProperty(info, "italic", &F::italic);
    optionalProperty(info, "underline", &F::underline);
    optionalProperty(info, "url", &F::url);
    optionalProperty(info, "target", &F::target);
    optionalProperty(info, "letterSpacing", &F::letterSpacing);
    optionalProperty(info, "kerning", &F::kerning);
    optionalProperty(info, "leftMargin", &F::leftMargin);
    optionalProperty(info, "rightMargin", &F::rightMargin);
    optionalProperty(info, "indent", &F::indent);
    optionalProperty(info, "blockIndent", &F::blockIndent);
    optionalProperty(info, "leading", &F::leading);
    optionalProperty(info, "bullet", &F::bullet);
    // The runtime refuses alignments it does not know.
    info.addProperty(
        "align",
        [](const NativeObject& o) {
            const auto& a = static_cast<const F&>(o).align;
            return a ? Value(*a) : Value::null();
        },
        [](NativeObject& o, const Value& v) {
            auto& align = static_cast<F&>(o).align;
            if (v.isNullish()) {
                align.reset();
                return;
            }
            // The check comes before the assignment, so a refused name throws and leaves the old
            // alignment in place.
            std::string a = v.toString();
            if (a != TextFormatAlign::LEFT && a != TextFormatAlign::CENTER && a != TextFormatAlign::RIGHT &&
                a != TextFormatAlign::JUSTIFY && a != TextFormatAlign::START && a != TextFormatAlign::END)
                throw lang::ArgumentError("Error #2008: Parameter align must be one of the accepted values.",
                                          2008);
            align = a;
        });
    // Objects made by the factory start with all members unset.
    info.setFactory([] { return std::make_shared<F>(); });
}

void TextFormat::applyTo(TextStyle& style) const {
    applyCharacterMembersTo(style);
    applyParagraphMembersTo(style);
}

// Set members overwrite and unset ones are passed over: size 14 with bold unset changes the size
// and keeps the style's bold.
void TextFormat::applyCharacterMembersTo(TextStyle& style) const {
    forCharacterMembers(*this, style, [](auto& f, auto& s) {
        if (f) s = *f;
    });
}

void TextFormat::applyParagraphMembersTo(TextStyle& style) const {
    forParagraphMembers(*this, style, [](auto& f, auto& s) {
        if (f) s = *f;
    });
}

bool TextFormat::hasParagraphMembers() const {
    bool any = false;
    // The walk needs a style to pair with; its values are not looked at.
    const TextStyle scratch;
    forParagraphMembers(*this, scratch, [&](const auto& f, const auto&) { any = any || f.has_value(); });
    return any;
}

// Members are unset here and not set again, so calling it for several styles, in any order, leaves
// what they share. Starting from size 12 and bold, a style of size 12 that is not bold keeps the
// size and unsets bold.
void TextFormat::keepCommon(const TextStyle& style) {
    forAllMembers(*this, style, [](auto& f, const auto& s) {
        if (f && !(*f == s)) f.reset();
    });
}

} // namespace platform::text
