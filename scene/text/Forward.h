/*
 * Lets headers name the text classes and their shared pointers without including the full
 * definitions.
 */
#pragma once

#include <memory>

namespace scene::text {

class BitmapChar;
class BitmapFont;
class MiniBitmapFont;
class TextField;
class TextFieldAutoSize;

using BitmapCharPtr = std::shared_ptr<BitmapChar>;
using BitmapFontPtr = std::shared_ptr<BitmapFont>;
using TextFieldPtr = std::shared_ptr<TextField>;

} // namespace scene::text
