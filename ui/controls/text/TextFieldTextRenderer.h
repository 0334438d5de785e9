#pragma once

#include "platform/display/Forward.h"
#include "platform/filters/Forward.h"
#include "platform/geom/Point.h"
#include "platform/text/Forward.h"
#include "scene/core/Forward.h"
#include "scene/display/Forward.h"
#include "scene/events/Forward.h"
#include "ui/core/ITextRenderer.h"
#include "ui/core/UIControl.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui::controls::text {

// Lets the platform's text field lay out and rasterise the text (any installed
// font, rich text, the platform's anti-aliasing) and shows the result in the
// scene as textured images. The field is never on a display list: one frame
// after each change the renderer draws it into bitmaps, uploads them and shows
// them. Text larger than the largest texture allowed is cut into tiles.
//
// The platform field has no display scale of its own: it lays text out in
// points, and the snapshot draws it scaled by the content scale factor.
class TextFieldTextRenderer : public core::UIControl, public core::ITextRenderer {
  public:
    static inline std::shared_ptr<skins::IStyleProvider> globalStyleProvider;

    TextFieldTextRenderer();
    ~TextFieldTextRenderer() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Never null: null is stored as "".
    std::optional<std::string> text() const override { return _text; }
    void setText(std::optional<std::string> value) override;
    bool isHTML() const { return _isHTML; }
    void setIsHTML(bool value);
    const platform::text::TextFormatPtr& textFormat() const { return _textFormat; }
    void setTextFormat(platform::text::TextFormatPtr value);
    const platform::text::TextFormatPtr& disabledTextFormat() const { return _disabledTextFormat; }
    void setDisabledTextFormat(platform::text::TextFormatPtr value);
    const std::shared_ptr<platform::text::StyleSheet>& styleSheet() const { return _styleSheet; }
    void setStyleSheet(std::shared_ptr<platform::text::StyleSheet> value);
    bool embedFonts() const { return _embedFonts; }
    void setEmbedFonts(bool value);
    double baseline() const override;
    bool wordWrap() const override { return _wordWrap; }
    void setWordWrap(bool value) override;
    // Read at each render; changes nothing else.
    bool snapToPixels() const { return _snapToPixels; }
    void setSnapToPixels(bool value) { _snapToPixels = value; }
    const std::string& antiAliasType() const { return _antiAliasType; }
    void setAntiAliasType(const std::string& value);
    bool background() const { return _background; }
    void setBackground(bool value);
    uint32_t backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(uint32_t value);
    bool border() const { return _border; }
    void setBorder(bool value);
    uint32_t borderColor() const { return _borderColor; }
    void setBorderColor(uint32_t value);
    bool condenseWhite() const { return _condenseWhite; }
    void setCondenseWhite(bool value);
    bool displayAsPassword() const { return _displayAsPassword; }
    void setDisplayAsPassword(bool value);
    const std::string& gridFitType() const { return _gridFitType; }
    void setGridFitType(const std::string& value);
    double sharpness() const { return _sharpness; }
    void setSharpness(double value);
    double thickness() const { return _thickness; }
    void setThickness(double value);
    int32_t maxTextureDimensions() const { return _maxTextureDimensions; }
    // Rounded up to a power of two on the "baselineConstrained" GPU profile.
    void setMaxTextureDimensions(int32_t value);
    // Empty means none.
    const std::vector<platform::filters::BitmapFilterPtr>& nativeFilters() const { return _nativeFilters; }
    void setNativeFilters(std::vector<platform::filters::BitmapFilterPtr> value);
    bool useGutter() const { return _useGutter; }
    void setUseGutter(bool value);

    using core::ITextRenderer::measureText;
    platform::geom::Point& measureText(platform::geom::Point& result) override;

    void render(scene::core::RenderSupport& support, double parentAlpha) override;
    void dispose() override;

    // For tests and subclasses.
    const std::shared_ptr<platform::text::TextField>& textField() const { return _textField; }
    const std::shared_ptr<scene::display::Image>& textSnapshot() const { return _textSnapshot; }
    const std::vector<std::shared_ptr<scene::display::Image>>& textSnapshots() const {
        return _textSnapshots;
    }
    // The restore callback of every snapshot texture: draws the snapshot again.
    void texture_onRestore();

  protected:
    std::shared_ptr<skins::IStyleProvider> defaultStyleProvider() const override {
        return globalStyleProvider;
    }
    void initialize() override;
    void draw() override;
    virtual void commit();
    virtual platform::geom::Point& measure(platform::geom::Point& result);
    virtual void layout(bool sizeInvalid);
    virtual bool autoSizeIfNeeded();
    platform::geom::Rectangle& measureNativeFilters(const platform::display::BitmapData& bitmapData,
                                                    platform::geom::Rectangle& result) const;
    virtual void refreshSnapshot();
    void enterFrameHandler(const scene::events::EventPtr& event);

    std::shared_ptr<platform::text::TextField> _textField;
    std::shared_ptr<scene::display::Image> _textSnapshot;
    std::vector<std::shared_ptr<scene::display::Image>> _textSnapshots;
    double _textSnapshotOffsetX = 0;
    double _textSnapshotOffsetY = 0;
    double _previousActualWidth = std::numeric_limits<double>::quiet_NaN();
    double _previousActualHeight = std::numeric_limits<double>::quiet_NaN();
    int32_t _snapshotWidth = 0;
    int32_t _snapshotHeight = 0;
    bool _needsNewTexture = false;
    bool _hasMeasured = false;
    std::string _text;
    bool _isHTML = false;
    platform::text::TextFormatPtr _textFormat;
    platform::text::TextFormatPtr _disabledTextFormat;
    std::shared_ptr<platform::text::StyleSheet> _styleSheet;
    bool _embedFonts = false;
    bool _wordWrap = false;
    bool _snapToPixels = true;
    std::string _antiAliasType = "advanced";
    bool _background = false;
    uint32_t _backgroundColor = 0xFFFFFF;
    bool _border = false;
    uint32_t _borderColor = 0x000000;
    bool _condenseWhite = false;
    bool _displayAsPassword = false;
    std::string _gridFitType = "pixel";
    double _sharpness = 0;
    double _thickness = 0;
    int32_t _maxTextureDimensions = 2048;
    std::vector<platform::filters::BitmapFilterPtr> _nativeFilters;
    bool _useGutter = false;

  private:
    // The pixel size the current textures were made for: a snapshot of the same
    // pixel size re-uploads into them.
    int32_t mTexturedWidth = 0;
    int32_t mTexturedHeight = 0;
    bool mListeningForFrame = false;
    platform::lang::FunctionPtr mEnterFrameHandler;
};

} // namespace ui::controls::text
