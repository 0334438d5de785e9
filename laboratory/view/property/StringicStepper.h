#pragma once

#include "platform/lang/Value.h"
#include "shell/base/BaseSprite.h"
#include "shell/base/ZvLabel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace scene::display {
class Image;
class Quad;
class Sprite;
} // namespace scene::display

namespace laboratory::utils {
class LoopDrag;
}

namespace laboratory::view::property {

// One option of an apparatus at a time, as large centred text in a 208 x 73
// strip, moved to a neighbouring option by the panel's arrows or by dragging
// the strip; the options form a ring and a row of dots marks the one shown.
// A move ends in "change" with the values of the option now shown.
class StringicStepper : public shell::base::BaseSprite {
  public:
    // The label of one option: its record and where it stands in the
    // apparatus's option list.
    class Item : public shell::base::ZvLabel {
      public:
        platform::lang::Value o;
        uint32_t inArrayIndex = 0;

        // Shows an option's text whole: at the stepper's size when it fits the
        // strip, else at the largest size that does.
        void showOption(const std::string& text);
    };
    using ItemPtr = std::shared_ptr<Item>;

    static constexpr double WIDTH = 208;
    static constexpr double HEIGHT = 73;
    // The size of an option's text, and the room kept at each end of the strip.
    static constexpr double TEXT_SIZE = 45;
    static constexpr double TEXT_MARGIN = 4;
    // Between the option's text and the dot row.
    static constexpr double DOT_GAP = 6;

    StringicStepper();
    ~StringicStepper() override;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Option records followed by the index of the option in use.
    void setDataProvide(const platform::lang::Value& arr);
    void next();
    void prev();
    void direction(bool boo);

    // The option records in stepper order, the option in use first.
    std::vector<platform::lang::Value> dataProvide;
    ItemPtr itemZvLabel;
    const std::shared_ptr<scene::display::Sprite> pageMarket;
    const std::vector<ItemPtr>& items() const { return vector; }
    const std::shared_ptr<scene::display::Quad>& surface() const { return bg; }

  private:
    // Where an option's text line begins and ends, in the stepper's units.
    double textTop() const;
    double textBottom() const;
    void page_frontImageXY();
    void onCompleteCallback(const scene::display::DisplayObjectPtr& dis);
    void onUpdateCallback(const scene::display::DisplayObjectPtr& dis, double scale);

    const std::shared_ptr<scene::display::Sprite> container;
    std::vector<ItemPtr> vector;
    const std::shared_ptr<scene::display::Quad> bg;
    std::shared_ptr<laboratory::utils::LoopDrag> loopDrag;
    std::shared_ptr<scene::display::Image> prewPage;
};

} // namespace laboratory::view::property
