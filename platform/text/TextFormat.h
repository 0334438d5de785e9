#pragma once

#include "platform/lang/NativeObject.h"
#include "platform/text/Forward.h"
#include "platform/text/TextStyle.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform::text {

// The runtime's text format: a set of format members, each of which may be
// unset (null). Applied to text, the set members change and the unset ones stay;
// read from text, a member is unset where the text differs in it.
class TextFormat : public lang::NativeObject {
  public:
    explicit TextFormat(std::optional<std::string> font = {}, std::optional<double> size = {},
                        std::optional<uint32_t> color = {}, std::optional<bool> bold = {},
                        std::optional<bool> italic = {}, std::optional<bool> underline = {},
                        std::optional<std::string> url = {}, std::optional<std::string> target = {},
                        std::optional<std::string> align = {}, std::optional<double> leftMargin = {},
                        std::optional<double> rightMargin = {}, std::optional<double> indent = {},
                        std::optional<double> leading = {});
    static TextFormatPtr make() { return std::make_shared<TextFormat>(); }
    // Every member set, from a complete style.
    static TextFormatPtr fromStyle(const TextStyle& style);

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<uint32_t> color;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<std::string> url;
    std::optional<std::string> target;
    std::optional<double> letterSpacing;
    std::optional<bool> kerning;
    // One of the TextFormatAlign names.
    std::optional<std::string> align;
    std::optional<double> leftMargin;
    std::optional<double> rightMargin;
    std::optional<double> indent;
    std::optional<double> blockIndent;
    std::optional<double> leading;
    std::optional<bool> bullet;

    // Sets the members of `style` that are set here.
    void applyTo(TextStyle& style) const;
    void applyCharacterMembersTo(TextStyle& style) const;
    void applyParagraphMembersTo(TextStyle& style) const;
    bool hasParagraphMembers() const;
    // Unsets the members in which `style` differs.
    void keepCommon(const TextStyle& style);

    TextFormatPtr clone() const { return std::make_shared<TextFormat>(*this); }
};

} // namespace platform::text
