#pragma once

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/WireLineLayer.h"
#include "circuit/experimentalapparatus/interfaces/IElecWire.h"
#include "platform/lang/Function.h"
#include "scene/display/graphics/Forward.h"
#include "scene/display/materials/Forward.h"
#include "scene/events/Forward.h"
#include "scene/textures/Forward.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace circuit::experimentalapparatus::electricity {

// The flexible wire: two draggable ends, each a wire-end terminal that binds to
// the nearest apparatus terminal when dropped, and between them a thick textured
// stroke along a short chain of points that sags and settles like a cable.
//
// The stroke is redrawn only while something moves: after a touch, a bound
// terminal's move or a restore, for at least 21 frames and on until the chain
// has come to rest (a cable left mid-swing would stay arched towards where its
// ends were), and for half a second after a restore. A redraw refills one kept
// stroke, so a warm wire builds its path without allocating.
class ElecWire : public BASEElectricity, public interfaces::IElecWire {
  public:
    // An inner point of the chain: its index (1 to 4), position and velocity.
    struct ChainPoint {
        int n = 0;
        double x = 0;
        double y = 0;
        double sx = 0;
        double sy = 0;
    };

    ElecWire();
    ~ElecWire() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::ElecWire; }
    bool declares(Member member) const override;
    // Whether the class registered under `qualifiedName` makes a wire, for
    // readers that hold only a saved item's class name (an apparatus is asked
    // `isWrie`). A name nobody registered is no wire.
    static bool isWireClass(std::string_view qualifiedName);

    // With `forTouch`, the ordinary hit test (only the ends respond); otherwise
    // the wire when the point lies on one of its ends. Never on the stroke.
    scene::display::DisplayObject* hitTest(const platform::geom::Point& localPoint,
                                           bool forTouch = false) override;
    void followLinkObj() override;
    // Shows the end as free (as a picked-up end shows) and no longer bound.
    void endFreed(Terminal& end) override;
    void setWorkPower(double) override {}
    // Moves `end`, at rest, the shortest way to where a finger reaches it on
    // the bench (the bench tells where) and a press takes it (off every
    // control found before the wires), and redraws; true when it moved.
    bool endIntoReach(utils::DynamicMovieClip& end);
    double getWorkingTime() const override;

    platform::lang::ObjectPtr getData() override;
    void setData(const platform::lang::Value& obj) override;

    const utils::DynamicMovieClipPtr h1_mc;
    const utils::DynamicMovieClipPtr h2_mc;

    const std::array<ChainPoint, 4>& chainPoints() const { return mChain; }
    // The kept stroke the wire draws into.
    const scene::display::graphics::Stroke& stroke() const { return *mStroke; }
    // Redraws so far, and whether the redraw cycle listens to the frames.
    uint64_t drawCount() const { return mDrawCount; }
    bool redrawCycleRunning() const { return mCycleRunning; }
    // The picture the line is drawn with; none once the wire is removed.
    const scene::textures::TexturePtr& lineTexture() const { return materialTexture; }
    // The name of the embedded line picture of this variant.
    const std::string& bitmapClass() const { return mLineStyleClass; }
    // For a bench that draws the lines of several wires of one variant in one
    // call: the stroke, and the layer that holds it, which then stands aside.
    scene::display::graphics::Stroke& lineStroke() { return *mStroke; }
    WireLineLayer& lineLayer() { return *lineShape; }

    // One step of the redraw cycle (public for the frame loop's stand-ins).
    void onEnterFrame(const platform::lang::Value& e = platform::lang::Value::null());

  protected:
    explicit ElecWire(std::string lineStyleClass);
    void removed(const scene::events::EventPtr& e) override;

  private:
    void init();
    void h1H2TouchListener(const scene::events::EventPtr& e);
    void drawLine();
    void update(ChainPoint& o);
    // The chain's position i: 0 and 5 are the ends.
    platform::geom::Point chainAt(int i) const;
    void startCycle();
    void stopCycle();
    // Whether the last step moved no inner point of the chain by more than
    // `kRestSpeed`.
    bool chainAtRest() const;
    void toTopOfBench();
    void notePropertySet(const scene::display::DisplayObject& target);

    // The drag of one end: the finger that holds it, where the end lay when the
    // drag began, whether it was bound there, and where the end stands from
    // the finger (it keeps that offset: a tap leaves it in place). Each end has
    // its own, so two fingers on the two ends of one wire each move their own
    // end.
    struct EndDrag {
        std::optional<int32_t> touchId;
        platform::geom::Point from;
        bool fromBound = false;
        platform::geom::Point grip;
    };
    EndDrag* endDragOf(const scene::display::DisplayObject* end);
    void beginEndDrag(utils::DynamicMovieClip& end, EndDrag& drag, const scene::events::Touch& touch);
    void moveEnd(utils::DynamicMovieClip& end, const EndDrag& drag, const scene::events::Touch& touch);
    void dropEnd(utils::DynamicMovieClip& end, EndDrag& drag, const scene::events::Touch& touch);
    // An end dropped on a terminal that refused it goes back where its drag
    // began, so nothing drawn shows a connection the circuit does not have;
    // true when it was bound there and binds again, silently: the refusal
    // made no connection to sound.
    bool springBack(utils::DynamicMovieClip& end, const EndDrag& drag, Terminal& terminal);
    // `endIntoReach`; off the controls too only with `offControls`.
    bool moveEndToRest(utils::DynamicMovieClip& end, bool offControls);
    void stopRestoreTimers();
    // The path calls of the stroke, on the kept stroke.
    void penMoveTo(double x, double y);
    void penLineTo(double x, double y);
    void penCurveTo(double cx, double cy, double ax, double ay);

    const int num = 5;
    const double weight = 5.0;
    const double elastic = 0.5;
    // The drags of h1_mc and h2_mc.
    std::array<EndDrag, 2> mEndDrags;
    std::array<ChainPoint, 4> mChain{};
    std::shared_ptr<WireLineLayer> lineShape;
    std::shared_ptr<scene::display::graphics::Stroke> mStroke;
    uint32_t timeCount = 0;
    const double stopTimeCount = 20;
    // A step that moves no inner point further than this (in the wire's
    // units) leaves the cable where the eye sees it resting: the chain is
    // within two units of its hang then.
    static constexpr double kRestSpeed = 0.05;
    // The chain closes on its hang by a steady fraction a step: a cable flung
    // across the whole bench rests within 200 steps. The cap only keeps a
    // cable from far outside the bench (a damaged file) from drawing for minutes.
    static constexpr uint32_t kLongestCycle = 600;
    scene::textures::TexturePtr materialTexture;
    std::string mLineStyleClass;
    double _workingTime = NAN;
    std::shared_ptr<scene::display::materials::IMaterial> material;
    uint32_t setIntervalInt = 0;
    uint32_t setTimeoutInt = 0;

    platform::lang::FunctionPtr mEnterFrameListener;
    bool mCycleRunning = false;
    uint64_t mDrawCount = 0;
    double mPenX = NAN;
    double mPenY = NAN;
    bool mPenInterrupted = false;
    std::vector<double> mCurvePoints;
};

} // namespace circuit::experimentalapparatus::electricity
