#pragma once

#include "platform/lang/NativeObject.h"

#include <string>

namespace platform::text {

// An outline font shipped with the program (a TrueType or OpenType file), as the
// runtime's embedded font class. Registering it makes its family available to
// every text field by name.
class Font : public lang::NativeObject {
  public:
    // Reads the family name from the file; IOError naming the file when it is
    // not a font fontconfig can read.
    explicit Font(std::string path);

    static lang::ClassInfo& staticClassInfo();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    const std::string& fontName() const { return mFontName; }
    std::string fontStyle() const { return "regular"; }
    std::string fontType() const { return "embedded"; }
    const std::string& path() const { return mPath; }

    // Adds the file to fontconfig's application fonts and tells the text engine,
    // so layouts asking for fontName() find it. Registering again is harmless.
    static void registerFont(const Font& font);

  private:
    std::string mPath;
    std::string mFontName;
};

} // namespace platform::text
