// "START_UP" on the real start-up path: the application's own bundle, an
// offscreen window on the manual clock, the desktop system "linux".
#include "account/mediator/AnalyticsMediator.h"
#include "account/mediator/ShareMediator.h"
#include "app/command/PhysicsInitModelCommand.h"
#include "app/command/PhysicsInitViewCommand.h"
#include "app/support/AppSession.h"
#include "model/data/ExperimentData.h"
#include "model/data/UserData.h"
#include "platform/events/ErrorEvent.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "platform/media/Sound.h"
#include "scene/text/BitmapFont.h"
#include "shell/OS.h"
#include "shell/manager/RManager.h"
#include "shell/mvc/Mediator.h"
#include "shell/mvc/View.h"
#include "ui/controls/Label.h"
#include "ui/controls/text/BitmapFontTextRenderer.h"
#include "ui/text/BitmapFontTextFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using apptest::AppSession;
using platform::lang::Value;
using shell::OS;

namespace {

class StartUpCommand : public testing::Test, public AppSession {
  protected:
    // Set before SetUp starts the application, because what the start-up registers depends on the
    // system it finds.
    StartUpCommand() { OS::setOsTypeForTests(OS::LINUX); }
    // Takes the override away again, so that tests run later in this process do not inherit it.
    ~StartUpCommand() override { OS::setOsTypeForTests(std::nullopt); }

    // A fatal failure here keeps the test body from running, so the tests can use the facade and
    // the root without checking that the start succeeded.
    void SetUp() override { ASSERT_TRUE(startToLaboratory()); }

    size_t tracesOf(const std::string& text) const { return std::count(traces.begin(), traces.end(), text); }
};

// Hears every name it is given, after everybody registered before it.
class SpyMediator : public shell::mvc::Mediator {
  public:
    // The names are fixed at construction because the view asks for them when the mediator is
    // registered. Only the spy's place among the observers matters, so it handles no notification
    // itself.
    explicit SpyMediator(std::vector<std::string> names)
        : Mediator("SpyMediator"), mNames(std::move(names)) {}
    std::vector<std::string> listNotificationInterests() override { return mNames; }

  private:
    std::vector<std::string> mNames;
};

// The start-up's mediators in the order their observers are called.
const std::vector<std::string>& registeredInOrder() {
    // The order is part of the expectation: the observer test below builds its expected lists by
    // walking these names from front to back.
    static const std::vector<std::string> names{"SceneRootMediator",     "HeaderMediator",
                                                "BodyMediator",          "SettingToolMediator",
                                                "EquipmentToolMediator", "PopupViewMediator"};
    return names;
}

} // namespace

TEST_F(StartUpCommand, RegistersTheProxiesMediatorsSoundsAliasesAndFontsAndNothingForTheBridgesOnLinux) {
    auto facade = AppSession::facade();
    for (const char* proxy :
         {"physicsDataProxy", "thridPartyProxy", "configProxy", "URLRequestProxy", "UserDataProxy"})
        EXPECT_TRUE(facade->retrieveProxy(proxy)) << proxy;
    for (const auto& name : registeredInOrder())
        EXPECT_TRUE(facade->retrieveMediator(name)) << name;
    EXPECT_FALSE(facade->hasMediator("ShareMediator"));
    EXPECT_FALSE(facade->hasMediator("AnalyticsMediator"));

    // The bridges' notifications reach nobody, and sending them harms nothing.
    std::vector<std::string> bridgeNames = account::mediator::ShareMediator().listNotificationInterests();
    for (const auto& name : account::mediator::AnalyticsMediator().listNotificationInterests())
        bridgeNames.push_back(name);
    // Observers are told apart by identity, so each mediator is cast to the pointer type that
    // observerContexts is compared in.
    const std::set<platform::lang::NativePtr> everyMediator = [&] {
        std::set<platform::lang::NativePtr> all;
        for (const auto& name : registeredInOrder())
            all.insert(
                std::dynamic_pointer_cast<platform::lang::NativeObject>(facade->retrieveMediator(name)));
        return all;
    }();
    for (const auto& name : bridgeNames) {
        // An ordinary mediator may listen to a bridge's name as well, so the list need not be
        // empty. Each observer in it just has to be one of the start-up's own.
        for (const auto& context : shell::mvc::View::getInstance()->observerContexts(name))
            EXPECT_TRUE(everyMediator.contains(context)) << name << " reaches a bridge";
        EXPECT_NO_THROW(facade->sendNotification(name, Value("body"))) << name;
    }

    // Registered at once, read in the frames that follow, one a frame.
    auto& manager = shell::manager::RManager::getInstance();
    for (const char* id : app::PhysicsInitModelCommand::soundIds())
        ASSERT_TRUE(manager.getSound(id)) << id;
    // This has to be read before any further frame runs, as each one may fill in another sound.
    EXPECT_EQ(manager.getSound("xiu_fu")->url(), "") << "start-up did not wait for the last one";
    // One frame for each sound and two to spare.
    frames(static_cast<int>(app::PhysicsInitModelCommand::soundIds().size()) + 2);
    for (const char* id : app::PhysicsInitModelCommand::soundIds())
        EXPECT_EQ(manager.getSound(id)->url(), std::string("sounds/") + id + ".mp3") << id;
    // Equal sizes alone would also hold for a sound that was never read, with 0 of 0 bytes. The
    // check for more than zero that follows rules this out.
    EXPECT_EQ(manager.getSound("kai_guai_da_kai")->bytesTotal(),
              manager.getSound("kai_guai_da_kai")->bytesLoaded());
    EXPECT_GT(manager.getSound("kai_guai_da_kai")->bytesTotal(), 0u) << "the bundle has every sound";

    // The addresses are compared, so an alias must lead to the very class info of the class and
    // not to another with the same content.
    auto& registry = platform::lang::ClassRegistry::instance();
    EXPECT_EQ(registry.findByAlias("cn.com.zelvor.physics.data::ExperimentData"),
              &model::data::ExperimentData::staticClassInfo());
    EXPECT_EQ(registry.findByAlias("cn.com.zelvor.physics.data::UserData"),
              &model::data::UserData::staticClassInfo());
    EXPECT_EQ(shell::AppStr::NOTE_FONT_NAME, "NoteFont");
    EXPECT_TRUE(manager.getBitmapFont("SYSTEM_FONT"));
}

TEST_F(StartUpCommand, ObserversAreCalledInTheOrderTheMediatorsWereRegistered) {
    auto facade = AppSession::facade();
    std::vector<std::string> names;
    for (const auto& mediator : registeredInOrder()) {
        ASSERT_TRUE(facade->hasMediator(mediator)) << mediator;
        // Each name is kept once, at its first appearance. The spy is registered with this list,
        // and a repeated name could enter it twice among the observers.
        for (const auto& name : facade->retrieveMediator(mediator)->listNotificationInterests())
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    // Registered after the names are gathered and after the start-up's mediators, so it belongs at
    // the end of every list.
    facade->registerMediator(std::make_shared<SpyMediator>(names));

    // Every name: its listeners in the start-up's order, then the spy.
    for (const auto& name : names) {
        // What should be called comes from the mediators' own interests, what would be called from
        // the view. A name listed by HeaderMediator and PopupViewMediator alone must give those
        // two in that order, then SpyMediator.
        std::vector<std::string> expected, reached;
        for (const auto& mediator : registeredInOrder()) {
            const auto interests = facade->retrieveMediator(mediator)->listNotificationInterests();
            if (std::find(interests.begin(), interests.end(), name) != interests.end())
                expected.push_back(mediator);
        }
        expected.push_back("SpyMediator");
        for (const auto& context : shell::mvc::View::getInstance()->observerContexts(name))
            if (auto* m = dynamic_cast<shell::mvc::IMediator*>(context.get()))
                reached.push_back(m->getMediatorName());
        EXPECT_EQ(reached, expected) << name;
    }
}

TEST_F(StartUpCommand, EachControlMadeAfterwardsGetsARendererAndFormatOfItsOwnInWhiteSystemFont) {
    auto first = std::make_shared<ui::controls::Label>();
    auto second = std::make_shared<ui::controls::Label>();
    // Validating at once makes the text renderers available without running a frame. They are
    // asked for only after this loop.
    for (const auto& label : {first, second}) {
        label->setText("10 V");
        root()->addChild(label);
        label->validate();
    }
    auto a = std::dynamic_pointer_cast<ui::controls::text::BitmapFontTextRenderer>(first->textRenderer());
    auto b = std::dynamic_pointer_cast<ui::controls::text::BitmapFontTextRenderer>(second->textRenderer());
    ASSERT_TRUE(a && b);
    // Pointers are compared: with a shared renderer or format, changing one label would change the
    // other.
    EXPECT_NE(a, b);
    EXPECT_NE(a->textFormat(), b->textFormat());
    const auto& format = *a->textFormat();
    EXPECT_EQ(format.font, shell::manager::RManager::getInstance().getBitmapFont("SYSTEM_FONT"));
    // NaN is unequal even to itself, so an equality check could never pass here.
    EXPECT_TRUE(std::isnan(format.size)) << "the font's own size";
    EXPECT_EQ(format.color, 0xFFFFFFu);
    EXPECT_EQ(format.align, "left");
    EXPECT_EQ(a->smoothing(), "trilinear");
}

// Three kinds of thrown value go through the same timer path. They differ in the text inside the
// block and in whether a line comes before it.
TEST_F(StartUpCommand, AnErrorThrownFromATimerIsTracedInTheFramedBlock) {
    struct Case {
        const char* what;
        std::function<void()> thrower;
        std::string text;
        // The line an Error traces before the block.
        std::string before;
    };
    // An Error's text is its message with its string form joined on directly, and its line before
    // the block is the string form, a space and that text. The event and the string give their
    // bare text and have no line to check.
    const std::vector<Case> cases{
        {"an Error", [] { throw platform::lang::Error("the wire is loose"); },
         "the wire is looseError: the wire is loose",
         "Error: the wire is loose the wire is looseError: the wire is loose"},
        {"an ErrorEvent",
         [] {
             throw Value(std::make_shared<platform::events::ErrorEvent>(platform::events::ErrorEvent::ERROR,
                                                                        false, false, "the file went away"));
         },
         "the file went away", ""},
        {"a plain string", [] { throw std::string("just words"); }, "just words", ""},
    };
    for (const auto& c : cases) {
        // Otherwise a block left by an earlier case could be found in place of this one's.
        traces.clear();
        // A delay of 0 makes the timer due in the next frame, so a single frame is enough to run
        // it and catch what it throws.
        runtime->setTimeout(c.thrower, 0);
        frames(1);
        const std::vector<std::string> block{
            "\t\t\n", ">>>>>>>>>>>报错---->\n【" + c.text + "】\n<<<<<<<<<<<<<<<\n\n\n", "\n\t\t"};
        // The three traces have to stand directly one after another; a trace in between would
        // break the match.
        auto at = std::search(traces.begin(), traces.end(), block.begin(), block.end());
        ASSERT_NE(at, traces.end()) << c.what;
        if (!c.before.empty()) {
            // Stepping back one trace is valid only if the block is not the first thing traced.
            ASSERT_NE(at, traces.begin()) << c.what;
            EXPECT_EQ(*(at - 1), c.before) << c.what;
        }
    }
    // The application goes on.
    frames(2);
    EXPECT_TRUE(root()->stage());
}
