#include "ui/UiClasses.h"
#include "tween/TweenClasses.h"
#include "util/UtilClasses.h"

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
    static bool registered = false;
    if (registered) return;
    registered = true;

    // The layers below first: a program enters its top layer and has them all.
    util::registerUtilClasses();
    tween::registerTweenClasses();

    core::TokenList::registerClass();
    core::UIControl::registerClass();
    display::Scale9Image::registerClass();
    // Text controls; the bitmap-font renderer is every control's default.
    text::BitmapFontTextFormat::registerClass();
    controls::text::BitmapFontTextRenderer::registerClass();
    controls::text::TextFieldTextRenderer::registerClass();
    controls::text::TextFieldTextEditor::registerClass();
    text::StageTextField::registerClass();
    controls::text::StageTextTextEditor::registerClass();
    controls::Label::registerClass();
    controls::TextInput::registerClass();
    if (!core::UIControl::defaultTextRendererFactory)
        core::UIControl::defaultTextRendererFactory = platform::lang::Function::make(0, [](auto) {
            return platform::lang::Value(std::make_shared<controls::text::BitmapFontTextRenderer>());
        });
    // The native-view editor is every text input's default editor.
    if (!core::UIControl::defaultTextEditorFactory)
        core::UIControl::defaultTextEditorFactory = platform::lang::Function::make(0, [](auto) {
            return platform::lang::Value(std::make_shared<controls::text::StageTextTextEditor>());
        });
    // Layouts, their data and the layout group.
    layout::AnchorLayoutData::registerClass();
    layout::HorizontalLayoutData::registerClass();
    layout::VerticalLayoutData::registerClass();
    layout::LinearLayout::registerClass();
    layout::HorizontalLayout::registerClass();
    layout::VerticalLayout::registerClass();
    layout::TiledRowsLayout::registerClass();
    controls::LayoutGroup::registerClass();
    controls::ScreenNavigator::registerClass();
    controls::Header::registerClass();
    // Buttons, toggles and the rows made of them.
    core::ToggleGroup::registerClass();
    controls::Button::registerClass();
    controls::ToggleButton::registerClass();
    controls::Radio::registerClass();
    controls::ButtonRow::registerClass();
    controls::ButtonGroup::registerClass();
    controls::TabBar::registerClass();
    controls::ToggleSwitch::registerClass();
    // Scrolling.
    controls::SimpleScrollBar::registerClass();
    controls::Scroller::registerClass();
    controls::supportclasses::LayoutViewPort::registerClass();
    controls::ScrollContainer::registerClass();
    controls::Panel::registerClass();
    controls::PanelScreen::registerClass();

    auto& registry = platform::lang::ClassRegistry::instance();
    for (const platform::lang::ClassInfo* info : {
             &controls::ScreenNavigator::staticClassInfo(),
             &controls::Header::staticClassInfo(),
             &core::PropertyProxy::staticClassInfo(),
             &core::TokenList::staticClassInfo(),
             &core::UIControl::staticClassInfo(),
             &core::ValidationQueue::staticClassInfo(),
             &data::ListCollection::staticClassInfo(),
             &display::Scale9Image::staticClassInfo(),
             &events::ExclusiveTouch::staticClassInfo(),
             &textures::Scale9Textures::staticClassInfo(),
             // Text controls.
             &text::BitmapFontTextFormat::staticClassInfo(),
             &controls::text::BitmapFontTextRenderer::staticClassInfo(),
             &controls::text::TextFieldTextRenderer::staticClassInfo(),
             &controls::text::TextFieldTextEditor::staticClassInfo(),
             &text::StageTextField::staticClassInfo(),
             &controls::text::StageTextTextEditor::staticClassInfo(),
             &controls::Label::staticClassInfo(),
             &controls::TextInput::staticClassInfo(),
             // Layouts, their data and the layout group.
             &layout::AnchorLayoutData::staticClassInfo(),
             &layout::HorizontalLayoutData::staticClassInfo(),
             &layout::VerticalLayoutData::staticClassInfo(),
             &layout::LinearLayout::staticClassInfo(),
             &layout::HorizontalLayout::staticClassInfo(),
             &layout::VerticalLayout::staticClassInfo(),
             &layout::TiledRowsLayout::staticClassInfo(),
             &controls::LayoutGroup::staticClassInfo(),
             // Buttons, toggles and the rows made of them.
             &core::ToggleGroup::staticClassInfo(),
             &controls::Button::staticClassInfo(),
             &controls::ToggleButton::staticClassInfo(),
             &controls::Radio::staticClassInfo(),
             &controls::ButtonRow::staticClassInfo(),
             &controls::ButtonGroup::staticClassInfo(),
             &controls::TabBar::staticClassInfo(),
             &controls::ToggleSwitch::staticClassInfo(),
             // Scrolling.
             &controls::SimpleScrollBar::staticClassInfo(),
             &controls::Scroller::staticClassInfo(),
             &controls::supportclasses::LayoutViewPort::staticClassInfo(),
             &controls::ScrollContainer::staticClassInfo(),
             &controls::Panel::staticClassInfo(),
             &controls::PanelScreen::staticClassInfo(),
         })
        registry.add(*info);
}

} // namespace ui
