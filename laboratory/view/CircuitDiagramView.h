#pragma once

#include "platform/lang/Value.h"
#include "scene/display/Forward.h"
#include "scene/text/Forward.h"
#include "shell/base/BaseSprite.h"

#include <memory>

namespace shell::base {
class BaseScale9Image;
}

namespace laboratory::view {

// The blackboard at the top left of the laboratory: one large reference
// diagram with its number, and a grid of every diagram of the common atlas
// that a tap on the blackboard uncovers to its right. Choosing a picture of the
// grid puts its large picture on the board, marks it and covers the grid again.
class CircuitDiagramView : public shell::base::BaseSprite {
  public:
    CircuitDiagramView();

    static platform::lang::ClassInfo& staticClassInfo();

    // Fills the class table; called by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The stage's touch handler: a touch that begins outside the blackboard
    // covers the grid; one that ends on a diagram chooses it, one that ends on
    // the blackboard uncovers or covers the grid.
    void touch(const platform::lang::Value& e);

    std::shared_ptr<scene::display::Image> currentCircuitDiagramBg;
    std::shared_ptr<scene::display::Image> currentCircuitDiagram;
    std::shared_ptr<scene::display::Sprite> optionalCircuitDiagram;
    double ocdw = 180;
    double ocdh = 110;
    double gap = 20;
    std::shared_ptr<scene::text::TextField> te;
    bool isOpen = false;
    std::shared_ptr<shell::base::BaseScale9Image> ocdbgborder;

    // Scales the grid down, when it must, so that open it ends `gap` short of
    // `x` in the blackboard's parent (the toolbox's left edge): every column in sight.
    void fitGridLeftOf(double x);

    // The width of the grid's clip rectangle; the open and close tweens run on it.
    double clipWidth() const;
    void setClipWidth(double width);

  private:
    void open();
    void close();
    void updateTextXY();
    void choose(int number);
    static void sendAnalytics(const char* label);
};

using CircuitDiagramViewPtr = std::shared_ptr<CircuitDiagramView>;

} // namespace laboratory::view
