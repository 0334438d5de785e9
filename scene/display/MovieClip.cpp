/*
 * Steps an image through a list of textures by accumulated time. Textures, sounds and durations
 * are parallel vectors indexed by frame id, and the start times are running sums of the durations,
 * rebuilt whenever frames or durations change. advanceTime adds the passed time, walks the current
 * frame forward until its span contains the new time, plays sounds on the way and then swaps the
 * texture through the Image base. There is at least one frame at all times, which the time
 * calculations rely on.
 */
#include "scene/display/MovieClip.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/media/Sound.h"
#include "scene/events/Event.h"

namespace scene::display {

using platform::lang::ArgumentError;
using platform::lang::ClassInfo;
using platform::lang::Value;

namespace {

// Runs while the base class argument is evaluated, so an empty list is refused before front()
// could read from it.
const textures::TexturePtr& firstTexture(const std::vector<textures::TexturePtr>& textures) {
    if (textures.empty()) throw ArgumentError("Empty texture array");
    return textures.front();
}

ArgumentError invalidFps(double fps) {
    return ArgumentError("Invalid fps: " + Value(fps).toString());
}

} // namespace

MovieClip::MovieClip(const std::vector<textures::TexturePtr>& textures, double fps)
    : Image(firstTexture(textures)) {
    init(textures, fps);
}

MovieClip::~MovieClip() = default;

ClassInfo& MovieClip::staticClassInfo() {
    static ClassInfo info("scene.display::MovieClip", &Image::staticClassInfo());
    return info;
}

void MovieClip::registerClass() {
    using M = MovieClip;
    staticClassInfo()
        .property<M>("totalTime", &M::totalTime)
        .property<M>("currentTime", &M::currentTime)
        .property<M>("numFrames", &M::numFrames)
        .property<M>("loop", &M::loop, &M::setLoop)
        .property<M>("muted", &M::muted, &M::setMuted)
        .property<M>("currentFrame", &M::currentFrame, &M::setCurrentFrame)
        .property<M>("fps", &M::fps, &M::setFps)
        .property<M>("isPlaying", &M::isPlaying)
        .property<M>("isComplete", &M::isComplete);
}

void MovieClip::init(const std::vector<textures::TexturePtr>& textures, double fps) {
    // NaN is no frame rate either.
    if (!(fps > 0)) throw invalidFps(fps);
    mDefaultFrameDuration = 1.0 / fps;
    mLoop = mPlaying = true;
    mCurrentTime = 0;
    mCurrentFrame = 0;
    mTextures = textures;
    // One entry per frame, a null sound meaning silence. At 10 fps three frames last 0.1 each and
    // start at 0, 0.1 and 0.2.
    mSounds.assign(textures.size(), nullptr);
    mDurations.assign(textures.size(), mDefaultFrameDuration);
    mStartTimes.resize(textures.size());
    for (size_t i = 0; i < mStartTimes.size(); ++i)
        mStartTimes[i] = static_cast<double>(i) * mDefaultFrameDuration;
}

// Each start is the previous start plus the previous duration: durations 0.1, 0.5 and 0.2 give
// starts 0, 0.1 and 0.6, for a total of 0.8. Needs at least one frame, because entry 0 is written
// unconditionally.
void MovieClip::updateStartTimes() {
    mStartTimes.resize(mDurations.size());
    mStartTimes[0] = 0;
    for (size_t i = 1; i < mStartTimes.size(); ++i)
        mStartTimes[i] = mStartTimes[i - 1] + mDurations[i - 1];
}

void MovieClip::checkFrameID(int32_t frameID) const {
    if (frameID < 0 || frameID >= numFrames()) throw ArgumentError("Invalid frame id");
}

void MovieClip::addFrame(textures::TexturePtr texture, platform::media::SoundPtr sound, double duration) {
    addFrameAt(numFrames(), std::move(texture), std::move(sound), duration);
}

void MovieClip::addFrameAt(int32_t frameID, textures::TexturePtr texture, platform::media::SoundPtr sound,
                           double duration) {
    // Unlike checkFrameID this accepts an id equal to numFrames, which appends.
    if (frameID < 0 || frameID > numFrames()) throw ArgumentError("Invalid frame id");
    if (duration < 0) duration = mDefaultFrameDuration;
    mTextures.insert(mTextures.begin() + frameID, std::move(texture));
    mSounds.insert(mSounds.begin() + frameID, std::move(sound));
    mDurations.insert(mDurations.begin() + frameID, duration);
    updateStartTimes();
}

void MovieClip::removeFrameAt(int32_t frameID) {
    checkFrameID(frameID);
    // Keeps the vectors from becoming empty, which updateStartTimes, totalTime and advanceTime
    // could not handle.
    if (numFrames() == 1) throw platform::lang::IllegalOperationError("Movie clip must not be empty");
    mTextures.erase(mTextures.begin() + frameID);
    mSounds.erase(mSounds.begin() + frameID);
    mDurations.erase(mDurations.begin() + frameID);
    updateStartTimes();
    // The index must keep pointing at a frame: a step reads its start and duration.
    if (mCurrentFrame >= numFrames()) mCurrentFrame = numFrames() - 1;
}

const textures::TexturePtr& MovieClip::getFrameTexture(int32_t frameID) const {
    checkFrameID(frameID);
    return mTextures[static_cast<size_t>(frameID)];
}

void MovieClip::setFrameTexture(int32_t frameID, textures::TexturePtr texture) {
    checkFrameID(frameID);
    mTextures[static_cast<size_t>(frameID)] = std::move(texture);
}

const platform::media::SoundPtr& MovieClip::getFrameSound(int32_t frameID) const {
    checkFrameID(frameID);
    return mSounds[static_cast<size_t>(frameID)];
}

void MovieClip::setFrameSound(int32_t frameID, platform::media::SoundPtr sound) {
    checkFrameID(frameID);
    mSounds[static_cast<size_t>(frameID)] = std::move(sound);
}

double MovieClip::getFrameDuration(int32_t frameID) const {
    checkFrameID(frameID);
    return mDurations[static_cast<size_t>(frameID)];
}

void MovieClip::setFrameDuration(int32_t frameID, double duration) {
    checkFrameID(frameID);
    mDurations[static_cast<size_t>(frameID)] = duration;
    updateStartTimes();
}

void MovieClip::stop() {
    mPlaying = false;
    setCurrentFrame(0);
}

double MovieClip::totalTime() const {
    return mStartTimes.back() + mDurations.back();
}

// mPlaying stays true when a run finishes, so a clip that does not loop counts as stopped once its
// time reaches the total.
bool MovieClip::isPlaying() const {
    return mPlaying && (mLoop || mCurrentTime < totalTime());
}

void MovieClip::setCurrentFrame(int32_t value) {
    checkFrameID(value);
    mCurrentFrame = value;
    mCurrentTime = 0;
    // The time becomes the sum of the durations before the frame: with durations 0.1, 0.5 and 0.2,
    // frame 2 starts at 0.6.
    for (int32_t i = 0; i < value; ++i)
        mCurrentTime += mDurations[static_cast<size_t>(i)];
    setTexture(mTextures[static_cast<size_t>(value)]);
    playFrameSound(value);
}

void MovieClip::setFps(double value) {
    if (!(value > 0)) throw invalidFps(value);
    // Taken from the old default duration, so it must be computed before that is overwritten.
    // Going from 10 to 20 fps gives 0.05 / 0.1 = 0.5: a frame set to 0.3 becomes 0.15, and a
    // current time of 0.4 becomes 0.2, the same place in the same frame.
    const double factor = (1.0 / value) / mDefaultFrameDuration;
    mDefaultFrameDuration = 1.0 / value;
    mCurrentTime *= factor;
    for (double& duration : mDurations)
        duration *= factor;
    updateStartTimes();
}

void MovieClip::playFrameSound(int32_t frameID) const {
    if (mMuted) return;
    if (const auto& sound = mSounds[static_cast<size_t>(frameID)]) playSound(sound);
}

void MovieClip::playSound(const platform::media::SoundPtr& sound) const {
    sound->play();
}

void MovieClip::advanceTime(double passedTime) {
    // The rest of a run that ended with an event continues here, as a further
    // step of its own, so any surplus costs no stack.
    while (mPlaying && passedTime > 0) {
        const int32_t previousFrame = mCurrentFrame;
        const bool hasCompleteListener = hasEventListener(events::Event::COMPLETE);
        bool dispatchCompleteEvent = false;
        double restTime = 0;
        const double total = totalTime();

        // A run that ended with an event leaves the time at the total and the last frame showing;
        // the return to the start happens only here, in the next step.
        if (mLoop && mCurrentTime >= total) {
            mCurrentTime = 0;
            mCurrentFrame = 0;
        }
        // Skips a finished clip that does not loop, and also a clip whose total is 0, so
        // subtracting the total in the loop below always makes progress.
        if (mCurrentTime < total) {
            mCurrentTime += passedTime;
            const int32_t finalFrame = numFrames() - 1;
            // The comparison is strict, so a time exactly on a frame's end still belongs to that
            // frame. With three frames of 0.1, a looping clip at 0.25 that advances by 0.2 reaches
            // 0.45; without a listener it wraps to 0.15 and settles on frame 1.
            while (mCurrentTime > mStartTimes[static_cast<size_t>(mCurrentFrame)] +
                                      mDurations[static_cast<size_t>(mCurrentFrame)]) {
                bool runEnded = false;
                if (mCurrentFrame == finalFrame) {
                    if (mLoop && !hasCompleteListener) {
                        mCurrentTime -= total;
                        mCurrentFrame = 0;
                    } else {
                        runEnded = true;
                        // With a listener the run stops at the total and the surplus is carried
                        // over: 0.45 against a total of 0.3 leaves 0.15 for the step after the
                        // event.
                        restTime = mCurrentTime - total;
                        dispatchCompleteEvent = hasCompleteListener;
                        mCurrentTime = total;
                    }
                } else {
                    ++mCurrentFrame;
                }
                playFrameSound(mCurrentFrame);
                if (runEnded) break;
            }
            // Catches a time that lands exactly on the total, which the strict comparison above
            // does not treat as the end of the run.
            if (mCurrentFrame == finalFrame && mCurrentTime == total)
                dispatchCompleteEvent = hasCompleteListener;
        }

        if (mCurrentFrame != previousFrame) setTexture(mTextures[static_cast<size_t>(mCurrentFrame)]);
        if (!dispatchCompleteEvent) return;
        // NOTE: the listener may release the clip; keep it for the rest of the step.
        auto keepAlive = shared_from_this();
        dispatchEventWith(events::Event::COMPLETE);
        // mLoop is read after the listener has run, so a change made there counts at once. The
        // outer loop likewise checks mPlaying again, so pausing in the listener drops the
        // remaining time.
        if (!mLoop || restTime <= 0) return;
        passedTime = restTime;
    }
}

} // namespace scene::display
