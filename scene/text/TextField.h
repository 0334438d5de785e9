#pragma once

#include "platform/FrameChanges.h"
#include "platform/display/Forward.h"
#include "platform/filters/Forward.h"
#include "platform/geom/Rectangle.h"
#include "platform/text/Forward.h"
#include "scene/display/DisplayObjectContainer.h"
#include "scene/text/Forward.h"
#include "scene/textures/Forward.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scene::display {
class Image;
class Sprite;
} // namespace scene::display

namespace scene::text {

// A piece of text in a box, drawn in one of two ways chosen by the font name:
// composed from the glyphs of the bitmap font registered under that name (into
// one quad batch), or otherwise rendered by the runtime's text engine into a
// texture shown by one image. Property changes only mark the field dirty; the
// contents are rebuilt once, at the next render, flatten or measure.
//
// The box is the layout area, the hit area and the bounds; setting width or
// height changes the box, never the scale.
//
// Bitmap fonts are registered per GPU context (in the current driver's context
// data), by lower-cased name.
class TextField : public display::DisplayObjectContainer {
  public:
    static constexpr std::string_view BITMAP_FONT_DATA_NAME = "scene.display.TextField.BitmapFonts";

    TextField(int32_t width, int32_t height, std::string_view text, std::string_view fontName = "Verdana",
              double fontSize = 12, uint32_t color = 0, bool bold = false);
    ~TextField() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // The format rendered text is uploaded in: "bgraPacked4444" by default.
    static const std::string& defaultTextureFormat();
    static void setDefaultTextureFormat(std::string_view value);
    // Registers under `name`, or under the font's own name when it is empty, and
    // returns that name as given. A font already under the name is replaced, not disposed.
    static std::string registerBitmapFont(const BitmapFontPtr& bitmapFont, std::string_view name = {});
    static void unregisterBitmapFont(std::string_view name, bool dispose = true);
    static BitmapFontPtr getBitmapFont(std::string_view name);

    // Frees the rendered texture and the batch, then the children.
    void dispose() override;

    const std::string& text() const { return mText; }
    void setText(std::string_view value);
    const std::string& fontName() const { return mFontName; }
    // "mini" registers the built-in font on first use. Decides the drawing mode.
    void setFontName(std::string_view value);
    double fontSize() const { return mFontSize; }
    void setFontSize(double value);
    uint32_t color() const { return mColor; }
    void setColor(uint32_t value);
    const std::string& hAlign() const { return mHAlign; }
    // ArgumentError "Invalid horizontal align: " plus the value.
    void setHAlign(std::string_view value);
    const std::string& vAlign() const { return mVAlign; }
    // ArgumentError "Invalid vertical align: " plus the value.
    void setVAlign(std::string_view value);
    bool bold() const { return mBold; }
    void setBold(bool value);
    bool italic() const { return mItalic; }
    void setItalic(bool value);
    bool underline() const { return mUnderline; }
    void setUnderline(bool value);
    bool kerning() const { return mKerning; }
    void setKerning(bool value);
    bool autoScale() const { return mAutoScale; }
    void setAutoScale(bool value);
    const std::string& autoSize() const { return mAutoSize; }
    void setAutoSize(std::string_view value);
    bool border() const { return mBorder != nullptr; }
    void setBorder(bool value);
    bool batchable() const { return mBatchable; }
    void setBatchable(bool value);
    const std::vector<platform::filters::BitmapFilterPtr>& nativeFilters() const { return mNativeFilters; }
    // Copies the list. Error "The TextField.nativeFilters property cannot be
    // used on Bitmap fonts." for composed text.
    void setNativeFilters(const std::vector<platform::filters::BitmapFilterPtr>& value);
    bool isRenderedText() const { return mIsRenderedText; }

    void setWidth(double value) override;
    void setHeight(double value) override;
    // The drawn text's bounds in the field's coordinates (a copy).
    platform::geom::Rectangle textBounds();
    // Rebuilds now if dirty.
    void redraw();
    bool requiresRedraw() const { return mRequiresRedraw; }

    using DisplayObjectContainer::getBounds;
    // The box, not the drawn text.
    // The box (and its border), laid out anew first when the text changed.
    bool ownDrawnBounds(platform::geom::Rectangle& result) const override {
        getBounds(this, result);
        return true;
    }
    platform::geom::Rectangle& getBounds(const DisplayObject* targetSpace,
                                         platform::geom::Rectangle& resultRect) const override;
    DisplayObject* hitTest(const platform::geom::Point& localPoint, bool forTouch = false) override;
    void render(core::RenderSupport& support, double parentAlpha) override;

    // The children that show the text (null in the other mode or before the first drawing).
    const std::shared_ptr<display::QuadBatch>& quadBatch() const { return mQuadBatch; }
    const std::shared_ptr<display::Image>& image() const { return mImage; }
    const platform::geom::Rectangle& hitArea() const { return mHitArea; }

  protected:
    // Called with the native field after its text is set and before it is
    // measured; a subclass may restyle it here.
    virtual void formatText(platform::text::TextField& textField,
                            const platform::text::TextFormat& textFormat);

  private:
    // Before the change: the area the old text covers is taken now.
    void markDirty() {
        markChanged();
        mRequiresRedraw = true;
    }
    // Stores a different value and marks the field dirty; an equal one changes nothing.
    template <typename T, typename V> void change(T& field, const V& value) {
        if (field == value) return;
        markDirty();
        field = T(value);
    }
    // `redraw` behind a const query: the contents are a cache of the properties.
    void redrawIfDirty() const;
    // The area the text is laid out in, `scale` pixels a point: a side that
    // follows the text is unbounded, and the text keeps to its start there.
    struct LayoutArea {
        double width, height;
        std::string_view hAlign, vAlign;
        bool autoWidth, autoHeight;
    };
    LayoutArea layoutArea(double scale) const;
    void createRenderedContents();
    void createComposedContents();
    std::shared_ptr<platform::display::BitmapData> renderText(double scale,
                                                              platform::geom::Rectangle& resultTextBounds);
    void autoScaleNativeText(platform::text::TextField& textField);
    platform::geom::Point calculateFilterOffset(platform::text::TextField& textField, std::string_view hAlign,
                                                std::string_view vAlign) const;
    void updateBorder();
    void onFlatten();

    static platform::text::TextField& nativeTextField();

    double mFontSize;
    uint32_t mColor;
    std::string mText;
    std::string mFontName;
    std::string mHAlign = "center";
    std::string mVAlign = "center";
    bool mBold;
    bool mItalic = false;
    bool mUnderline = false;
    bool mAutoScale = false;
    std::string mAutoSize = "none";
    bool mKerning = true;
    std::vector<platform::filters::BitmapFilterPtr> mNativeFilters;
    bool mRequiresRedraw = true;
    bool mIsRenderedText = false;
    std::optional<platform::geom::Rectangle> mTextBounds;
    bool mBatchable = false;
    platform::geom::Rectangle mHitArea;
    std::shared_ptr<display::Sprite> mBorder;
    std::shared_ptr<display::Image> mImage;
    std::shared_ptr<display::QuadBatch> mQuadBatch;
    // Set when a missing bitmap font has been reported, until it is back.
    bool mMissingFontTraced = false;
    platform::lang::FunctionPtr mFlattenListener;
};

} // namespace scene::text
