/*
 * Declares a text control that owns its string and settings and keeps two replaceable children, an
 * editor and a prompt renderer. Both children are null until the first validation, so code that
 * reaches for them must allow for that, and the pending fields give early focus and selection
 * requests a place to wait. Drawing is split into virtual create, refresh and layout steps, so a
 * subclass can replace one step and keep the rest. State sits in protected members, while the
 * pointers to the children and the bound handlers stay private.
 */
#pragma once

#include "platform/geom/Point.h"
#include "platform/lang/Function.h"
#include "platform/lang/Value.h"
#include "scene/display/Forward.h"
#include "scene/events/Forward.h"
#include "ui/core/IFocusDisplayObject.h"
#include "ui/core/ITextBaselineControl.h"
#include "ui/core/ITextEditor.h"
#include "ui/core/ITextRenderer.h"
#include "ui/core/Padded.h"
#include "ui/core/PropertyProxy.h"
#include "ui/core/UIControl.h"
#include "ui/skins/StateValueSelector.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui::controls {

// The single-line text entry of every form. The text lives here; editing is
// handed to an editor made by a factory, and a prompt renderer shows a hint while
// the text is empty. A background skin and an icon are picked per state. Touches
// on the control become keyboard focus for the editor.
class TextInput : public core::UIControl,
                  public core::IFocusDisplayObject,
                  public core::ITextBaselineControl,
                  public core::Padded<TextInput> {
  public:
    // A flag of its own lets a new prompt factory be told apart from a plain style change, which
    // needs no new renderer.
    static constexpr std::string_view INVALIDATION_FLAG_PROMPT_FACTORY = "promptFactory";
    // These three names fill _stateNames, and a new control starts in "enabled". The views point
    // at string literals, so they stay valid for the whole run.
    static constexpr std::string_view STATE_ENABLED = "enabled";
    static constexpr std::string_view STATE_DISABLED = "disabled";
    static constexpr std::string_view STATE_FOCUSED = "focused";
    static constexpr std::string_view ALTERNATE_NAME_SEARCH_TEXT_INPUT = "ui-search-text-input";
    // A new control starts with "middle". The setter takes a view but the field is a std::string,
    // so the caller's buffer need not outlive the call.
    static constexpr std::string_view VERTICAL_ALIGN_TOP = "top";
    static constexpr std::string_view VERTICAL_ALIGN_MIDDLE = "middle";
    static constexpr std::string_view VERTICAL_ALIGN_BOTTOM = "bottom";
    static constexpr std::string_view VERTICAL_ALIGN_JUSTIFY = "justify";
    // One pointer shared by the whole class. It is null until somebody assigns it.
    static inline std::shared_ptr<skins::IStyleProvider> globalStyleProvider;

    TextInput();
    ~TextInput() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // All three flags must hold. An enabled input with isEditable off therefore reports false,
    // even when its own focus flag is on.
    bool isFocusEnabled() const { return _isEditable && _isEnabled && _isFocusEnabled; }
    bool hasFocus() const;
    void setIsEnabled(bool value) override;
    void setVisible(bool value) override;
    double baseline() const override;

    const std::vector<std::string>& stateNames() const { return _stateNames; }
    const std::string& currentState() const { return _currentState; }
    // ArgumentError for a name that is not one of stateNames.
    virtual void setCurrentState(std::string_view value);

    // A reference to the live field: a caller that wants the old text after a change must copy it
    // first.
    const std::string& text() const { return _text; }
    // Null (nullopt) is stored as "".
    virtual void setText(const std::optional<std::string>& value);
    // Null is kept apart from "": an empty prompt still gets a renderer.
    const std::optional<std::string>& prompt() const { return _prompt; }
    void setPrompt(const std::optional<std::string>& value);
    const std::optional<std::string>& typicalText() const { return _typicalText; }
    void setTypicalText(const std::optional<std::string>& value);
    int32_t maxChars() const { return _maxChars; }
    void setMaxChars(int32_t value);
    // A keyword in C but not in standard C++, so it is a legal method name here. Null and "" are
    // different values, as the optional keeps them apart.
    const std::optional<std::string>& restrict() const { return _restrict; }
    void setRestrict(const std::optional<std::string>& value);
    bool displayAsPassword() const { return _displayAsPassword; }
    void setDisplayAsPassword(bool value);
    bool isEditable() const { return _isEditable; }
    void setIsEditable(bool value);

    const platform::lang::FunctionPtr& textEditorFactory() const { return _textEditorFactory; }
    void setTextEditorFactory(platform::lang::FunctionPtr value);
    const platform::lang::FunctionPtr& promptFactory() const { return _promptFactory; }
    void setPromptFactory(platform::lang::FunctionPtr value);
    // Made, empty, at the first read.
    const core::PropertyProxyPtr& textEditorProperties();
    // Null becomes an empty bag; a plain object a bag holding a copy.
    void setTextEditorProperties(const platform::lang::Value& value);
    // Not const, unlike promptFactory(), so it cannot be called through a const TextInput.
    const core::PropertyProxyPtr& promptProperties();
    void setPromptProperties(const platform::lang::Value& value);

    // Skins and icons: values per state (display objects), or a function
    // (control, state, old) that chooses. Neither is ever disposed here.
    skins::StateValueSelector& skinSelector() { return _skinSelector; }
    // The default skin has no field of its own; it is the selector's defaultValue. A value written
    // through skinSelector() therefore shows here too, but such a write goes past
    // setBackgroundSkin and whatever that setter does besides storing.
    const platform::lang::Value& backgroundSkin() const { return _skinSelector.defaultValue; }
    void setBackgroundSkin(const platform::lang::Value& value);
    void setBackgroundSkinForState(std::string_view state, const platform::lang::Value& value);
    const platform::lang::FunctionPtr& stateToSkinFunction() const { return _stateToSkinFunction; }
    void setStateToSkinFunction(platform::lang::FunctionPtr value);
    skins::StateValueSelector& iconSelector() { return _iconSelector; }
    // Read from the icon selector in the same way as backgroundSkin from the skin selector.
    const platform::lang::Value& defaultIcon() const { return _iconSelector.defaultValue; }
    void setDefaultIcon(const platform::lang::Value& value);
    void setIconForState(std::string_view state, const platform::lang::Value& value);
    const platform::lang::FunctionPtr& stateToIconFunction() const { return _stateToIconFunction; }
    void setStateToIconFunction(platform::lang::FunctionPtr value);

    double gap() const { return _gap; }
    void setGap(double value);
    void setPaddingTop(double value);
    void setPaddingRight(double value);
    void setPaddingBottom(double value);
    void setPaddingLeft(double value);
    const std::string& verticalAlign() const { return _verticalAlign; }
    void setVerticalAlign(std::string_view value);

    int32_t selectionBeginIndex() const;
    int32_t selectionEndIndex() const;

    void setFocus();
    void clearFocus();
    // RangeError for a negative begin or an end past the text.
    void selectRange(int32_t beginIndex, int32_t endIndex = -1);
    void showFocus() override;
    // The result is a plain pointer and gives the caller no ownership.
    scene::display::DisplayObject* hitTest(const platform::geom::Point& localPoint,
                                           bool forTouch = false) override;

    // Null until the first validation.
    const std::shared_ptr<core::ITextEditor>& textEditor() const { return mTextEditor; }
    const std::shared_ptr<core::ITextRenderer>& promptTextRenderer() const { return mPrompt; }
    const scene::display::DisplayObjectPtr& currentBackground() const { return _currentBackground; }
    const scene::display::DisplayObjectPtr& currentIcon() const { return _currentIcon; }
    // NaN until a skin has been measured, so test it with std::isnan before doing sums with it.
    double originalSkinWidth() const { return _originalSkinWidth; }
    double originalSkinHeight() const { return _originalSkinHeight; }

  protected:
    // Returns the class-wide pointer as it stands, null included; there is no fallback to another
    // class's provider.
    std::shared_ptr<skins::IStyleProvider> defaultStyleProvider() const override {
        return globalStyleProvider;
    }
    void draw() override;
    virtual bool autoSizeIfNeeded();
    virtual void layoutChildren();
    virtual void createTextEditor();
    virtual void createPrompt();
    virtual void refreshTextEditorProperties();
    virtual void refreshPromptProperties();
    virtual void refreshBackgroundSkin();
    virtual void refreshIcon();
    virtual void doPendingActions();
    void focusInHandler(const scene::events::EventPtr& event) override;
    void focusOutHandler(const scene::events::EventPtr& event) override;
    // The changed bag is passed in, so one handler can serve the editor's bag and the prompt's bag
    // alike.
    void childProperties_onChange(const core::PropertyProxyPtr& proxy, const std::string& name);
    void textInput_touchHandler(const scene::events::EventPtr& event);
    void textInput_removedFromStageHandler(const scene::events::EventPtr& event);
    void textEditor_changeHandler(const scene::events::EventPtr& event);
    void textEditor_enterHandler(const scene::events::EventPtr& event);
    void textEditor_focusInHandler(const scene::events::EventPtr& event);
    void textEditor_focusOutHandler(const scene::events::EventPtr& event);
    void setFocusOnTextEditorWithTouch(const scene::events::Touch& touch);

    // Shared pointers, so the skin and icon on show stay alive here even if their selector lets go
    // of them.
    scene::display::DisplayObjectPtr _currentBackground;
    scene::display::DisplayObjectPtr _currentIcon;
    bool _textEditorHasFocus = false;
    bool _ignoreTextChanges = false;
    // -1 means no touch is being followed; 0 cannot serve for that because it may be a real touch
    // id.
    int32_t _touchPointID = -1;
    // The names setCurrentState accepts. A subclass with a further state has to add its name here
    // before switching to it, or it gets the ArgumentError.
    std::vector<std::string> _stateNames{std::string(STATE_ENABLED), std::string(STATE_DISABLED),
                                         std::string(STATE_FOCUSED)};
    std::string _currentState{STATE_ENABLED};
    std::string _text;
    std::optional<std::string> _prompt;
    std::optional<std::string> _typicalText;
    int32_t _maxChars = 0;
    std::optional<std::string> _restrict;
    bool _displayAsPassword = false;
    bool _isEditable = true;
    platform::lang::FunctionPtr _textEditorFactory;
    platform::lang::FunctionPtr _promptFactory;
    // Both bags start null and come into being on demand, so code inside the class must check them
    // or go through the getters.
    core::PropertyProxyPtr _promptProperties;
    core::PropertyProxyPtr _textEditorProperties;
    // NaN rather than 0, because 0 is a size a skin can really have. NaN is unequal even to
    // itself, so a check with == would not find it.
    double _originalSkinWidth = std::numeric_limits<double>::quiet_NaN();
    double _originalSkinHeight = std::numeric_limits<double>::quiet_NaN();
    skins::StateValueSelector _skinSelector;
    platform::lang::FunctionPtr _stateToSkinFunction;
    skins::StateValueSelector _iconSelector;
    platform::lang::FunctionPtr _stateToIconFunction;
    double _gap = 0;
    std::string _verticalAlign{VERTICAL_ALIGN_MIDDLE};
    bool _isWaitingToSetFocus = false;
    // -1 cannot be a real index, as selectRange refuses a negative begin, so it can stand for "no
    // selection waiting".
    int32_t _pendingSelectionBeginIndex = -1;
    int32_t _pendingSelectionEndIndex = -1;
    // Empty while there is no earlier cursor to give back, which a plain string could not tell
    // from a cursor named "".
    std::optional<std::string> _oldMouseCursor;

  private:
    bool editorIsMultiline() const;
    // Takes the slot by reference, so the same steps can serve both property bags.
    void replaceProxy(core::PropertyProxyPtr& slot, const platform::lang::Value& value);
    void restoreMouseCursor();
    // Shared by skins and icons, which differ just in the function, the selector and the current
    // object passed in. The old object is handed on so that a choosing function may reuse it.
    scene::display::DisplayObjectPtr chooseValue(const platform::lang::FunctionPtr& function,
                                                 skins::StateValueSelector& selector,
                                                 const scene::display::DisplayObjectPtr& old);

    // The editor and prompt as their contracts and as the controls they are;
    // each pair both null or both set.
    std::shared_ptr<core::ITextEditor> mTextEditor;
    // Shares ownership of one object with mTextEditor. Clear both together: the one left behind
    // would keep the old editor alive.
    std::shared_ptr<core::UIControl> mTextEditorControl;
    std::shared_ptr<core::ITextRenderer> mPrompt;
    std::shared_ptr<core::UIControl> mPromptControl;
    // The bound handlers are kept as members so that the very object used to add a listener is at
    // hand to remove it again.
    platform::lang::FunctionPtr mPropertiesChangeHandler;
    platform::lang::FunctionPtr mEditorChangeHandler;
    platform::lang::FunctionPtr mEditorEnterHandler;
    platform::lang::FunctionPtr mEditorFocusInHandler;
    platform::lang::FunctionPtr mEditorFocusOutHandler;
};

using TextInputPtr = std::shared_ptr<TextInput>;

} // namespace ui::controls
