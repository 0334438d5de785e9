/*
 * Shows a string in a box, in one of two ways. A name registered as a bitmap font when it is set
 * fills mQuadBatch with glyph quads; another name has the platform's text field draw into a
 * bitmap, which becomes the texture of mImage. Drawing is put off: redraw runs when render, a
 * bounds query or a flatten event needs current contents, and does nothing while the field is
 * clean. mHitArea is the box, and drawing writes it back when the size follows the text. Bitmap
 * fonts are kept in the current driver's context data.
 */
#include "scene/text/TextField.h"

#include "platform/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/display/StageQuality.h"
#include "platform/display3D/Context3DTextureFormat.h"
#include "platform/filters/BitmapFilter.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Object.h"
#include "platform/lang/Value.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/display/QuadBatch.h"
#include "scene/display/Sprite.h"
#include "scene/events/Event.h"
#include "scene/text/BitmapFont.h"
#include "scene/text/TextFieldAutoSize.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/Texture.h"
#include "scene/utils/HAlign.h"
#include "scene/utils/RectangleUtil.h"
#include "scene/utils/VAlign.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace scene::text {

using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;
using platform::lang::ArgumentError;

namespace {

// The bitmap fonts of one GPU context by lower-cased name, kept in the
// driver's context data.
class FontRegistry : public platform::lang::NativeObject {
  public:
    std::unordered_map<std::string, BitmapFontPtr> fonts;
};

std::string lowerCase(std::string_view name) {
    std::string result(name);
    // Works byte by byte. The cast keeps bytes above 127 from reaching tolower as negative values,
    // which it does not accept.
    for (char& c : result)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// The registry of the current driver's context; without a driver, one for the process.
std::unordered_map<std::string, BitmapFontPtr>& fontRegistry() {
    // Which fonts are found depends on the driver that is current at the time of the call.
    const platform::lang::ObjectPtr data = core::CurrentDriver::contextData();
    if (!data) {
        static FontRegistry sWithoutDriver;
        return sWithoutDriver.fonts;
    }
    const platform::lang::Value entry = data->get(TextField::BITMAP_FONT_DATA_NAME);
    if (entry.isNative())
        if (auto* registry = dynamic_cast<FontRegistry*>(entry.asNative().get())) return registry->fonts;
    // There is no registry yet, or the entry is of another type; a new registry takes its place.
    auto registry = std::make_shared<FontRegistry>();
    data->set(TextField::BITMAP_FONT_DATA_NAME, platform::lang::Value(registry));
    return registry->fonts;
}

std::string& defaultFormat() {
    static std::string sFormat = platform::display3d::Context3DTextureFormat::BGRA_PACKED;
    return sFormat;
}

// One scratch matrix for all fields; its value holds only until the next use.
Matrix& helperMatrix() {
    static Matrix sMatrix;
    return sMatrix;
}

constexpr double LARGEST_INT = INT_MAX;

} // namespace

TextField::TextField(int32_t width, int32_t height, std::string_view text, std::string_view fontName,
                     double fontSize, uint32_t color, bool bold)
    : mFontSize(fontSize), mColor(color), mText(text), mBold(bold), mHitArea(0, 0, width, height) {
    // Goes through the setter, which also registers the mini font when needed and chooses how the
    // field draws.
    setFontName(fontName);
    // Kept in a member because dispose must remove this same function object.
    mFlattenListener = platform::lang::Function::bind(this, &TextField::onFlatten);
    addEventListener(events::Event::FLATTEN, mFlattenListener);
}

TextField::~TextField() = default;

platform::lang::ClassInfo& TextField::staticClassInfo() {
    static platform::lang::ClassInfo info("scene.text::TextField",
                                          &DisplayObjectContainer::staticClassInfo());
    return info;
}

void TextField::registerClass() {
    auto& info = staticClassInfo();
    using platform::lang::NativeObject;
    using platform::lang::Value;
    // The string setters take a string_view, so these properties convert the Value with toString
    // first. The casts rely on the object being a TextField.
    auto text = [&info](std::string name, const std::string& (TextField::*get)() const,
                        void (TextField::*set)(std::string_view)) {
        info.addProperty(
            std::move(name),
            [get](const NativeObject& o) { return Value((static_cast<const TextField&>(o).*get)()); },
            [set](NativeObject& o, const Value& v) { (static_cast<TextField&>(o).*set)(v.toString()); });
    };
    text("text", &TextField::text, &TextField::setText);
    text("fontName", &TextField::fontName, &TextField::setFontName);
    text("hAlign", &TextField::hAlign, &TextField::setHAlign);
    text("vAlign", &TextField::vAlign, &TextField::setVAlign);
    text("autoSize", &TextField::autoSize, &TextField::setAutoSize);
    info.property<TextField>("fontSize", &TextField::fontSize, &TextField::setFontSize)
        .property<TextField>("color", &TextField::color, &TextField::setColor)
        .property<TextField>("bold", &TextField::bold, &TextField::setBold)
        .property<TextField>("italic", &TextField::italic, &TextField::setItalic)
        .property<TextField>("underline", &TextField::underline, &TextField::setUnderline)
        .property<TextField>("kerning", &TextField::kerning, &TextField::setKerning)
        .property<TextField>("autoScale", &TextField::autoScale, &TextField::setAutoScale)
        .property<TextField>("border", &TextField::border, &TextField::setBorder);
}

const std::string& TextField::defaultTextureFormat() {
    return defaultFormat();
}

// Applies to textures made from now on; a field already drawn keeps its texture until it is
// redrawn.
void TextField::setDefaultTextureFormat(std::string_view value) {
    defaultFormat().assign(value);
}

// The key is lower-cased, but the caller gets the name back as written. A font already under that
// key is replaced without being disposed.
std::string TextField::registerBitmapFont(const BitmapFontPtr& bitmapFont, std::string_view name) {
    std::string result(name.empty() ? std::string_view(bitmapFont->name()) : name);
    fontRegistry()[lowerCase(result)] = bitmapFont;
    return result;
}

void TextField::unregisterBitmapFont(std::string_view name, bool dispose) {
    auto& registry = fontRegistry();
    auto found = registry.find(lowerCase(name));
    if (found == registry.end()) return;
    // Comes before the erase, which makes the iterator invalid and may drop the last reference to
    // the font.
    if (dispose) found->second->dispose();
    registry.erase(found);
}

BitmapFontPtr TextField::getBitmapFont(std::string_view name) {
    auto& registry = fontRegistry();
    auto found = registry.find(lowerCase(name));
    return found == registry.end() ? nullptr : found->second;
}

void TextField::dispose() {
    removeEventListener(events::Event::FLATTEN, mFlattenListener);
    // The field made this texture for itself, so it frees it. A bitmap font's texture is shared
    // and is freed by BitmapFont::dispose instead.
    if (mImage) mImage->texture()->dispose();
    if (mQuadBatch) mQuadBatch->dispose();
    DisplayObjectContainer::dispose();
}

void TextField::setText(std::string_view value) {
    change(mText, value);
}

// Chooses between the two ways of drawing by whether a bitmap font of that name is registered now.
// A font registered later does not switch a field that already has the name.
void TextField::setFontName(std::string_view value) {
    if (value == mFontName && !mFontName.empty()) return;
    // Must come before the lookup below, or the first field to use the mini font would be drawn as
    // native text.
    if (value == BitmapFont::MINI && !getBitmapFont(BitmapFont::MINI))
        registerBitmapFont(std::make_shared<BitmapFont>());
    markDirty();
    mFontName.assign(value);
    mIsRenderedText = getBitmapFont(value) == nullptr;
    mMissingFontTraced = false;
}

void TextField::setFontSize(double value) {
    change(mFontSize, value);
}

void TextField::setColor(uint32_t value) {
    change(mColor, value);
}

void TextField::setHAlign(std::string_view value) {
    if (!utils::HAlign::isValid(value))
        throw ArgumentError("Invalid horizontal align: " + std::string(value));
    change(mHAlign, value);
}

void TextField::setVAlign(std::string_view value) {
    if (!utils::VAlign::isValid(value)) throw ArgumentError("Invalid vertical align: " + std::string(value));
    change(mVAlign, value);
}

void TextField::setBold(bool value) {
    change(mBold, value);
}

void TextField::setItalic(bool value) {
    change(mItalic, value);
}

void TextField::setUnderline(bool value) {
    change(mUnderline, value);
}

void TextField::setKerning(bool value) {
    change(mKerning, value);
}

void TextField::setAutoScale(bool value) {
    change(mAutoScale, value);
}

void TextField::setAutoSize(std::string_view value) {
    change(mAutoSize, value);
}

void TextField::setBatchable(bool value) {
    mBatchable = value;
    // Takes effect without a redraw. If there is no batch yet, createComposedContents applies the
    // stored value later.
    if (mQuadBatch) mQuadBatch->setBatchable(value);
}

void TextField::setNativeFilters(const std::vector<platform::filters::BitmapFilterPtr>& value) {
    // The filters go to the platform's text field, which bitmap-font text does not pass through.
    // Checked first, so a refused call changes nothing.
    if (!mIsRenderedText)
        throw platform::lang::Error("The TextField.nativeFilters property cannot be used on Bitmap fonts.");
    markDirty();
    mNativeFilters = value;
}

void TextField::setWidth(double value) {
    // The box changes; the field is never scaled.
    markDirty();
    // In a direction with auto-size, the next redraw overwrites this with the size of the text.
    mHitArea.width = value;
}

void TextField::setHeight(double value) {
    markDirty();
    mHitArea.height = value;
}

Rectangle TextField::textBounds() {
    redraw();
    // Composed text without auto-size leaves its bounds unset, so they are measured here on demand
    // and kept until the next redraw. Rendered text already has them from renderText.
    if (!mTextBounds) mTextBounds = mQuadBatch ? mQuadBatch->getBounds(mQuadBatch.get()) : Rectangle();
    return *mTextBounds;
}

void TextField::redraw() {
    if (!mRequiresRedraw) return;
    if (mIsRenderedText)
        createRenderedContents();
    else
        createComposedContents();
    // Comes after the contents, because drawing can change mHitArea, which the border follows.
    updateBorder();
}

// Const queries need current contents too. The cast requires that the field itself was not created
// const.
void TextField::redrawIfDirty() const {
    const_cast<TextField*>(this)->redraw();
}

void TextField::onFlatten() {
    redraw();
}

Rectangle& TextField::getBounds(const DisplayObject* targetSpace, Rectangle& resultRect) const {
    // Comes first, because an auto-sized field gets its real size only by drawing.
    redrawIfDirty();
    getTransformationMatrix(targetSpace, helperMatrix());
    return utils::RectangleUtil::getBounds(mHitArea, helperMatrix(), resultRect);
}

display::DisplayObject* TextField::hitTest(const Point& localPoint, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) return nullptr;
    // The whole box counts, gaps between letters included, and the target is the field itself
    // rather than one of its children.
    return mHitArea.containsPoint(localPoint) ? this : nullptr;
}

void TextField::render(core::RenderSupport& support, double parentAlpha) {
    redraw();
    DisplayObjectContainer::render(support, parentAlpha);
}

// Empty step that renderText calls between setup and measuring, so formatting done here counts for
// auto-scaling and for the text bounds.
void TextField::formatText(platform::text::TextField&, const platform::text::TextFormat&) {}

TextField::LayoutArea TextField::layoutArea(double scale) const {
    LayoutArea area{mHitArea.width * scale,
                    mHitArea.height * scale,
                    mHAlign,
                    mVAlign,
                    TextFieldAutoSize::isHorizontal(mAutoSize),
                    TextFieldAutoSize::isVertical(mAutoSize)};
    // Auto-size overrides the requested alignment: centring in a box of this size would put the
    // text about a billion units away.
    if (area.autoWidth) {
        area.width = LARGEST_INT;
        area.hAlign = utils::HAlign::LEFT;
    }
    if (area.autoHeight) {
        area.height = LARGEST_INT;
        area.vAlign = utils::VAlign::TOP;
    }
    return area;
}

void TextField::createComposedContents() {
    if (mImage) {
        // NOTE: the image may hold the last reference to itself here.
        auto image = std::move(mImage);
        image->removeFromParent(true);
        image->texture()->dispose();
    }
    if (!mQuadBatch) {
        mQuadBatch = std::make_shared<display::QuadBatch>();
        mQuadBatch->setTouchable(false);
        addChild(mQuadBatch);
    } else {
        // fillQuadBatch appends, so the old glyphs must go first. It also means that nothing is
        // shown when the font is missing.
        mQuadBatch->reset();
    }

    BitmapFontPtr font = getBitmapFont(mFontName);
    if (!font) {
        // The field shows nothing and stays dirty, so it draws again as soon
        // as a font is registered under its name; one report is enough.
        if (!mMissingFontTraced) platform::trace("[SceneDriver] Bitmap font not registered: " + mFontName);
        mMissingFontTraced = true;
        mTextBounds.reset();
        return;
    }
    mMissingFontTraced = false;

    // Bitmap fonts are laid out in points, hence a scale of 1; renderText works in pixels.
    auto [width, height, hAlign, vAlign, autoWidth, autoHeight] = layoutArea(1);
    // Throws when there are more than 8192 visible glyphs; the batch is then empty and the field
    // still dirty.
    font->fillQuadBatch(*mQuadBatch, width, height, mText, mFontSize, mColor, hAlign, vAlign, mAutoScale,
                        mKerning);
    mQuadBatch->setBatchable(mBatchable);

    if (autoWidth || autoHeight) {
        mTextBounds = mQuadBatch->getBounds(mQuadBatch.get());
        // The box reaches from its own left edge to the right edge of the text: text at x = 3 with
        // a width of 50 gives 53.
        if (autoWidth) mHitArea.width = mTextBounds->x + mTextBounds->width;
        if (autoHeight) mHitArea.height = mTextBounds->y + mTextBounds->height;
    } else {
        mTextBounds.reset();
    }
    mRequiresRedraw = false;
}

void TextField::createRenderedContents() {
    if (mQuadBatch) {
        auto quadBatch = std::move(mQuadBatch);
        quadBatch->removeFromParent(true);
    }
    if (!mTextBounds) mTextBounds = Rectangle();

    const double scale = core::CurrentDriver::contentScaleFactor();
    auto bitmapData = renderText(scale, *mTextBounds);
    const std::string format = defaultTextureFormat();

    // The bitmap has whole pixels, so the box is taken back from it: 50.3 points at scale 2 are
    // 100.6 pixels, drawn as 100, and the box becomes 50 wide.
    mHitArea.width = bitmapData->width() / scale;
    mHitArea.height = bitmapData->height() / scale;

    auto texture = textures::Texture::fromBitmapData(bitmapData, false, false, scale, format);
    // After a lost context the text is drawn again into the restored texture.
    std::weak_ptr<TextField> self = std::static_pointer_cast<TextField>(shared_from_this());
    textures::ConcreteTexture* root = texture->root();
    // The callback holds the field weakly. A strong reference would close a circle from field to
    // image to texture and back, and the field would never be freed. Getting that reference
    // requires that a shared_ptr already owns the field.
    root->setOnRestore([self, root, scale] {
        auto field = self.lock();
        if (!field) return;
        if (!field->mTextBounds) field->mTextBounds = Rectangle();
        // Uses the scale that the texture was made with, even if the current content scale
        // differs.
        auto redrawn = field->renderText(scale, *field->mTextBounds);
        root->uploadBitmapData(*redrawn);
        redrawn->dispose();
    });
    bitmapData->dispose();

    if (!mImage) {
        mImage = std::make_shared<display::Image>(texture);
        mImage->setTouchable(false);
        addChild(mImage);
    } else {
        // Each redraw makes a new texture, so the old one is freed before the image lets go of it.
        mImage->texture()->dispose();
        mImage->setTexture(texture);
        mImage->readjustSize();
    }
    mRequiresRedraw = false;
}

// Sets up the shared native field, measures the text, draws it into a new bitmap and writes the
// text's place, in points, to resultTextBounds. Sizes in between are in pixels, that is, points
// times scale. The caller disposes the bitmap.
std::shared_ptr<platform::display::BitmapData> TextField::renderText(double scale,
                                                                     Rectangle& resultTextBounds) {
    auto [width, height, hAlign, vAlign, autoWidth, autoHeight] = layoutArea(scale);

    platform::text::TextFormat textFormat(mFontName, mFontSize * scale, mColor, mBold, mItalic, mUnderline,
                                          std::nullopt, std::nullopt, std::string(hAlign));
    textFormat.kerning = mKerning;

    platform::text::TextField& field = nativeTextField();
    // The native field is shared by all text fields, so its settings are given again on each call.
    field.setDefaultTextFormat(textFormat);
    field.setWidth(width);
    field.setHeight(height);
    field.setAntiAliasType("advanced");
    field.setSelectable(false);
    field.setMultiline(true);
    field.setWordWrap(true);
    field.setText(mText);
    field.setEmbedFonts(true);
    field.setFilters(mNativeFilters);
    // Without an embedded font of that name nothing is measured: fall back to device fonts.
    if (field.textWidth() == 0 || field.textHeight() == 0) field.setEmbedFonts(false);

    formatText(field, textFormat);
    // Must run before the measuring below, which needs the final text size.
    if (mAutoScale) autoScaleNativeText(field);

    const double textWidth = field.textWidth(), textHeight = field.textHeight();
    if (autoWidth) {
        // Adds room around the text and rounds up: a text width of 40.2 gives ceil(45.2) = 46.
        width = std::ceil(textWidth + 5);
        field.setWidth(width);
    }
    if (autoHeight) {
        height = std::ceil(textHeight + 4);
        field.setHeight(height);
    }
    // A box of width or height 0 still gets a bitmap one pixel wide or high.
    width = std::max(width, 1.0);
    height = std::max(height, 1.0);

    // The 2 is the native field's gutter.
    double textOffsetX = 0, textOffsetY = 0;
    if (hAlign == utils::HAlign::LEFT)
        textOffsetX = 2;
    else if (hAlign == utils::HAlign::CENTER)
        textOffsetX = (width - textWidth) / 2;
    else if (hAlign == utils::HAlign::RIGHT)
        textOffsetX = width - textWidth - 2;
    if (vAlign == utils::VAlign::TOP)
        textOffsetY = 2;
    else if (vAlign == utils::VAlign::CENTER)
        textOffsetY = (height - textHeight) / 2;
    else if (vAlign == utils::VAlign::BOTTOM)
        textOffsetY = height - textHeight - 2;

    const Point filterOffset = calculateFilterOffset(field, hAlign, vAlign);
    auto bitmapData = std::make_shared<platform::display::BitmapData>(int(width), int(height), true, 0x0);
    // Horizontal placement is the native field's own alignment.
    const Matrix drawMatrix(1, 0, 0, 1, filterOffset.x, std::trunc(textOffsetY) + filterOffset.y - 2);
    // The native field already puts its text 2 pixels below its top, so the matrix leaves that
    // much out: in a height of 40, centred text 20 high has an offset of 10 and is moved by 8.
    bitmapData->drawWithQuality(field, &drawMatrix, nullptr, {}, nullptr, false,
                                platform::display::StageQuality::MEDIUM);
    field.setText("");

    resultTextBounds =
        Rectangle((textOffsetX + filterOffset.x) / scale, (textOffsetY + filterOffset.y) / scale,
                  textWidth / scale, textHeight / scale);
    return bitmapData;
}

// Lowers the font size until the text fits the field. The first round sets the default size
// itself, and shrinking starts with the second: from 10 the rounds set 10, 9, 8, 7, 6 and 5, then
// stop even if the text is still too large.
void TextField::autoScaleNativeText(platform::text::TextField& textField) {
    double size = textField.defaultTextFormat()->size.value_or(12);
    // Leaves out the gutter of 2 pixels on both sides: a field 100 wide has room for 96.
    const double maxWidth = std::trunc(textField.width() - 4);
    const double maxHeight = std::trunc(textField.height() - 4);
    while (textField.textWidth() > maxWidth || textField.textHeight() > maxHeight) {
        if (size <= 4) break;
        auto format = textField.defaultTextFormat();
        format->size = size;
        textField.setTextFormat(*format, -1, -1);
        size -= 1;
    }
}

// Estimates how far the text must move to make room for its filters. The area of each filter,
// relative to the text, is joined into one rectangle, whose overhang gives the move. Centred text
// is not moved.
Point TextField::calculateFilterOffset(platform::text::TextField& textField, std::string_view hAlign,
                                       std::string_view vAlign) const {
    Point result;
    const auto filters = textField.filters();
    if (filters.empty()) return result;

    const double textWidth = textField.textWidth(), textHeight = textField.textHeight();
    Rectangle bounds;
    for (const auto& filter : filters) {
        // Properties are looked up by name, so filters of different classes go through the same
        // code; a property that a filter lacks counts as 0.
        auto property = [&](std::string_view name) {
            const auto* found = filter->classInfo().findProperty(name);
            return found ? found->get(*filter).toNumber() : 0.0;
        };
        const double blurX = property("blurX"), blurY = property("blurY");
        const double angle = property("angle") / 180 * std::numbers::pi, distance = property("distance");
        const double marginX = blurX * 1.33, marginY = blurY * 1.33;
        // A blurX of 10 without distance gives a margin of 13.3, so the area starts 6.65 left of
        // the text. If it is the only filter, left-aligned text moves right by 6.65.
        const Rectangle filterRect(std::cos(angle) * distance - marginX / 2,
                                   std::sin(angle) * distance - marginY / 2, textWidth + marginX,
                                   textHeight + marginY);
        if (filterRect.width <= 0 || filterRect.height <= 0) continue;
        // bounds starts empty, so the first area is taken as it is and later ones are joined to
        // it.
        bounds = bounds.width <= 0 || bounds.height <= 0 ? filterRect : bounds.unionWith(filterRect);
    }
    if (hAlign == utils::HAlign::LEFT && bounds.x < 0)
        result.x = -bounds.x;
    else if (hAlign == utils::HAlign::RIGHT && bounds.x > 0)
        result.x = -(bounds.right() - textWidth);
    if (vAlign == utils::VAlign::TOP && bounds.y < 0)
        result.y = -bounds.y;
    else if (vAlign == utils::VAlign::BOTTOM && bounds.y > 0)
        result.y = -(bounds.bottom() - textHeight);
    return result;
}

void TextField::setBorder(bool value) {
    if (value && !mBorder) {
        mBorder = std::make_shared<display::Sprite>();
        addChild(mBorder);
        // updateBorder finds the four lines by their child index: top, right, bottom, left.
        for (int i = 0; i < 4; ++i)
            mBorder->addChild(std::make_shared<display::Quad>(1.0, 1.0));
        // Needed at once, because setting the border does not mark the field dirty.
        updateBorder();
    } else if (!value && mBorder) {
        auto border = std::move(mBorder);
        border->removeFromParent(true);
    }
}

void TextField::updateBorder() {
    if (!mBorder) return;
    const double width = mHitArea.width, height = mHitArea.height;
    auto line = [&](int index) { return static_cast<display::Quad*>(mBorder->getChildAt(index).get()); };
    display::Quad* top = line(0);
    display::Quad* right = line(1);
    display::Quad* bottom = line(2);
    display::Quad* left = line(3);
    top->setWidth(width);
    top->setHeight(1);
    bottom->setWidth(width);
    bottom->setHeight(1);
    left->setWidth(1);
    left->setHeight(height);
    right->setWidth(1);
    right->setHeight(height);
    // The lines lie inside the box: at a width of 100 the right one covers 99 to 100.
    right->setX(width - 1);
    bottom->setY(height - 1);
    for (display::Quad* quad : {top, right, bottom, left})
        quad->setColor(mColor);
}

// Made on first use and kept until the process ends. Fields draw with it in turn, so nothing left
// in it may be relied on between calls.
platform::text::TextField& TextField::nativeTextField() {
    static std::shared_ptr<platform::text::TextField> sNativeTextField = platform::text::TextField::make();
    return *sNativeTextField;
}

} // namespace scene::text
