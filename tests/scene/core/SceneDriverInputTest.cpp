/*
 * Checks what becomes of native mouse, touch, key and resize events once the driver has heard
 * them. The fixture puts a spy in the place of the driver's touch processor, and the spy logs each
 * queued call as a short text, so a test can compare whole sequences of pointer input as strings.
 * A test first calls start(), which builds the driver and hands it the spy, then dispatches native
 * events with send(), then reads the spy's entries. Keys and resizes do not pass through the spy;
 * listeners on the root and on the stage pick them up.
 */
#include "scene/core/DriverFixture.h"

#include "platform/events/Event.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/lang/Function.h"
#include "scene/events/KeyboardEvent.h"
#include "scene/events/ResizeEvent.h"
#include "scene/events/TouchProcessor.h"

#include <sstream>

using drivertest::DriverTest;
using platform::events::MouseEvent;
using platform::events::TouchEvent;
using platform::geom::Rectangle;
using platform::lang::Function;
using scene::core::SceneDriver;

namespace {

// Records what the driver queues, as "id phase x,y pressure width height".
class SpyProcessor : public scene::events::TouchProcessor {
  public:
    using TouchProcessor::TouchProcessor;

    void enqueue(int32_t touchID, std::string_view phase, double globalX, double globalY, double pressure,
                 double width, double height) override {
        std::ostringstream entry;
        // An empty phase is written as "-", so the entry keeps its three fields.
        entry << touchID << ' ' << (phase.empty() ? "-" : phase) << ' ' << globalX << ',' << globalY;
        // Pressure and size are left out when all three are 1, which keeps mouse entries short: "0
        // hover 1,2" against "8 began 20,20 0.5 3 4" for a touch.
        if (pressure != 1.0 || width != 1.0 || height != 1.0)
            entry << ' ' << pressure << ' ' << width << ' ' << height;
        entries.push_back(entry.str());
    }
    void enqueueMouseLeftStage() override { entries.push_back("left"); }
    void dispose() override {
        // The flag is set on top of the base class's own disposal, which still has to run.
        disposed = true;
        TouchProcessor::dispose();
    }

    std::vector<std::string> entries;
    bool disposed = false;
};

// Gives the local and the stage position the same values, so the expected text holds whichever of
// the two is read.
std::shared_ptr<MouseEvent> mouse(const char* type, double x, double y) {
    auto event = std::make_shared<MouseEvent>(type, true, false, x, y);
    event->setStageX(x);
    event->setStageY(y);
    return event;
}

// Size 3 by 4 and pressure 0.5 all differ from 1, so the spy writes them out and a value lost on
// the way would show.
std::shared_ptr<TouchEvent> touch(const char* type, int32_t id, bool primary, double x, double y) {
    auto event = std::make_shared<TouchEvent>(type, true, false, id, primary, x, y, 3, 4, 0.5);
    event->setStageX(x);
    event->setStageY(y);
    return event;
}

} // namespace

class DriverInput : public DriverTest {
  protected:
    void start(std::shared_ptr<Rectangle> viewPort = nullptr) {
        testing::internal::CaptureStdout();
        ready("baseline", std::move(viewPort));
        testing::internal::GetCapturedStdout();
        // Has to follow ready(), because the spy is built on the stage of the driver that exists
        // from then on.
        spy = std::make_shared<SpyProcessor>(driver->stage());
        driver->setTouchProcessor(spy);
    }
    void send(const std::shared_ptr<platform::events::Event>& event) { native().dispatchEvent(event); }

    std::shared_ptr<SpyProcessor> spy;
};

TEST_F(DriverInput, NativePositionsMapThroughTheViewPortOntoTheStage) {
    // Expected positions are (native - view port origin) * stage size / view port size. In the
    // first case 1024 * 1024 / 2048 = 512 and 768 * 768 / 1536 = 384. In the last, 50 - 100 = -50:
    // a point left of the view port is passed on as it is, not clamped to the edge.
    struct Case {
        Rectangle viewPort;
        int stageWidth, stageHeight;
        double x, y;
        const char* queued;
    } cases[] = {
        {{0, 0, 2048, 1536}, 1024, 768, 1024, 768, "0 hover 512,384"},
        {{100, 50, 800, 600}, 800, 600, 100, 50, "0 hover 0,0"},
        {{100, 50, 800, 600}, 800, 600, 50, 50, "0 hover -50,0"},
    };
    for (const Case& c : cases) {
        driver.reset();
        stage3D = std::make_shared<platform::display3d::Stage3D>(host);
        start(std::make_shared<Rectangle>(0, 0, c.stageWidth, c.stageHeight));
        driver->setViewPort(c.viewPort);
        send(mouse("mouseMove", c.x, c.y));
        EXPECT_EQ(spy->entries, std::vector<std::string>{c.queued});
    }
}

// The same "mouseMove" is a hover with the button up and a move with it down. The release queues
// two entries, the end of the press and a hover at the same place, so five events give six
// entries.
TEST_F(DriverInput, TheMouseHoversPressesMovesAndReleases) {
    start();
    send(mouse("mouseMove", 1, 2));
    send(mouse("mouseDown", 1, 2));
    send(mouse("mouseMove", 3, 4));
    send(mouse("mouseUp", 3, 4));
    send(mouse("mouseMove", 5, 6));
    EXPECT_EQ(spy->entries, (std::vector<std::string>{"0 hover 1,2", "0 began 1,2", "0 moved 3,4",
                                                      "0 ended 3,4", "0 hover 3,4", "0 hover 5,6"}));
}

// Touch 7 is the primary one and leaves no entry of its own: the mouse event at the same place
// stands for it under id 0, and queuing both would count one finger twice. Touch 8 keeps its id
// through all its phases.
TEST_F(DriverInput, WithACursorInMultitouchModeThePrimaryTouchComesAsTheMouse) {
    SceneDriver::setMultitouchEnabled(true);
    start();
    send(touch("touchBegin", 7, true, 10, 10));
    send(touch("touchBegin", 8, false, 20, 20));
    send(touch("touchMove", 8, false, 21, 22));
    send(touch("touchEnd", 8, false, 21, 22));
    send(mouse("mouseDown", 10, 10));
    EXPECT_EQ(spy->entries, (std::vector<std::string>{"8 began 20,20 0.5 3 4", "8 moved 21,22 0.5 3 4",
                                                      "8 ended 21,22 0.5 3 4", "0 began 10,10"}));
}

TEST_F(DriverInput, AStoppedInstanceOnlyHearsTheMouseLeave) {
    start();
    std::vector<std::string> keys;
    driver->root()->addEventListener("keyDown", Function::fromLambda([&] { keys.push_back("keyDown"); }));
    driver->stop();
    // The press and the key leave no trace while stopped; the one entry expected below comes from
    // "mouseLeave", by way of enqueueMouseLeftStage().
    send(mouse("mouseDown", 1, 1));
    send(std::make_shared<platform::events::KeyboardEvent>("keyDown", true, true, 65, 65));
    send(std::make_shared<platform::events::Event>("mouseLeave"));
    EXPECT_EQ(spy->entries, std::vector<std::string>{"left"});
    EXPECT_TRUE(keys.empty());
}

TEST_F(DriverInput, KeysReachTheTreeAndAPreventedDefaultReachesTheNativeEvent) {
    start();
    std::vector<uint32_t> codes;
    driver->root()->addEventListener("keyDown", Function::fromLambda([&](const scene::events::EventPtr& e) {
                                         auto& key = static_cast<scene::events::KeyboardEvent&>(*e);
                                         codes.push_back(key.keyCode());
                                         EXPECT_TRUE(key.shiftKey());
                                         EXPECT_EQ(SceneDriver::current(), driver.get());
                                         if (key.keyCode() == 27) key.preventDefault();
                                     }));
    for (uint32_t code : {65u, 27u}) {
        auto native = std::make_shared<platform::events::KeyboardEvent>("keyDown", true, true, code, code, 0,
                                                                        false, false, true);
        // The listener sees a scene event, not this native one, so a preventDefault() made there
        // has to be carried back. Code 65 is let through and stays unprevented; code 27 is
        // prevented and must show it here.
        send(native);
        EXPECT_EQ(native->isDefaultPrevented(), code == 27) << code;
    }
    EXPECT_EQ(codes, (std::vector<uint32_t>{65, 27}));
}

TEST_F(DriverInput, ResizesDuringALostContextArriveAfterItInOrder) {
    SceneDriver::setHandleLostContext(true);
    start();
    std::vector<std::string> resizes;
    driver->stage()->addEventListener("resize", Function::fromLambda([&](const scene::events::EventPtr& e) {
                                          auto& r = static_cast<scene::events::ResizeEvent&>(*e);
                                          resizes.push_back(std::to_string(r.width()) + "x" +
                                                            std::to_string(r.height()));
                                      }));
    native().setSize(800, 600, 1);
    send(std::make_shared<platform::events::Event>("resize"));
    EXPECT_EQ(resizes, std::vector<std::string>{"800x600"});

    stage3D->simulateContextLoss();
    native().setSize(640, 480, 1);
    send(std::make_shared<platform::events::Event>("resize"));
    // The native stage is already at 320x240 when the context comes back, so "640x480" can only
    // appear below if the earlier event's size was noted when it arrived. The two are not merged
    // into one.
    native().setSize(320, 240, 1);
    send(std::make_shared<platform::events::Event>("resize"));
    EXPECT_EQ(resizes.size(), 1u);
    testing::internal::CaptureStdout();
    host.runPending();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(resizes, (std::vector<std::string>{"800x600", "640x480", "320x240"}));
}

TEST_F(DriverInput, AReplacedProcessorIsDisposedAndTakesTheInputAndTheFrames) {
    start();
    auto first = spy;
    auto second = std::make_shared<SpyProcessor>(driver->stage());
    // Setting the processor that is already in place must not dispose it, or the driver would go
    // on with a disposed one.
    driver->setTouchProcessor(first);
    EXPECT_FALSE(first->disposed);
    driver->setTouchProcessor(second);
    EXPECT_TRUE(first->disposed);
    send(mouse("mouseMove", 1, 1));
    EXPECT_TRUE(first->entries.empty());
    EXPECT_EQ(second->entries.size(), 1u);
    EXPECT_THROW(driver->setTouchProcessor(nullptr), platform::lang::TypeError);

    // The null above was refused with an exception, so the second processor is still in place and
    // takes the setting.
    driver->setSimulateMultitouch(true);
    EXPECT_TRUE(second->simulateMultitouch());
}
