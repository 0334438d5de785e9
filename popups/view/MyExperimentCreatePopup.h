#pragma once

#include "platform/lang/Date.h"
#include "platform/lang/Object.h"
#include "popups/view/PopupViewAbstract.h"
#include "scene/events/Forward.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::display {
class BitmapData;
}
namespace scene::display {
class Image;
class Quad;
} // namespace scene::display
namespace ui::controls {
class TextInput;
}

namespace popups::view {

// The popup in which the student saves the current experiment: a title, a
// description, the date and a small picture of the bench. Its save button
// hands the entries to the save command and closes the popup.
//
// Make it with PopupViewAbstract::create<MyExperimentCreatePopup>(). The popup
// mediator calls cameraButtonTriggered before each opening, while the popup is
// not yet shown, so the picture holds the bench and not the popup. Each time
// the popup comes onto the stage it takes the day anew (a popup kept open past
// midnight, or reopened days later, shows and saves the day it is opened on)
// and asks for its inputs to be filled from the current experiment's file.
class MyExperimentCreatePopup : public PopupViewAbstract {
  public:
    MyExperimentCreatePopup();
    ~MyExperimentCreatePopup() override;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The device clock; tests fix it.
    static inline std::function<platform::lang::DatePtr()> clock = [] { return platform::lang::Date::now(); };

    // Takes a new picture of the stage at 0.15 of its size; the frame keeps the
    // size of the first picture.
    void cameraButtonTriggered();
    // The save button: the entries to the save command, then the popup closes.
    void saveButtonTriggered();
    // The save command's body: the texts (defaults for empty inputs) and, when a
    // picture exists, its pixels (A, R, G, B per pixel, top row first) and size.
    platform::lang::ObjectPtr saveRequest();

    // "year-month-day", no leading zeros, the month from 1.
    static std::string dateLabel(const platform::lang::Date& date);

    platform::lang::DatePtr date;
    std::shared_ptr<ui::controls::TextInput> titleInputText;
    std::shared_ptr<ui::controls::TextInput> contextInputText;
    std::shared_ptr<scene::display::Image> captureImage;
    std::shared_ptr<scene::text::TextField> timeTextField;
    std::string defaultContentText;
    std::shared_ptr<scene::display::Quad> imageBg;
    std::shared_ptr<platform::display::BitmapData> resultBitmapData;

  protected:
    void initialize() override;

  private:
    void addedToStage();
    void showDate();
    void titleFocusIn(const scene::events::EventPtr& event);

    // The title the inputs were filled with on coming onto the stage when it is
    // a default title (one a save made for want of a typed title); else empty.
    std::string mFilledDefaultTitle;
};

} // namespace popups::view
