#pragma once

#include "circuit/experimentalapparatus/Forward.h"
#include "platform/lang/Forward.h"
#include "platform/lang/Function.h"
#include "scene/display/Forward.h"

#include <memory>
#include <string>
#include <string_view>

namespace scene::display {
class MovieClip;
}

namespace tween {
class FullTween;
}

namespace circuit::experimentalapparatus::electricity {

class ApparatusAtlas;

// What the bench's needle meters share: the needle's 0.5 s swings, the
// burn-out (needle thrown against a stop, smoke played once from the atlas's
// "shaohuaidonghua" frames, then the tap hint) and the repair that undoes it,
// and the way a reading is rounded and written. A meter owns one, beside its
// own needle, scale and labels; the smoke and the hint are its children.
class NeedleMeter {
  public:
    // Makes the smoke (hidden, paused at frame 0) and the hint from `atlas`
    // and the shared "tap0000"; `owner` adds the smoke where it wants it.
    NeedleMeter(BASEElectricity& owner, const ApparatusAtlas& atlas, scene::display::DisplayObjectPtr needle);
    ~NeedleMeter();
    NeedleMeter(const NeedleMeter&) = delete;
    NeedleMeter& operator=(const NeedleMeter&) = delete;

    // `n` written with three decimals and read back: what a meter shows.
    static double atThreeDecimals(double n);
    // The value in its shortest form followed by `unit` ("0.3", " A" -> "0.3 A").
    static std::string reading(double value, std::string_view unit);
    // Half the angle under which the top edge of `limit` is seen from the
    // needle's pivot (its position): the needle's travel to full scale.
    static double halfSpan(const scene::display::DisplayObject& needle,
                           const scene::display::DisplayObject& limit);

    // A tween of the needle's rotation from where it stands, over 0.5 s unless
    // told otherwise; a running one is cut off. The needle turns only through
    // here: one tween per needle, started over for each reading, so that a
    // circuit re-solved on every frame costs no allocation.
    void swingTo(double rotation, double seconds = 0.5);
    // Ends the needle's tween where it stands.
    void stopNeedle();
    // The burn: "right" throws the needle to +80 degrees, "left" to -80, any
    // other direction leaves it. An apparatus already damaged (a restore)
    // shows the smoke where it stands and the hint at once; otherwise the smoke
    // plays and the hint follows it. True when the caller should sound the burn.
    bool burn(std::string_view dir, bool alreadyDamaged);
    // Undoes the burn's look: hint off, smoke hidden at its first frame. The
    // needle stays where it is; each meter brings it back its own way.
    void repair();
    // The smoke leaves the juggler (on removal and destruction).
    void leaveJuggler();

    scene::display::DisplayObjectPtr needle;
    std::shared_ptr<scene::display::MovieClip> movie;
    std::shared_ptr<scene::display::Image> tisi;

  private:
    void movieComplete();

    BASEElectricity& mOwner;
    platform::lang::FunctionPtr mComplete;
    // The needle's one tween and its settings, whose "rotation" each swing rewrites.
    std::shared_ptr<tween::FullTween> mSwing;
    platform::lang::ObjectPtr mSwingVars;
};

} // namespace circuit::experimentalapparatus::electricity
