#pragma once

#include "platform/text/Forward.h"

#include <pango/pango.h>

#include <string>
#include <string_view>

namespace platform::text {

// The one Pango context that every text field lays out with, on its own
// fontconfig-backed font map. Glyphs are drawn in grey antialiasing (text goes
// into bitmaps with alpha, where subpixel colour fringes would be wrong), with
// light hinting and whole-pixel metrics, so measures do not depend on where the
// text is drawn.
class TextEngine {
  public:
    static TextEngine& instance();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    PangoContext* context() const { return mContext; }
    // Fontconfig gained fonts (an application font was registered): layouts made
    // from now on see them.
    void fontsChanged();

    // The Pango family list for a runtime font name. "Verdana" (in any case), the
    // empty name and "_sans" are DejaVu Sans, "_serif" DejaVu Serif and
    // "_typewriter" DejaVu Sans Mono; other names go to fontconfig as they are.
    // Every list ends with the Chinese font, so Chinese text is drawn with it
    // whatever font the text asks for.
    static std::string familyList(std::string_view fontName);

    static constexpr const char* DEFAULT_FAMILY = "DejaVu Sans";
    static constexpr const char* CHINESE_FAMILY = "WenQuanYi Micro Hei";

  private:
    TextEngine();
    ~TextEngine();

    PangoFontMap* mFontMap = nullptr;
    PangoContext* mContext = nullptr;
};

} // namespace platform::text
