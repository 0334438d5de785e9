#include "circuit/experimentalapparatus/electricity/ElecWire.h"

#include "circuit/experimentalapparatus/BenchWalker.h"
#include "circuit/experimentalapparatus/electricity/ApparatusCategory.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/interfaces/IApparatusBench.h"
#include "circuit/experimentalapparatus/interfaces/IEquipmentShell.h"
#include "circuit/experimentalapparatus/utils/CustomStandardMaterial.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/utils/Timing.h"
#include "scene/display/DisplayObjectContainer.h"
#include "scene/display/Sprite.h"
#include "scene/display/graphics/Stroke.h"
#include "scene/display/shaders/StandardVertexShader.h"
#include "scene/display/shaders/TextureFragmentShader.h"
#include "scene/display/shaders/VertexColorFragmentShader.h"
#include "scene/display/util/CurveUtil.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"
#include "scene/textures/Texture.h"
#include "shell/AppStr.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/manager/RManager.h"

#include <cmath>

namespace circuit::experimentalapparatus::electricity {

using platform::geom::Point;
using platform::lang::Function;
using platform::lang::Value;

namespace {

constexpr const char* kLayout = R"({"h1_mc":{"pivotY":34.9,"x":0,"pivotX":46,"y":0},)"
                                R"("h2_mc":{"pivotY":34.9,"x":190,"pivotX":46,"y":0}})";
constexpr double kThickness = 10;

// The ends' frames, from the wire atlas (registered on the way: a repeated name uploads nothing).
std::vector<scene::textures::TexturePtr> endFrames() {
    auto& manager = shell::manager::RManager::getInstance();
    manager.addTextureAtlas("ELEC_WIRE", Value(shell::assets::EmbeddedAsset::get("ElecWire_atf")),
                            Value(shell::assets::EmbeddedAsset::get("ElecWire_xml")));
    return manager.getTextures("ELEC_WIRE", "h1_mc");
}

// A saved number is outside input: anything that is not a finite number reads as 0,
// so no NaN or infinity ever reaches the stroke.
double savedNumber(const Value& v) {
    const double d = v.toNumber();
    return std::isfinite(d) ? d : 0;
}

} // namespace

ElecWire::ElecWire() : ElecWire("ElecWireLineStyle_png") {}

ElecWire::ElecWire(std::string lineStyleClass)
    : h1_mc(std::make_shared<utils::DynamicMovieClip>(endFrames())),
      h2_mc(std::make_shared<utils::DynamicMovieClip>(endFrames())),
      mLineStyleClass(std::move(lineStyleClass)) {
    nameTerminal("h1_mc", h1_mc);
    nameTerminal("h2_mc", h2_mc);
    classTypeId = "ELEC_WIRE";
    xyMessage = kLayout;
    h1_mc->setCurrentFrame(1);
    h2_mc->setCurrentFrame(0);
    setCategory(ApparatusCategory::isConductor);
    h1_mc->setName("h1_mc");
    h2_mc->setName("h2_mc");
    h1_mc->bindinger = addBinWirePoster(h1_mc, "h1_mc");
    h2_mc->bindinger = addBinWirePoster(h2_mc, "h2_mc");
    materialTexture = scene::textures::Texture::fromEmbeddedAsset(
        shell::assets::EmbeddedAsset::get(mLineStyleClass), true, false, 1, "bgra", false);
    addChild(h1_mc);
    addChild(h2_mc);
    updateXY();
    init();
}

ElecWire::~ElecWire() {
    stopRestoreTimers();
}

platform::lang::ClassInfo& ElecWire::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::ElecWire",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void ElecWire::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<ElecWire>(); });
}

bool ElecWire::isWireClass(std::string_view qualifiedName) {
    // Every class below this one is a wire kind; a test holds the two answers together.
    const platform::lang::ClassInfo* info = platform::lang::ClassRegistry::instance().find(qualifiedName);
    return info && info->isSubclassOf(staticClassInfo());
}

bool ElecWire::declares(Member member) const {
    return member == Member::setWorkPower || BASEElectricity::declares(member);
}

void ElecWire::init() {
    for (int i = 0; i < 4; ++i)
        mChain[static_cast<size_t>(i)] = ChainPoint{i + 1, 0, 0, 0, 0};
    mEnterFrameListener = Function::bind(this, &ElecWire::onEnterFrame);
    const auto touch = Function::bind(this, &ElecWire::h1H2TouchListener);
    h1_mc->addEventListener(scene::events::TouchEvent::TOUCH, touch);
    h2_mc->addEventListener(scene::events::TouchEvent::TOUCH, touch);
    if (!lineShape) {
        lineShape = std::make_shared<WireLineLayer>();
        lineShape->setTouchable(false);
        mStroke = std::make_shared<scene::display::graphics::Stroke>();
        // The textures go in before the material is handed over: the stroke takes
        // note of their count then, and lays its texture coordinates out by it.
        static const auto vertexShader = std::make_shared<scene::display::shaders::StandardVertexShader>();
        static const auto colorShader =
            std::make_shared<scene::display::shaders::VertexColorFragmentShader>();
        static const auto textureShader = std::make_shared<scene::display::shaders::TextureFragmentShader>();
        material = std::make_shared<utils::CustomStandardMaterial>(vertexShader, colorShader);
        material->setFragmentShader(textureShader);
        // White: the line texture carries the wire's colour. A coloured constant
        // would tint every variant (a red one turns a blue cable black).
        material->setColor(0xFFFFFF);
        material->textures().assign(1, materialTexture);
        mStroke->setMaterial(material);
        lineShape->addChild(mStroke);
        addChildAt(lineShape, 0);
        onEnterFrame();
        _workingTime = platform::utils::getTimer();
    }
}

double ElecWire::getWorkingTime() const {
    return platform::utils::getTimer() - _workingTime;
}

Point ElecWire::chainAt(int i) const {
    if (i == 0) return Point(h1_mc->x(), h1_mc->y());
    if (i == 5) return Point(h2_mc->x(), h2_mc->y());
    const ChainPoint& p = mChain[static_cast<size_t>(i - 1)];
    return Point(p.x, p.y);
}

void ElecWire::update(ChainPoint& o) {
    const Point p = chainAt(o.n - 1);
    const Point n = chainAt(o.n + 1);
    double tx = (p.x + n.x) / 2;
    double ty = (p.y + n.y + weight) / 2;
    if (std::isnan(tx)) tx = 0;
    if (std::isnan(ty)) ty = 0;
    o.sx = (o.sx + (tx - o.x) / 5) * elastic;
    o.sy = (o.sy + (ty - o.y) / 5) * elastic;
    o.x += o.sx;
    o.y += o.sy;
}

void ElecWire::penMoveTo(double x, double y) {
    mStroke->addDegenerates(x, y);
    mPenX = x;
    mPenY = y;
    mPenInterrupted = true;
}

void ElecWire::penLineTo(double x, double y) {
    if (mPenInterrupted || mStroke->numVertices() == 0) {
        mStroke->addVertex(mPenX, mPenY, kThickness);
        mPenInterrupted = false;
    }
    mStroke->addVertex(x, y, kThickness);
    mPenX = x;
    mPenY = y;
}

void ElecWire::penCurveTo(double cx, double cy, double ax, double ay) {
    mCurvePoints.clear();
    scene::display::util::CurveUtil::quadraticCurve(
        mPenX, mPenY, cx, cy, ax, ay, scene::display::util::CurveUtil::BEZIER_ERROR, mCurvePoints);
    for (size_t i = 0; i + 1 < mCurvePoints.size(); i += 2)
        penLineTo(mCurvePoints[i], mCurvePoints[i + 1]);
    mPenX = ax;
    mPenY = ay;
}

void ElecWire::drawLine() {
    // Kept white on every redraw, as a fresh line style would set it.
    material->setColor(0xFFFFFF);
    mStroke->clear();
    mPenX = mPenY = NAN;
    for (ChainPoint& point : mChain)
        update(point);
    // Through the midpoints of the chain, straight from each end to the first midpoint.
    Point previous = chainAt(0);
    penMoveTo(previous.x, previous.y);
    Point previousMid = previous;
    for (int j = 1; j <= num; ++j) {
        const Point c = chainAt(j);
        const Point mid((previous.x + c.x) / 2, (previous.y + c.y) / 2);
        penMoveTo(previousMid.x, previousMid.y);
        penCurveTo(previous.x, previous.y, mid.x, mid.y);
        previous = c;
        previousMid = mid;
    }
    const Point end = chainAt(num);
    penLineTo(end.x, end.y);
    ++mDrawCount;
}

void ElecWire::onEnterFrame(const Value&) {
    drawLine();
    ++timeCount;
    if (timeCount > stopTimeCount && (chainAtRest() || timeCount > kLongestCycle)) {
        timeCount = 0;
        stopCycle();
    }
}

bool ElecWire::chainAtRest() const {
    // Written so that a speed that is no number counts as rest: nothing could settle it.
    for (const ChainPoint& p : mChain)
        if (std::abs(p.sx) > kRestSpeed || std::abs(p.sy) > kRestSpeed) return false;
    return true;
}

// A running cycle keeps its registration: only its count starts again, so a
// drag that restarts it on every move does not churn the listener lists.
void ElecWire::startCycle() {
    if (mCycleRunning) return;
    addEventListener("enterFrame", mEnterFrameListener);
    mCycleRunning = true;
}

void ElecWire::stopCycle() {
    if (!mCycleRunning) return;
    removeEventListener("enterFrame", mEnterFrameListener);
    mCycleRunning = false;
}

void ElecWire::followLinkObj() {
    timeCount = 0;
    startCycle();
}

void ElecWire::endFreed(Terminal& end) {
    for (const auto& clip : {h1_mc, h2_mc}) {
        if (clip->bindinger.lock().get() != &end) continue;
        clip->setCurrentFrame(clip == h1_mc ? 1 : 0);
        clip->isNearToBinding = false;
    }
}

void ElecWire::toTopOfBench() {
    const auto shell = realer();
    if (shell && shell->parent()) shell->parent()->addChild(shell);
}

void ElecWire::notePropertySet(const scene::display::DisplayObject& target) {
    auto* shell = dynamic_cast<interfaces::IEquipmentShell*>(realer().get());
    if (!shell) return;
    if (auto* data = shell->propertySetData()) {
        data->propertySetX = target.x();
        data->propertySetY = target.y();
    }
}

ElecWire::EndDrag* ElecWire::endDragOf(const scene::display::DisplayObject* end) {
    if (end == h1_mc.get()) return &mEndDrags[0];
    if (end == h2_mc.get()) return &mEndDrags[1];
    return nullptr;
}

void ElecWire::h1H2TouchListener(const scene::events::EventPtr& e) {
    auto* event = dynamic_cast<scene::events::TouchEvent*>(e.get());
    auto* end = dynamic_cast<utils::DynamicMovieClip*>(e->currentTargetPointer());
    EndDrag* drag = endDragOf(end);
    if (!event || !drag) return;
    using scene::events::TouchPhase;
    // The end follows the finger that took it; another finger on it meanwhile
    // is not its own.
    scene::events::TouchPtr touch =
        drag->touchId ? event->getTouch(end, std::nullopt, *drag->touchId) : nullptr;
    if (!touch || touch->phase() == TouchPhase::BEGAN) {
        if (const auto began = event->getTouch(end, TouchPhase::BEGAN)) beginEndDrag(*end, *drag, *began);
        return;
    }
    if (touch->phase() == TouchPhase::MOVED)
        moveEnd(*end, *drag, *touch);
    else if (touch->phase() == TouchPhase::ENDED)
        dropEnd(*end, *drag, *touch);
}

void ElecWire::beginEndDrag(utils::DynamicMovieClip& end, EndDrag& drag, const scene::events::Touch& touch) {
    setCannotSystemDrag(true);
    end.setCurrentFrame(&end == h1_mc.get() ? 1 : 0);
    drag.touchId = touch.id();
    drag.from = Point(end.x(), end.y());
    const Point at = touch.getLocation(*this);
    drag.grip = Point(end.x() - at.x, end.y() - at.y);
    const auto terminal = end.bindinger.lock();
    drag.fromBound = terminal && !terminal->friendPostersArr.empty();
    if (drag.fromBound) {
        terminal->breakBinding();
        diyChanged();
    }
    timeCount = 0;
    startCycle();
    toTopOfBench();
    if (auto target = std::dynamic_pointer_cast<scene::display::DisplayObject>(touch.target()))
        notePropertySet(*target);
}

void ElecWire::moveEnd(utils::DynamicMovieClip& end, const EndDrag& drag, const scene::events::Touch& touch) {
    const Point finger = touch.getLocation(*this);
    const Point at(finger.x + drag.grip.x, finger.y + drag.grip.y);
    end.setX(at.x);
    end.setY(at.y);
    timeCount = 0;
    // Keep the end on the bench.
    if (const auto bench = container()) {
        const Point b = bench->globalToLocal(localToGlobal(at));
        if (b.x <= 0)
            end.setX(globalToLocal(Point(0, 0)).x);
        else if (b.x >= shell::AppStr::W)
            end.setX(globalToLocal(Point(shell::AppStr::W, 0)).x);
        if (b.y <= shell::AppStr::HEADER_VIEW_HEIGHT)
            end.setY(globalToLocal(Point(0, shell::AppStr::HEADER_VIEW_HEIGHT)).y);
        else if (b.y >= shell::AppStr::H)
            end.setY(globalToLocal(Point(0, shell::AppStr::H)).y);
    }
    onEnterFrame();
}

void ElecWire::dropEnd(utils::DynamicMovieClip& end, EndDrag& drag, const scene::events::Touch& touch) {
    drag.touchId.reset();
    // The bench may drag the wire's shell again once no end is held.
    setCannotSystemDrag(mEndDrags[0].touchId || mEndDrags[1].touchId);
    // Let go where no finger could take it again (under the toolbox, say), it
    // lands at the nearest place one can, and binds from there.
    moveEndToRest(end, false);
    const auto terminal = end.bindinger.lock();
    bool bound = terminal && terminal->nearToBinding();
    const bool refused = !bound && terminal && terminal->inReachOfTerminal();
    if (refused) bound = springBack(end, drag, *terminal);
    // Loose where it was let go, it moves off a control lying over it only
    // now: the post it was aimed at, not one beside where it comes to rest,
    // decides what it binds to.
    if (!bound && !refused) moveEndToRest(end, true);
    end.isNearToBinding = bound;
    end.firstDrag = true;
    diyChanged();
    toTopOfBench();
    if (auto target = std::dynamic_pointer_cast<scene::display::DisplayObject>(touch.target()))
        notePropertySet(*target);
}

bool ElecWire::endIntoReach(utils::DynamicMovieClip& end) {
    return moveEndToRest(end, true);
}

bool ElecWire::moveEndToRest(utils::DynamicMovieClip& end, bool offControls) {
    const auto bench = container();
    auto* reach = this->bench();
    if (!bench || !reach || end.parent() != this) return false;
    const platform::geom::Rectangle box = end.getBounds(bench.get());
    Point move = reach->moveIntoReach(box);
    if (offControls) {
        // With its grip under a knob or a lever, the control would take every
        // press meant for the end; the rest of its clip may lie under one.
        platform::geom::Rectangle grip = end.gripBox(bench.get());
        grip.offset(move.x, move.y);
        const auto inReach = [&](const Point& more) {
            platform::geom::Rectangle moved = box;
            moved.offset(move.x + more.x, move.y + more.y);
            const Point still = reach->moveIntoReach(moved);
            return still.x == 0 && still.y == 0;
        };
        // Off a supply's knob the shortest way may be onto the side of its
        // posts, where a loose end looks plugged in: a place clear of every
        // post is taken first, one beside a post only where there is none.
        Terminal* own = nullptr;
        for (const auto& terminal : bPsArr)
            if (terminal->binPoster().get() == &end) own = terminal.get();
        const Point from(end.x(), end.y());
        const Point fromOnBench = bench->globalToLocal(localToGlobal(from));
        const auto clearOfPosts = [&](const Point& more) {
            if (!inReach(more)) return false;
            if (!own) return true;
            const Point to = globalToLocal(bench->localToGlobal(
                Point(fromOnBench.x + move.x + more.x, fromOnBench.y + move.y + more.y)));
            end.setX(to.x);
            end.setY(to.y);
            const bool clear = !own->inReachOfTerminal();
            end.setX(from.x);
            end.setY(from.y);
            return clear;
        };
        const BenchWalker walker(*bench);
        Point off = walker.moveOffRaisedControls(grip, clearOfPosts);
        if (off.x == 0 && off.y == 0) off = walker.moveOffRaisedControls(grip, inReach);
        move = Point(move.x + off.x, move.y + off.y);
    }
    if (move.x == 0 && move.y == 0) return false;
    const Point at = bench->globalToLocal(localToGlobal(Point(end.x(), end.y())));
    const Point to = globalToLocal(bench->localToGlobal(Point(at.x + move.x, at.y + move.y)));
    end.setX(to.x);
    end.setY(to.y);
    followLinkObj();
    return true;
}

bool ElecWire::springBack(utils::DynamicMovieClip& end, const EndDrag& drag, Terminal& terminal) {
    end.setX(drag.from.x);
    end.setY(drag.from.y);
    followLinkObj();
    // Taken off a terminal, it goes back onto it.
    return drag.fromBound && terminal.nearToBinding(Terminal::Chime::Silent);
}

scene::display::DisplayObject* ElecWire::hitTest(const Point& localPoint, bool forTouch) {
    if (forTouch) return BASEElectricity::hitTest(localPoint, forTouch);
    const Point global = localToGlobal(localPoint);
    for (const auto& end : {h1_mc, h2_mc})
        if (end->hitTest(end->globalToLocal(global), false)) return this;
    return nullptr;
}

void ElecWire::removed(const scene::events::EventPtr& e) {
    BASEElectricity::removed(e);
    mEndDrags = {};
    stopCycle();
    stopRestoreTimers();
    const auto touch = Function::bind(this, &ElecWire::h1H2TouchListener);
    h1_mc->removeEventListener(scene::events::TouchEvent::TOUCH, touch);
    h2_mc->removeEventListener(scene::events::TouchEvent::TOUCH, touch);
    stopRemovedListener();
    // The line picture is GPU memory as well, and a removed wire never draws again.
    if (material) material->textures().clear();
    if (materialTexture) {
        materialTexture->dispose();
        materialTexture = nullptr;
    }
}

void ElecWire::stopRestoreTimers() {
    platform::utils::clearInterval(setIntervalInt);
    platform::utils::clearTimeout(setTimeoutInt);
    setIntervalInt = 0;
    setTimeoutInt = 0;
}

platform::lang::ObjectPtr ElecWire::getData() {
    auto data = BASEElectricity::getData();
    data->set("h1_x", Value(h1_mc->x()));
    data->set("h1_y", Value(h1_mc->y()));
    data->set("h2_x", Value(h2_mc->x()));
    data->set("h2_y", Value(h2_mc->y()));
    auto chain = platform::lang::Array::make();
    // The ends stand first and last; they are never read back.
    chain->push(Value::null());
    for (const ChainPoint& p : mChain)
        chain->push(platform::lang::Object::make({{"n", Value(p.n)},
                                                  {"x", Value(p.x)},
                                                  {"y", Value(p.y)},
                                                  {"sx", Value(p.sx)},
                                                  {"sy", Value(p.sy)}}));
    chain->push(Value::null());
    data->set("lineShapeArray", Value(chain));
    // An end counts as bound only while it is: one whose terminal went with its
    // apparatus lies free, and a restore must not bind it to whatever lies
    // nearest.
    const auto flag = [](const utils::DynamicMovieClip& end) {
        if (!end.isNearToBinding) return Value();
        const auto terminal = end.bindinger.lock();
        return Value(*end.isNearToBinding && terminal && !terminal->friendPostersArr.empty());
    };
    data->set("h1IsNearToBinding", flag(*h1_mc));
    data->set("h2IsNearToBinding", flag(*h2_mc));
    data->set("firstDrag",
              Value(h1_mc->firstDrag || h2_mc->firstDrag || h1_mc->isNearToBinding.value_or(false) ||
                    h2_mc->isNearToBinding.value_or(false)));
    return data;
}

void ElecWire::setData(const Value& obj) {
    objectData = obj;
    h1_mc->setX(savedNumber(obj.get("h1_x")));
    h1_mc->setY(savedNumber(obj.get("h1_y")));
    h2_mc->setX(savedNumber(obj.get("h2_x")));
    h2_mc->setY(savedNumber(obj.get("h2_y")));
    const auto flag = [](const Value& v) -> std::optional<bool> {
        if (v.isUndefined()) return std::nullopt;
        return v.toBoolean();
    };
    h1_mc->isNearToBinding = flag(obj.get("h1IsNearToBinding"));
    h2_mc->isNearToBinding = flag(obj.get("h2IsNearToBinding"));
    // Nothing acts on it; read back so that a rebuilt wire records as the
    // record it came from, and the history sees no change where there is none.
    h1_mc->firstDrag = h2_mc->firstDrag = obj.get("firstDrag").toBoolean();
    // An end that finds nothing to bind to now lies free, and says so.
    for (const auto& end : {h1_mc, h2_mc})
        if (end->isNearToBinding.value_or(false)) {
            const auto terminal = end->bindinger.lock();
            end->isNearToBinding = terminal && terminal->nearToBinding();
        }
    const Value saved = obj.get("lineShapeArray");
    if (saved.isArray()) {
        const auto& items = saved.asArray()->items();
        // Elements 1 to length - 2 are the inner points; a short chain restores those present.
        for (size_t i = 1; i + 1 < items.size() && i <= mChain.size(); ++i) {
            ChainPoint& p = mChain[i - 1];
            p.x = savedNumber(items[i].get("x"));
            p.y = savedNumber(items[i].get("y"));
            p.sx = savedNumber(items[i].get("sx"));
            p.sy = savedNumber(items[i].get("sy"));
        }
    }
    drawLine();
    // Settle for half a second, even off a running frame loop. A restore that
    // comes while another still settles replaces it rather than leaking its interval.
    auto life = std::weak_ptr<void>(lifeToken());
    platform::utils::clearInterval(setIntervalInt);
    setIntervalInt = platform::utils::setInterval(
        [this, life] {
            if (!life.expired()) onEnterFrame();
        },
        1000.0 / 60);
    platform::utils::clearTimeout(setTimeoutInt);
    setTimeoutInt = platform::utils::setTimeout(
        [this, life] {
            if (life.expired()) return;
            platform::utils::clearInterval(setIntervalInt);
            setIntervalInt = 0;
            setTimeoutInt = 0;
        },
        500);
}

} // namespace circuit::experimentalapparatus::electricity
