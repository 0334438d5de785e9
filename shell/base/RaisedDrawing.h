#pragma once

namespace scene::core {
class RenderSupport;
}
namespace scene::display {
class DisplayObject;
}

namespace shell::base {

// Draws a few objects of the bench after everything else on it: the rating
// labels of apparatus and the controls a student works (`Raised`), which the
// wires lying over their apparatus would otherwise cover. Only the drawing
// moves; each object keeps its place in the display tree, so bounds and the
// stacking of wires and apparatus are those of the tree (the bench finds a
// raised control before the wires itself, `EABase::raisedControls`).
//
// The bench opens a pass around its own drawing. An object marked raised that
// is reached during the pass is remembered with the matrix, alpha and blend
// mode it would have been drawn with, and drawn with them when the pass ends.
// Outside a pass (an apparatus alone, a picture of one) it draws in place.
class RaisedDrawing {
  public:
    // Opens a pass, unless one is open already (then this one collects nothing).
    RaisedDrawing();
    // Closes the pass; what was not drawn by then (a drawing left by an error)
    // is dropped.
    ~RaisedDrawing();
    RaisedDrawing(const RaisedDrawing&) = delete;
    RaisedDrawing& operator=(const RaisedDrawing&) = delete;

    // Draws what was collected, in the order it was reached.
    void drawCollected(scene::core::RenderSupport& support);

    // Called by a raised object at the start of its drawing: true when a pass
    // took it (it draws nothing now), false when it is to draw as usual.
    static bool defer(scene::display::DisplayObject& object, scene::core::RenderSupport& support,
                      double parentAlpha);

  private:
    bool mOwner;
};

} // namespace shell::base
