#pragma once

#include "platform/events/Forward.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/Value.h"
#include "platform/text/Forward.h"
#include "scene/core/Forward.h"
#include "scene/display/Forward.h"
#include "scene/events/Forward.h"
#include "ui/controls/text/EditorSupport.h"
#include "ui/core/IMultilineTextEditor.h"
#include "ui/core/UIControl.h"
#include "ui/text/StageTextField.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui::controls::text {

// The library's default editor: edits a text in a native text view, an
// operating-system text control drawn above the GPU scene and placed by a view
// port in native stage pixels. Where the runtime offers no native text view
// class, the text-field emulation of one (`ui::text::StageTextField`) is used.
//
// While the view has keyboard focus it is shown over the editor and follows it
// every frame; otherwise it is hidden and a snapshot image of it shows in the
// scene. A second, invisible platform text field on the native stage measures the
// text and gives the baseline.
//
// The view accepts focus and selection only once it has reported "complete";
// until then both wait for a later validation.
class StageTextTextEditor : public core::UIControl, public core::IMultilineTextEditor {
  public:
    static constexpr std::string_view INVALIDATION_FLAG_POSITION = "position";

    StageTextTextEditor();
    ~StageTextTextEditor() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Whether an operating-system name is one of the desktops ("Windows ",
    // "Mac OS ", "Linux " and more), where the view is a text field with a gutter.
    static bool isTextFieldOs(const std::string& os);

    // Null is stored as "".
    std::string text() const override { return _text; }
    void setText(const std::string& value) override;
    int32_t selectionBeginIndex() const override;
    int32_t selectionEndIndex() const override;
    // The first line's ascent on the measuring field; 0 before initialisation.
    double baseline() const override;
    const std::string& autoCapitalize() const { return _autoCapitalize; }
    void setAutoCapitalize(const std::string& value);
    bool autoCorrect() const { return _autoCorrect; }
    void setAutoCorrect(bool value);
    uint32_t color() const { return _color; }
    void setColor(uint32_t value);
    uint32_t disabledColor() const { return _disabledColor; }
    void setDisabledColor(uint32_t value);
    bool displayAsPassword() const override { return _displayAsPassword; }
    void setDisplayAsPassword(bool value) override;
    bool isEditable() const override { return _isEditable; }
    void setIsEditable(bool value) override;
    bool setTouchFocusOnEndedPhase() const override { return true; }
    // Null: the system's default font.
    const std::optional<std::string>& fontFamily() const { return _fontFamily; }
    void setFontFamily(const std::optional<std::string>& value);
    const std::string& fontPosture() const { return _fontPosture; }
    void setFontPosture(const std::string& value);
    // In points of the scene; the view gets it in its own pixels.
    int32_t fontSize() const { return _fontSize; }
    void setFontSize(int32_t value);
    const std::string& fontWeight() const { return _fontWeight; }
    void setFontWeight(const std::string& value);
    const std::string& locale() const { return _locale; }
    void setLocale(const std::string& value);
    int32_t maxChars() const override { return _maxChars; }
    void setMaxChars(int32_t value) override;
    // A change makes a new view at the next validation.
    bool multiline() const override { return _multiline; }
    void setMultiline(bool value) override;
    // Null accepts every character.
    std::optional<std::string> restrict() const override { return _restrict; }
    void setRestrict(const std::optional<std::string>& value) override;
    const std::string& returnKeyLabel() const { return _returnKeyLabel; }
    void setReturnKeyLabel(const std::string& value);
    const std::string& softKeyboardType() const { return _softKeyboardType; }
    void setSoftKeyboardType(const std::string& value);
    const std::string& textAlign() const { return _textAlign; }
    void setTextAlign(const std::string& value);

    // Moving the editor raises "position", so that its next layout moves the view.
    void setX(double value) override;
    void setY(double value) override;

    // `position` (editor coordinates) places the caret; null drops a pending
    // selection. Before the view is complete, only the wish is kept.
    void setFocus(const platform::geom::Point* position = nullptr) override;
    void clearFocus() override;
    void selectRange(int32_t beginIndex, int32_t endIndex) override;
    using core::ITextEditor::measureText;
    platform::geom::Point& measureText(platform::geom::Point& result) override;

    void render(scene::core::RenderSupport& support, double parentAlpha) override;
    void dispose() override;

    // For tests and subclasses.
    const ui::text::StageTextFieldPtr& stageText() const { return _stageText; }
    const std::shared_ptr<scene::display::Image>& textSnapshot() const { return _textSnapshot; }
    const std::shared_ptr<platform::text::TextField>& measureTextField() const { return _measureTextField; }
    bool stageTextHasFocus() const { return _stageTextHasFocus; }
    bool stageTextIsComplete() const { return _stageTextIsComplete; }
    // The restore callback of the snapshot's texture: draws the snapshot again.
    virtual void texture_onRestore();

  protected:
    void initialize() override;
    void draw() override;
    virtual void commit();
    virtual platform::geom::Point& measure(platform::geom::Point& result);
    virtual void layout(bool sizeInvalid);
    virtual bool autoSizeIfNeeded();
    virtual void refreshMeasureProperties();
    virtual void refreshStageTextProperties();
    virtual void doPendingActions();
    virtual void refreshSnapshot();
    virtual void refreshViewPort();
    virtual void disposeStageText();
    virtual void createStageText();
    // The emulation of the native view, made with its options.
    virtual ui::text::StageTextFieldPtr makeStageTextField(const platform::lang::Value& initOptions);

    void textEditor_removedFromStageHandler(const scene::events::EventPtr& event);
    void stageText_changeHandler(const platform::events::EventPtr& event);
    void stageText_completeHandler(const platform::events::EventPtr& event);
    void stageText_focusInHandler(const platform::events::EventPtr& event);
    void stageText_focusOutHandler(const platform::events::EventPtr& event);
    void stageText_keyDownHandler(const platform::events::EventPtr& event);
    void stageText_keyUpHandler(const platform::events::EventPtr& event);
    void stageText_softKeyboardActivateHandler(const platform::events::EventPtr& event);
    void stageText_softKeyboardDeactivateHandler(const platform::events::EventPtr& event);

    // The native view: the platform's, or its text-field emulation.
    ui::text::StageTextFieldPtr _stageText;
    std::shared_ptr<scene::display::Image> _textSnapshot;
    bool _needsNewTexture = false;
    bool _ignoreStageTextChanges = false;
    std::string _text;
    std::shared_ptr<platform::text::TextField> _measureTextField;
    bool _stageTextIsTextField = false;
    bool _stageTextHasFocus = false;
    bool _isWaitingToSetFocus = false;
    editor_support::PendingSelection _pendingSelection;
    bool _stageTextIsComplete = false;
    std::string _autoCapitalize = "none";
    bool _autoCorrect = false;
    uint32_t _color = 0x000000;
    uint32_t _disabledColor = 0x999999;
    bool _displayAsPassword = false;
    bool _isEditable = true;
    std::optional<std::string> _fontFamily;
    std::string _fontPosture = "normal";
    int32_t _fontSize = 12;
    std::string _fontWeight = "normal";
    std::string _locale = "en";
    int32_t _maxChars = 0;
    bool _multiline = false;
    std::optional<std::string> _restrict;
    std::string _returnKeyLabel = "default";
    std::string _softKeyboardType = "default";
    std::string _textAlign = "start";

  private:
    // The caret index for a touch at (x, y) of the measuring field.
    int32_t caretIndexAt(double x, double y) const;
    // Where the view goes on the native stage; the stage point of the editor's
    // (-offset, -offset) is left in the shared helper point.
    void placeViewPortOrigin(platform::geom::Rectangle& viewPort) const;
    void forEachStageTextListener(bool add);

    // The multiline setting the view was made with, fixed for its life.
    bool mStageTextMultiline = false;
    // View-port pixels per pixel of the snapshot's texture: the native scale
    // factor, or 1 once the view refused a bitmap of full resolution.
    double mSnapshotPixelScale = 1;
    // The view port being built; reused so that a frame allocates nothing.
    platform::geom::Rectangle mViewPort;
    platform::lang::FunctionPtr mChangeHandler;
    platform::lang::FunctionPtr mKeyDownHandler;
    platform::lang::FunctionPtr mKeyUpHandler;
    platform::lang::FunctionPtr mFocusInHandler;
    platform::lang::FunctionPtr mFocusOutHandler;
    platform::lang::FunctionPtr mSoftKeyboardActivateHandler;
    platform::lang::FunctionPtr mSoftKeyboardDeactivateHandler;
    platform::lang::FunctionPtr mCompleteHandler;
};

} // namespace ui::controls::text
