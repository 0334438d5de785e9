/*
 * Names the text types ahead of their definitions, so headers can refer to them without including
 * each other.
 */
#pragma once

#include <memory>

namespace platform::text {

struct TextStyle;
class TextFormat;
class TextModel;
class TextLayout;
class TextEngine;
class TextField;
class TextLineMetrics;
class HtmlText;
class StyleSheet;

using TextFormatPtr = std::shared_ptr<TextFormat>;
using TextFieldPtr = std::shared_ptr<TextField>;

} // namespace platform::text
