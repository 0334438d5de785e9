#pragma once

#include "popups/view/alert/AlertViewAbstract.h"

namespace popups::view::alert {

// The prompt: a 350 x 350 box without title band, title or buttons that shows
// a short notice, and a picture above it where one is given. The prompt
// service keeps one and reuses it for every prompt.
class PromptsAlertView : public AlertViewAbstract {
  public:
    static constexpr const char* NAME = "PromptsAlertView";

    // `viewType` is not used. Make it through create().
    explicit PromptsAlertView(std::string viewType = "");

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void buttonTriggered(const platform::lang::Value& e) override;

  protected:
    void initialize() override;
    scene::display::DisplayObjectPtr alertBackgroundSkin() override;
    scene::display::DisplayObjectPtr alertBackgroundTitleSkin() override;
    std::shared_ptr<shell::base::BaseButton> okButton() override;
    std::shared_ptr<shell::base::BaseButton> cancelButton() override;
};

} // namespace popups::view::alert
