/*
 * Opens a font file through fontconfig to learn its family name, then adds that file to the
 * current configuration on request. A constructed Font has a non-empty family name, since the
 * constructor throws otherwise.
 */
#include "platform/text/Font.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/text/TextEngine.h"

#include <fontconfig/fontconfig.h>

namespace platform::text {

lang::ClassInfo& Font::staticClassInfo() {
    static lang::ClassInfo info("platform.text::Font", &NativeObject::staticClassInfo());
    return info;
}

Font::Font(std::string path) : mPath(std::move(path)) {
    int count = 0;
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(mPath.c_str()), 0, nullptr, &count);
    FcChar8* family = nullptr;
    // The string belongs to the pattern, so it is copied into mFontName before the pattern is
    // destroyed.
    if (pattern && FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch)
        mFontName = reinterpret_cast<const char*>(family);
    if (pattern) FcPatternDestroy(pattern);
    if (mFontName.empty()) throw lang::IOError("Not a usable font file: " + mPath);
}

void Font::registerFont(const Font& font) {
    // A null configuration means fontconfig's current one. The engine is told only after the add
    // succeeded.
    if (!FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(font.mPath.c_str())))
        throw lang::IOError("Cannot register font file: " + font.mPath);
    TextEngine::instance().fontsChanged();
}

} // namespace platform::text
