/*
 * Owns the font map and the Pango context shared by text layouts, and maps runtime font names to
 * Pango family lists. The instance is built on first use and lives until the program ends.
 */
#include "platform/text/TextEngine.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cctype>

namespace platform::text {

TextEngine& TextEngine::instance() {
    static TextEngine engine;
    return engine;
}

TextEngine::TextEngine() {
    mFontMap = pango_cairo_font_map_new();
    mContext = pango_font_map_create_context(mFontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(mContext, options);
    // The context keeps its own copy of the options, so this one can go. The language below
    // belongs to Pango and is not freed.
    cairo_font_options_destroy(options);
    pango_context_set_base_dir(mContext, PANGO_DIRECTION_LTR);
    PangoLanguage* language = pango_language_from_string("en");
    pango_context_set_language(mContext, language);
}

TextEngine::~TextEngine() {
    g_object_unref(mContext);
    g_object_unref(mFontMap);
}

void TextEngine::fontsChanged() {
    // The font map drops its cached fonts first; then the context is marked changed, so layouts on
    // it compute anew. The cast needs a fontconfig-backed map.
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(mFontMap));
    pango_context_changed(mContext);
}

// Case is ignored only for the comparison; another name keeps its spelling. "_serif" gives "DejaVu
// Serif,WenQuanYi Micro Hei".
std::string TextEngine::familyList(std::string_view fontName) {
    std::string lower(fontName);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    std::string family;
    if (lower.empty() || lower == "verdana" || lower == "_sans")
        family = DEFAULT_FAMILY;
    else if (lower == "_serif")
        family = "DejaVu Serif";
    else if (lower == "_typewriter")
        family = "DejaVu Sans Mono";
    else
        family = std::string(fontName);
    // A comma would split the name into a list of its own.
    std::replace(family.begin(), family.end(), ',', ' ');
    return family + "," + CHINESE_FAMILY;
}

} // namespace platform::text
