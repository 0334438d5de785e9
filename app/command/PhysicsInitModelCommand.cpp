/*
 * Fills the model side at start-up: it sets the logger, registers the proxies, then the sounds,
 * then the class aliases. registerSounds hands each id to addSound, which gives the manager an
 * unloaded Sound and puts the same object in a file-local queue. Timers drain that queue after
 * execute has returned, so a sound can be looked up before its data is there. A current Runtime
 * with a stage is needed, as the queue takes its pace from the stage's frame rate.
 */
#include "app/command/PhysicsInitModelCommand.h"

#include "model/data/ExperimentData.h"
#include "model/data/UserData.h"
#include "model/proxy/ConfigProxy.h"
#include "model/proxy/PhysicsDataProxy.h"
#include "model/proxy/ThridPartyProxy.h"
#include "model/proxy/URLRequestProxy.h"
#include "model/proxy/UserDataProxy.h"
#include "platform/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/media/Sound.h"
#include "shell/SoundStr.h"
#include "shell/logging/Printer.h"
#include "shell/logging/StringWriter.h"
#include "shell/manager/RManager.h"
#include "shell/mvc/IFacade.h"

#include <deque>
#include <string>

namespace app {

using shell::SoundStr;

namespace {

// Decoding every sound inside "START_UP" would hold the splash for the whole
// audio: the frames that follow read them, one sound a frame, while the bench
// comes up. The chain of timers owns the queue; when it is empty, or the
// runtime goes with its timers, the queue goes too and the next sound starts a
// new one. Sounds are held weakly: one dropped from the manager is not read.
class SoundLoadQueue {
  public:
    // Appends to the queue in use or starts one. A new queue gets its timer before its first item
    // is pushed, which works because the timer's function runs later, not inside next.
    static void enqueue(const std::shared_ptr<platform::media::Sound>& sound, std::string url) {
        auto queue = current().lock();
        if (!queue) {
            queue = std::make_shared<SoundLoadQueue>();
            current() = queue;
            next(queue);
        }
        queue->mPending.push_back({sound, std::move(url)});
    }

  private:
    struct Item {
        std::weak_ptr<platform::media::Sound> sound;
        std::string url;
    };

    // Must stay weak: the pending timer's closure is what keeps the queue alive. A strong pointer
    // here would leave a drained queue with no timer, and later sounds would wait in it for good.
    static std::weak_ptr<SoundLoadQueue>& current() {
        static std::weak_ptr<SoundLoadQueue> queue;
        return queue;
    }
    // A frame's time apart, so no frame pays for more than one.
    static void next(std::shared_ptr<SoundLoadQueue> queue) {
        auto& runtime = platform::Runtime::current();
        // The delay is one frame in milliseconds: a rate of 50 gives 1000 / 50 = 20, and a rate of
        // 0 falls back to 16 instead of dividing by zero.
        const double rate = runtime.stage()->frameRate();
        runtime.setTimeout(
            [queue] {
                if (queue->mPending.empty()) return;
                Item item = std::move(queue->mPending.front());
                queue->mPending.pop_front();
                // Armed before the load, so the chain goes on even if load throws. After the last
                // item no timer is set, and the queue ends with this closure.
                if (!queue->mPending.empty()) next(queue);
                if (auto sound = item.sound.lock()) sound->load(item.url);
            },
            rate > 0 ? 1000 / rate : 16);
    }

    std::deque<Item> mPending;
};

} // namespace

platform::lang::ClassInfo& PhysicsInitModelCommand::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.command::PhysicsInitModelCommand",
                                          &SimpleCommand::staticClassInfo());
    return info;
}

void PhysicsInitModelCommand::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<PhysicsInitModelCommand>(); });
}

const std::array<const char*, 11>& PhysicsInitModelCommand::soundIds() {
    static const std::array<const char*, 11> ids{SoundStr::BUMMING,
                                                 SoundStr::BURN_OUT,
                                                 SoundStr::LAMP_BURN_OUT,
                                                 SoundStr::TACK_PHOTO,
                                                 SoundStr::AN_ZHUAN_DIAN_CHI,
                                                 SoundStr::DAO_XIAN_LIAN_JIE,
                                                 SoundStr::DELETE_SOUND,
                                                 SoundStr::KAI_GUAI_DA_KAI,
                                                 SoundStr::KAI_GUAN_HE_XIA,
                                                 SoundStr::TUO_CHU_DONG_XI,
                                                 SoundStr::XIU_FU};
    return ids;
}

void PhysicsInitModelCommand::execute(const shell::mvc::INotificationPtr&) {
    shell::logging::Printer::setLogger(std::make_shared<shell::logging::StringWriter>("String", true));

    facade->registerProxy(std::make_shared<model::proxy::PhysicsDataProxy>());
    facade->registerProxy(std::make_shared<model::proxy::ThridPartyProxy>());
    facade->registerProxy(std::make_shared<model::proxy::ConfigProxy>());
    facade->registerProxy(std::make_shared<model::proxy::URLRequestProxy>());
    facade->registerProxy(std::make_shared<model::proxy::UserDataProxy>());

    registerSounds();

    using model::data::ExperimentData;
    using model::data::UserData;
    // The alias is the class's own name, so a change to that name also changes what saved data is
    // matched against.
    platform::lang::registerClassAlias(ExperimentData::staticClassInfo().name(),
                                       ExperimentData::staticClassInfo());
    platform::lang::registerClassAlias(UserData::staticClassInfo().name(), UserData::staticClassInfo());
}

void PhysicsInitModelCommand::registerSounds() {
    for (const char* id : soundIds())
        addSound(id);
}

void PhysicsInitModelCommand::addSound(const std::string& str) {
    auto sound = std::make_shared<platform::media::Sound>();
    // The manager must have the sound first: the queue holds it weakly, and the local pointer ends
    // with this call.
    shell::manager::RManager::getInstance().addSound(str, sound);
    SoundLoadQueue::enqueue(sound, "sounds/" + str + ".mp3");
}

} // namespace app
