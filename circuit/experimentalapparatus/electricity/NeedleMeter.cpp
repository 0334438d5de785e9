/*
 * Turns a meter's needle and runs its burn-out and repair. Readings reach the needle through one
 * reused tween, which swingTo rewrites and starts over. A burn swings the needle to a stop, shows
 * the clip and, at once or on the clip's complete event, adds the hint to the owner; repair takes
 * hint and clip away and rewinds the clip for the next burn.
 */
#include "circuit/experimentalapparatus/electricity/NeedleMeter.h"

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"
#include "platform/lang/NumberFormat.h"
#include "platform/lang/Object.h"
#include "scene/animation/Juggler.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/Image.h"
#include "scene/display/MovieClip.h"
#include "scene/utils/Deg2Rad.h"
#include "shell/TextureStr.h"
#include "tween/FullTween.h"
#include "tween/core/SimpleTimeline.h"

#include <cmath>

namespace circuit::experimentalapparatus::electricity {

using platform::lang::Value;

namespace {

constexpr double kStopDegrees = 80;
constexpr const char* kComplete = "complete";

} // namespace

NeedleMeter::NeedleMeter(BASEElectricity& owner, const ApparatusAtlas& atlas,
                         scene::display::DisplayObjectPtr needle_)
    : needle(std::move(needle_)), mOwner(owner) {
    movie = std::make_shared<scene::display::MovieClip>(atlas.textures("shaohuaidonghua"), 30);
    movie->setName("shaohuaidonghua");
    movie->setVisible(false);
    // Only a burn starts the smoke: a clip that merely joins the juggler stays put.
    movie->pause();
    // Kept as a member because the same function object is needed to take the listener off again.
    mComplete = platform::lang::Function::fromLambda([this] { movieComplete(); });
    movie->addEventListener(kComplete, mComplete);
    ApparatusAtlas shared(shell::TextureStr::BASE_ELECTRICITY, "BaseElectricity");
    tisi = shared.image("tap0000");
    // The pivot is the middle of the lower edge, so placing the hint sets where its foot stands.
    tisi->setPivotX(tisi->width() * 0.5);
    tisi->setPivotY(tisi->height());
}

NeedleMeter::~NeedleMeter() {
    // The handler captures this, and the clip is shared and may outlive this object, so the
    // handler has to go.
    movie->removeEventListener(kComplete, mComplete);
    leaveJuggler();
}

double NeedleMeter::atThreeDecimals(double n) {
    return platform::lang::NumberFormat::parseFloat(platform::lang::NumberFormat::toFixed(n, 3));
}

std::string NeedleMeter::reading(double value, std::string_view unit) {
    return platform::lang::NumberFormat::toString(value) + std::string(unit);
}

// Takes the directions from the needle's position to the limit's two upper corners. With corners
// at (-50, -50) and (50, -50) from the needle they are -135 and -45 degrees, and the result is 45
// degrees, in radians. Both corners share one y, so the directions do not straddle atan2's jump at
// pi.
double NeedleMeter::halfSpan(const scene::display::DisplayObject& n,
                             const scene::display::DisplayObject& limit) {
    const double toLeft = std::atan2(limit.y() - n.y(), limit.x() - n.x());
    const double toRight = std::atan2(limit.y() - n.y(), limit.x() + limit.width() - n.x());
    return std::fabs(toRight - toLeft) * 0.5;
}

void NeedleMeter::swingTo(double rotation, double seconds) {
    if (!mSwingVars) mSwingVars = platform::lang::Object::make({{"rotation", Value(rotation)}});
    mSwingVars->set("rotation", Value(rotation));
    // A tween left from before the engine was reset belongs to timelines that no longer play.
    if (!mSwing || mSwing->_timeline != tween::core::Animation::_rootTimeline) {
        mSwing = tween::FullTween::to(Value(needle), seconds, Value(mSwingVars));
        return;
    }
    // Started over as a new tween would be: its start read from the needle at
    // its first frame, whatever an earlier swing or overwrite left behind.
    tween::FullTween& swing = *mSwing;
    swing.invalidate();
    if (swing.paused()) swing.paused(false);
    if (swing.duration() != seconds) swing.duration(seconds);
    if (swing._gc) swing._enabled(true, false);
    swing.updateTo(Value(mSwingVars), true);
}

void NeedleMeter::stopNeedle() {
    if (mSwing && !mSwing->_gc) mSwing->kill();
}

bool NeedleMeter::burn(std::string_view dir, bool alreadyDamaged) {
    if (dir == "right") swingTo(scene::utils::deg2rad(kStopDegrees));
    if (dir == "left") swingTo(scene::utils::deg2rad(-kStopDegrees));
    movie->setVisible(true);
    // Removed first, so that a second burn before the clip ends leaves one listener, not two.
    movie->removeEventListener(kComplete, mComplete);
    movie->addEventListener(kComplete, mComplete);
    movie->setLoop(false);
    if (auto* juggler = scene::core::CurrentDriver::juggler()) juggler->add(movie);
    if (alreadyDamaged) {
        mOwner.addChild(tisi);
        return false;
    }
    movie->play();
    return true;
}

void NeedleMeter::movieComplete() {
    movie->removeEventListener(kComplete, mComplete);
    mOwner.addChild(tisi);
    leaveJuggler();
}

void NeedleMeter::repair() {
    if (tisi->parent() == &mOwner) tisi->removeFromParent();
    movie->setVisible(false);
    movie->setLoop(false);
    movie->setCurrentFrame(0);
    // The clip is not taken off the juggler here, so the pause is what keeps it from running on
    // while hidden.
    movie->pause();
}

void NeedleMeter::leaveJuggler() {
    if (auto* juggler = scene::core::CurrentDriver::juggler()) juggler->remove(movie.get());
}

} // namespace circuit::experimentalapparatus::electricity
