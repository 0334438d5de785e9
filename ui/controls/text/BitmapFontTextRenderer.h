#pragma once

#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "scene/core/Forward.h"
#include "scene/display/Forward.h"
#include "scene/text/Forward.h"
#include "ui/core/ITextRenderer.h"
#include "ui/core/UIControl.h"
#include "ui/text/BitmapFontTextFormat.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui::controls::text {

// Draws a text with a bitmap font: one quad per glyph, all in one quad batch, so
// a caption costs one draw call and no upload. It lays the text out itself (line
// breaks, word wrap, kerning, letter spacing, per-line alignment, truncation,
// scaling to the format's size) and uses the font only as a table of glyphs.
//
// The text is walked by Unicode code point: a character outside the basic plane
// is one glyph lookup, and truncation never cuts one in half.
class BitmapFontTextRenderer : public core::UIControl, public core::ITextRenderer {
  public:
    static constexpr int32_t CHARACTER_ID_SPACE = 32;
    static constexpr int32_t CHARACTER_ID_TAB = 9;
    static constexpr int32_t CHARACTER_ID_LINE_FEED = 10;
    static constexpr int32_t CHARACTER_ID_CARRIAGE_RETURN = 13;
    static constexpr double FUZZY_MAX_WIDTH_PADDING = 0.000001;
    static inline std::shared_ptr<skins::IStyleProvider> globalStyleProvider;

    // A buffered glyph of the line being laid out; the records are pooled by the class.
    struct CharLocation;

    BitmapFontTextRenderer();
    ~BitmapFontTextRenderer() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // After the first layout without a format, the fallback format.
    const ui::text::BitmapFontTextFormatPtr& textFormat() const { return _textFormat; }
    void setTextFormat(ui::text::BitmapFontTextFormatPtr value);
    const ui::text::BitmapFontTextFormatPtr& disabledTextFormat() const { return _disabledTextFormat; }
    void setDisabledTextFormat(ui::text::BitmapFontTextFormatPtr value);
    std::optional<std::string> text() const override { return _text; }
    void setText(std::optional<std::string> value) override;
    const std::string& smoothing() const { return _smoothing; }
    void setSmoothing(const std::string& value);
    bool wordWrap() const override { return _wordWrap; }
    void setWordWrap(bool value) override;
    bool snapToPixels() const { return _snapToPixels; }
    void setSnapToPixels(bool value);
    bool truncateToFit() const { return _truncateToFit; }
    void setTruncateToFit(bool value);
    // Null truncates with nothing appended.
    const std::optional<std::string>& truncationText() const { return _truncationText; }
    void setTruncationText(std::optional<std::string> value);
    bool useSeparateBatch() const { return _useSeparateBatch; }
    void setUseSeparateBatch(bool value);
    // Follows the enabled format even while the disabled one is drawn.
    double baseline() const override;

    using core::ITextRenderer::measureText;
    platform::geom::Point& measureText(platform::geom::Point& result) override;

    void render(scene::core::RenderSupport& support, double parentAlpha) override;

    // The glyphs drawn (for tests and subclasses).
    const std::shared_ptr<scene::display::QuadBatch>& characterBatch() const { return _characterBatch; }

  protected:
    std::shared_ptr<skins::IStyleProvider> defaultStyleProvider() const override {
        return globalStyleProvider;
    }
    void initialize() override;
    void draw() override;

    platform::geom::Point& layoutCharacters(platform::geom::Point& result);
    void trimBuffer(int32_t skipCount);
    void alignBuffer(double maxLineWidth, double currentLineWidth, int32_t skipCount);
    void addBufferToBatch(int32_t skipCount);
    void moveBufferedCharacters(double xOffset, double yOffset, int32_t skipCount);
    void addCharacterToBatch(const scene::text::BitmapChar& charData, double x, double y, double scale);
    void refreshTextFormat();
    // The code points to lay out within `width`: the whole text, or the longest
    // prefix that fits with the truncation text after it.
    const std::u32string& getTruncatedText(double width);

    std::shared_ptr<scene::display::QuadBatch> _characterBatch;
    double _batchX = 0;
    ui::text::BitmapFontTextFormatPtr currentTextFormat;
    ui::text::BitmapFontTextFormatPtr _textFormat;
    ui::text::BitmapFontTextFormatPtr _disabledTextFormat;
    std::optional<std::string> _text;
    std::string _smoothing = "bilinear";
    bool _wordWrap = false;
    bool _snapToPixels = true;
    bool _truncateToFit = true;
    std::optional<std::string> _truncationText = std::string("...");
    bool _useSeparateBatch = true;

  private:
    // The font of the current format; TypeError (the null object error) when a
    // format's font was cleared after it was made.
    const scene::text::BitmapFont& currentFont() const;
    // Walks `text` line by line as it is drawn within `maxLineWidth` and returns
    // its size; with `place`, also puts the glyphs into the batch. Measuring and
    // drawing share it so they can never disagree on where a line breaks.
    platform::geom::Point& layoutLines(const std::u32string& text, double maxLineWidth, bool place,
                                       platform::geom::Point& result);
    // Decodes the text into mCodePoints once per change of text.
    const std::u32string& codePoints();

    std::u32string mCodePoints;
    bool mCodePointsStale = true;
    std::u32string mTruncated;
    std::u32string mTruncationCodePoints;
};

} // namespace ui::controls::text
