/*
 * Plays a meter's burn-out clip once and then hangs the hint image on the meter. A burn shows the
 * clip, joins it to the juggler and waits for its complete event, whose handler adds the hint and
 * takes the clip off the juggler; reset undoes all of this and rewinds, so the next burn starts
 * from the first frame.
 */
#include "circuit/experimentalapparatus/electricity/MeterBurn.h"

#include "platform/lang/Function.h"
#include "scene/animation/Juggler.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/DisplayObjectContainer.h"
#include "scene/display/Image.h"
#include "scene/display/MovieClip.h"

namespace experimentalapparatus::electricity {

MeterBurn::MeterBurn(scene::display::DisplayObjectContainer& meter,
                     std::vector<scene::textures::TexturePtr> frames,
                     std::shared_ptr<scene::display::Image> tisi)
    : movie(std::make_shared<scene::display::MovieClip>(std::move(frames), 30)), tisi(std::move(tisi)),
      mMeter(meter) {
    movie->setVisible(false);
    movie->setLoop(false);
    movie->stop();
}

MeterBurn::~MeterBurn() {
    leaveJuggler();
}

void MeterBurn::burn(bool animate) {
    movie->setVisible(true);
    // Listens once, whatever an earlier burn left behind.
    movie->removeEventListeners("complete");
    movie->addEventListener("complete", platform::lang::Function::fromLambda([this] { movie_complete(); }));
    movie->setLoop(false);
    if (!animate) {
        // Without animation the end handler runs directly, so the clip does not join the juggler
        // here and the listener just added is dropped again.
        movie_complete();
        return;
    }
    if (auto* juggler = scene::core::SceneDriver::juggler()) juggler->add(movie);
    movie->play();
}

void MeterBurn::movie_complete() {
    movie->removeEventListeners("complete");
    mMeter.addChild(tisi);
    leaveJuggler();
}

void MeterBurn::reset() {
    // A reset before the clip has ended finds no hint on the meter, so the parent is checked
    // first.
    if (tisi->parent() == &mMeter) tisi->removeFromParent();
    leaveJuggler();
    movie->removeEventListeners("complete");
    movie->setVisible(false);
    movie->setLoop(false);
    movie->stop();
    movie->setCurrentFrame(0);
}

void MeterBurn::leaveJuggler() {
    if (auto* juggler = scene::core::SceneDriver::juggler()) juggler->remove(movie.get());
}

bool MeterBurn::hintShown() const {
    return tisi->parent() == &mMeter;
}

} // namespace experimentalapparatus::electricity
