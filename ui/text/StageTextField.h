#pragma once

#include "platform/display/Forward.h"
#include "platform/events/EventDispatcher.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/Value.h"
#include "platform/text/Forward.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui::text {

// The surface of a native text view (an operating-system text control placed by
// a view port in native stage pixels) built on a platform text field on the
// native stage, for runtimes that offer no native text view. The native-view
// editor drives it exactly as it would drive the native view: it sets the same
// properties, places it by its view port, gives it focus, draws it into a bitmap
// and listens to the same events.
//
// Members a text field cannot honour (auto-capitalisation, auto-correction,
// locale, return-key label, soft-keyboard type) are only stored. Every member
// that reaches the field raises IllegalOperationError once the object is
// disposed. The writing members are virtual: a view of the platform's own
// stands in for this one by overriding them.
class StageTextField : public platform::events::EventDispatcher {
  public:
    static constexpr const char* VIEW_PORT_ERROR = "The Rectangle value is not valid.";
    static constexpr const char* NULL_BITMAP_ERROR = "The bitmap is null.";
    static constexpr const char* BITMAP_SIZE_ERROR =
        "The bitmap's width or height is different from view port's width or height.";
    static constexpr const char* DISPOSED_ERROR = "A disposed StageTextField cannot be used.";

    // Only an own member "multiline" of `initOptions` is read: true makes a
    // multiline, word-wrapping field, fixed for the object's life.
    explicit StageTextField(const platform::lang::Value& initOptions = platform::lang::Value::null());
    ~StageTextField() override;

    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    const std::string& autoCapitalize() const { return _autoCapitalize; }
    virtual void setAutoCapitalize(const std::string& value) { _autoCapitalize = value; }
    bool autoCorrect() const { return _autoCorrect; }
    virtual void setAutoCorrect(bool value) { _autoCorrect = value; }
    uint32_t color() const;
    virtual void setColor(uint32_t value);
    bool displayAsPassword() const;
    virtual void setDisplayAsPassword(bool value);
    // True exactly when the field's type is "input".
    bool editable() const;
    virtual void setEditable(bool value);
    // Null: the system's default font.
    std::optional<std::string> fontFamily() const;
    virtual void setFontFamily(const std::optional<std::string>& value);
    // "italic" or "normal"; any other value is taken as "normal".
    std::string fontPosture() const;
    virtual void setFontPosture(const std::string& value);
    int32_t fontSize() const;
    virtual void setFontSize(int32_t value);
    // "bold" or "normal"; any other value is taken as "normal".
    std::string fontWeight() const;
    virtual void setFontWeight(const std::string& value);
    const std::string& locale() const { return _locale; }
    virtual void setLocale(const std::string& value) { _locale = value; }
    int32_t maxChars() const;
    virtual void setMaxChars(int32_t value);
    bool multiline() const;
    // Null: every character may be typed.
    std::optional<std::string> restrict() const;
    virtual void setRestrict(const std::optional<std::string>& value);
    const std::string& returnKeyLabel() const { return _returnKeyLabel; }
    virtual void setReturnKeyLabel(const std::string& value) { _returnKeyLabel = value; }
    int32_t selectionActiveIndex() const;
    int32_t selectionAnchorIndex() const;
    const std::string& softKeyboardType() const { return _softKeyboardType; }
    virtual void setSoftKeyboardType(const std::string& value) { _softKeyboardType = value; }
    // The native stage the field is shown on, or null.
    platform::display::Stage* stage() const;
    virtual void setStage(platform::display::Stage* value);
    std::string text() const;
    virtual void setText(const std::string& value);
    // The value last set ("start", "end", "left", "center", ...); the field gets
    // "left" for "start" and "right" for "end".
    const std::string& textAlign() const { return _textAlign; }
    virtual void setTextAlign(const std::string& value);
    // In native stage coordinates. The setter copies the rectangle: a caller may
    // reuse its own, and the field moves only when it assigns again. Null or a
    // negative size raise RangeError and change nothing.
    const platform::geom::Rectangle& viewPort() const { return _viewPort; }
    virtual void setViewPort(const platform::geom::Rectangle* value);
    bool visible() const;
    virtual void setVisible(bool value);

    // Gives the field the keyboard, when it is on a stage.
    virtual void assignFocus();
    // Selects from the anchor to the active end (which may come first).
    virtual void selectRange(int32_t anchorIndex, int32_t activeIndex);
    // Draws the field at its own size into a bitmap of exactly the view port's
    // size: Error for null, ArgumentError for another size.
    virtual void drawViewPortToBitmapData(const platform::display::BitmapDataPtr& bitmap);
    // Takes the field off the stage and releases it; may be called twice.
    virtual void dispose();

    // For tests and benchmarks: the field, null once disposed.
    const std::shared_ptr<platform::text::TextField>& textField() const { return _textField; }

  private:
    void initialize(const platform::lang::Value& initOptions);
    void dispatchCompleteIfPossible();
    void textField_eventHandler(const platform::events::EventPtr& event);
    platform::text::TextField& field() const;
    // Writes the format to the field for typed text and over the text there is.
    void applyFormat();

    std::shared_ptr<platform::text::TextField> _textField;
    platform::text::TextFormatPtr _textFormat;
    std::string _autoCapitalize = "none";
    bool _autoCorrect = false;
    std::string _locale = "en";
    std::string _returnKeyLabel = "default";
    std::string _softKeyboardType = "default";
    std::string _textAlign = "start";
    platform::geom::Rectangle _viewPort;
    platform::lang::FunctionPtr mEventHandler;
    platform::events::EventPtr mCompleteEvent;
};

using StageTextFieldPtr = std::shared_ptr<StageTextField>;

} // namespace ui::text
