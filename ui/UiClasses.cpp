/*
 * Enters the layer's classes in the shared class registry and installs the default factories for
 * text renderers and text editors. The scene layer is registered first, then this layer's classes
 * follow in groups. The factories are set partway through, after the text classes they create have
 * been entered. Each is installed only if its slot is empty, so a second call leaves both as they
 * are.
 */
#include "ui/UiClasses.h"
#include "scene/SceneClasses.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "ui/controls/Button.h"
#include "ui/controls/ButtonGroup.h"
#include "ui/controls/ButtonRow.h"
#include "ui/controls/Header.h"
#include "ui/controls/LayoutGroup.h"
#include "ui/controls/Panel.h"
#include "ui/controls/PanelScreen.h"
#include "ui/controls/Radio.h"
#include "ui/controls/ScreenNavigator.h"
#include "ui/controls/ScrollContainer.h"
#include "ui/controls/Scroller.h"
#include "ui/controls/SimpleScrollBar.h"
#include "ui/controls/TabBar.h"
#include "ui/controls/ToggleButton.h"
#include "ui/controls/ToggleSwitch.h"
#include "ui/controls/supportClasses/LayoutViewPort.h"
#include "ui/core/PropertyProxy.h"
#include "ui/core/ToggleGroup.h"
#include "ui/core/TokenList.h"
#include "ui/core/UIControl.h"
#include "ui/core/ValidationQueue.h"
#include "ui/data/ListCollection.h"
#include "ui/display/Scale9Image.h"
#include "ui/events/ExclusiveTouch.h"
// Text controls.
#include "ui/controls/Label.h"
#include "ui/controls/TextInput.h"
#include "ui/controls/text/BitmapFontTextRenderer.h"
#include "ui/controls/text/StageTextTextEditor.h"
#include "ui/controls/text/TextFieldTextEditor.h"
#include "ui/controls/text/TextFieldTextRenderer.h"
#include "ui/layout/AnchorLayoutData.h"
#include "ui/layout/HorizontalLayout.h"
#include "ui/layout/HorizontalLayoutData.h"
#include "ui/layout/LinearLayout.h"
#include "ui/layout/TiledRowsLayout.h"
#include "ui/layout/VerticalLayout.h"
#include "ui/layout/VerticalLayoutData.h"
#include "ui/text/BitmapFontTextFormat.h"
#include "ui/text/StageTextField.h"
#include "ui/textures/Scale9Textures.h"

namespace ui {

void registerUiClasses() {
    // The layers this one stands on first (its line of the layer table).
    scene::registerSceneClasses();

    auto& registry = platform::lang::ClassRegistry::instance();
    // Entries name their class as a template argument, so registering another class takes both its
    // header among the includes and a line of its own here.
    registry.enter<core::TokenList>();
    registry.enter<core::UIControl>();
    registry.enter<display::Scale9Image>();
    // Text controls; the bitmap-font renderer is every control's default.
    registry.enter<text::BitmapFontTextFormat>();
    registry.enter<controls::text::BitmapFontTextRenderer>();
    registry.enter<controls::text::TextFieldTextRenderer>();
    registry.enter<controls::text::TextFieldTextEditor>();
    registry.enter<text::StageTextField>();
    registry.enter<controls::text::StageTextTextEditor>();
    registry.enter<controls::Label>();
    registry.enter<controls::TextInput>();
    // The check lets a factory that was set before this call stand, so a program can choose its
    // own renderer by assigning one first.
    if (!core::UIControl::defaultTextRendererFactory)
        core::UIControl::defaultTextRendererFactory = platform::lang::Function::make(0, [](auto) {
            // The body runs when the factory is called, not during registration, and makes a new
            // renderer each time. The shared pointer handed to the Value keeps that renderer
            // alive.
            return platform::lang::Value(std::make_shared<controls::text::BitmapFontTextRenderer>());
        });
    // The native-view editor is every text input's default editor.
    if (!core::UIControl::defaultTextEditorFactory)
        core::UIControl::defaultTextEditorFactory = platform::lang::Function::make(0, [](auto) {
            // As with renderers, each call makes a separate editor, so two text inputs do not
            // share one through this factory.
            return platform::lang::Value(std::make_shared<controls::text::StageTextTextEditor>());
        });
    // Layouts, their data and the layout group.
    registry.enter<layout::AnchorLayoutData>();
    registry.enter<layout::HorizontalLayoutData>();
    registry.enter<layout::VerticalLayoutData>();
    registry.enter<layout::LinearLayout>();
    registry.enter<layout::HorizontalLayout>();
    registry.enter<layout::VerticalLayout>();
    registry.enter<layout::TiledRowsLayout>();
    registry.enter<controls::LayoutGroup>();
    registry.enter<controls::ScreenNavigator>();
    registry.enter<controls::Header>();
    // Buttons, toggles and the rows made of them.
    registry.enter<core::ToggleGroup>();
    registry.enter<controls::Button>();
    registry.enter<controls::ToggleButton>();
    registry.enter<controls::Radio>();
    registry.enter<controls::ButtonRow>();
    registry.enter<controls::ButtonGroup>();
    registry.enter<controls::TabBar>();
    registry.enter<controls::ToggleSwitch>();
    // Scrolling.
    registry.enter<controls::SimpleScrollBar>();
    registry.enter<controls::Scroller>();
    registry.enter<controls::supportclasses::LayoutViewPort>();
    registry.enter<controls::ScrollContainer>();
    registry.enter<controls::Panel>();
    registry.enter<controls::PanelScreen>();

    // The rest are supporting classes for properties, validation, data, touch and textures rather
    // than controls.
    registry.enter<core::PropertyProxy>();
    registry.enter<core::ValidationQueue>();
    registry.enter<data::ListCollection>();
    registry.enter<events::ExclusiveTouch>();
    registry.enter<textures::Scale9Textures>();
}

} // namespace ui
