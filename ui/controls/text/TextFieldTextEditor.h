#pragma once

#include "platform/events/Forward.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/text/Forward.h"
#include "scene/core/Forward.h"
#include "scene/display/Forward.h"
#include "scene/events/Forward.h"
#include "ui/controls/text/EditorSupport.h"
#include "ui/core/ITextEditor.h"
#include "ui/core/UIControl.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui::controls::text {

// Edits a text in a platform text field. The field cannot be part of the GPU
// scene, so it lives on the native stage above it: while it has keyboard focus
// it is shown and placed exactly over the editor every frame; otherwise it is
// hidden and the editor shows a snapshot of it as an image in the scene, so the
// text composes with the rest of the scene (clipping, layering, alpha).
//
// Without `useGutter` the platform field's 2-pixel gutter is kept outside the
// editor's area: the field is 4 pixels larger and starts 2 pixels up and left.
class TextFieldTextEditor : public core::UIControl, public core::ITextEditor {
  public:
    TextFieldTextEditor();
    ~TextFieldTextEditor() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Null is stored as "".
    std::string text() const override { return _text; }
    void setText(const std::string& value) override;
    double baseline() const override;
    const platform::text::TextFormatPtr& textFormat() const { return _textFormat; }
    void setTextFormat(platform::text::TextFormatPtr value);
    const platform::text::TextFormatPtr& disabledTextFormat() const { return _disabledTextFormat; }
    void setDisabledTextFormat(platform::text::TextFormatPtr value);
    bool embedFonts() const { return _embedFonts; }
    void setEmbedFonts(bool value);
    bool wordWrap() const { return _wordWrap; }
    void setWordWrap(bool value);
    bool multiline() const { return _multiline; }
    void setMultiline(bool value);
    bool isHTML() const { return _isHTML; }
    void setIsHTML(bool value);
    bool alwaysShowSelection() const { return _alwaysShowSelection; }
    void setAlwaysShowSelection(bool value);
    bool displayAsPassword() const override { return _displayAsPassword; }
    void setDisplayAsPassword(bool value) override;
    int32_t maxChars() const override { return _maxChars; }
    void setMaxChars(int32_t value) override;
    // Null accepts every character.
    std::optional<std::string> restrict() const override { return _restrict; }
    void setRestrict(const std::optional<std::string>& value) override;
    bool isEditable() const override { return _isEditable; }
    void setIsEditable(bool value) override;
    bool useGutter() const { return _useGutter; }
    void setUseGutter(bool value);
    bool setTouchFocusOnEndedPhase() const override { return false; }
    int32_t selectionBeginIndex() const override;
    int32_t selectionEndIndex() const override;

    // `position` is the touch point in the editor's coordinates where the caret
    // goes; null leaves the selection as it is.
    void setFocus(const platform::geom::Point* position = nullptr) override;
    void clearFocus() override;
    void selectRange(int32_t beginIndex, int32_t endIndex) override;
    using core::ITextEditor::measureText;
    platform::geom::Point& measureText(platform::geom::Point& result) override;

    void render(scene::core::RenderSupport& support, double parentAlpha) override;
    void dispose() override;

    // When the field loses focus it scrolls back to its start.
    bool resetScrollOnFocusOut = true;

    // For tests and subclasses.
    const std::shared_ptr<platform::text::TextField>& textField() const { return _textField; }
    const std::shared_ptr<scene::display::Image>& textSnapshot() const { return _textSnapshot; }
    bool textFieldHasFocus() const { return _textFieldHasFocus; }
    // The restore callback of the snapshot's texture: draws the snapshot again.
    virtual void texture_onRestore();

  protected:
    void initialize() override;
    void draw() override;
    virtual void commitStylesAndData(platform::text::TextField& field);
    virtual void commit();
    virtual bool autoSizeIfNeeded();
    virtual platform::geom::Point& measure(platform::geom::Point& result);
    virtual void layout(bool sizeInvalid);
    virtual void refreshTextFieldSize();
    virtual void refreshSnapshotParameters();
    virtual void transformTextField();
    virtual void positionSnapshot();
    virtual void checkIfNewSnapshotIsNeeded();
    virtual void doPendingActions();
    virtual void refreshSnapshot();

    void textEditor_addedToStageHandler(const scene::events::EventPtr& event);
    void textEditor_removedFromStageHandler(const scene::events::EventPtr& event);
    void textEditor_enterFrameHandler(const scene::events::EventPtr& event);
    void textField_changeHandler(const platform::events::EventPtr& event);
    void textField_focusInHandler(const platform::events::EventPtr& event);
    void textField_focusOutHandler(const platform::events::EventPtr& event);
    void textField_keyDownHandler(const platform::events::EventPtr& event);
    void textField_softKeyboardActivateHandler(const platform::events::EventPtr& event);
    void textField_softKeyboardDeactivateHandler(const platform::events::EventPtr& event);

    std::shared_ptr<platform::text::TextField> _textField;
    std::shared_ptr<scene::display::Image> _textSnapshot;
    std::shared_ptr<platform::text::TextField> _measureTextField;
    int32_t _snapshotWidth = 0;
    int32_t _snapshotHeight = 0;
    platform::geom::Rectangle _textFieldClipRect;
    double _textFieldOffsetX = 0;
    double _textFieldOffsetY = 0;
    bool _needsNewTexture = false;
    std::string _text;
    platform::text::TextFormatPtr _previousTextFormat;
    platform::text::TextFormatPtr _textFormat;
    platform::text::TextFormatPtr _disabledTextFormat;
    bool _embedFonts = false;
    bool _wordWrap = false;
    bool _multiline = false;
    bool _isHTML = false;
    bool _alwaysShowSelection = false;
    bool _displayAsPassword = false;
    int32_t _maxChars = 0;
    std::optional<std::string> _restrict;
    bool _isEditable = true;
    bool _useGutter = false;
    bool _textFieldHasFocus = false;
    bool _isWaitingToSetFocus = false;
    editor_support::PendingSelection _pendingSelection;

  private:
    // The caret index for a touch at (px, py) in the platform field's coordinates.
    int32_t caretIndexAt(double px, double py) const;
    void addFieldToNativeStage();
    void removeFieldFromNativeStage();

    bool mListeningForFrame = false;
    platform::lang::FunctionPtr mEnterFrameHandler;
};

} // namespace ui::controls::text
