// The application's test kit starts every application as a program's first
// start would, whatever tests ran before it in the same program.
#include "app/support/AppSession.h"
#include "platform/lang/Function.h"
#include "shell/events/PreLoadEvent.h"
#include "shell/manager/ResourceTestKit.h"

#include <gtest/gtest.h>

namespace {

// What a test of the resource manager's users leaves behind: a start-up load
// shared with the later tests of the program, on a context that outlives it.
class SharedStartUpLoad : public resourcetest::ResourceFixture {
  public:
    SharedStartUpLoad() : ResourceFixture(256, 256, resourcetest::StartUpLoad::Shared) {
        bool complete = false;
        shell::manager::RManager::getInstance().addEventListener(shell::events::PreLoadEvent::LOAD_COMPLETE,
                                                                 platform::lang::Function::make(0, [&](auto) {
                                                                     complete = true;
                                                                     return platform::lang::Value();
                                                                 }));
        EXPECT_TRUE(turnUntil([&] { return complete; }));
    }
    void TestBody() override {}
};

} // namespace

TEST(AppSessionKit, AnApplicationAfterASharedStartUpLoadShowsItsOwnLaboratory) {
    { SharedStartUpLoad earlier; }
    apptest::AppSession session;
    ASSERT_TRUE(session.startToLaboratory());
    session.frames(60);
    EXPECT_FALSE(session.entry->splashPicture()) << "the splash has faded and gone";
    auto picture = session.shot("kit-after-a-shared-load.png");
    ASSERT_TRUE(picture);
    // The middle of the window: the bench's dark ground, not the light band
    // that carries the splash's loading bar.
    const uint32_t p = picture->getPixel32(picture->width() * 400 / 1024, picture->height() * 400 / 768);
    EXPECT_LT((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF), 3 * 128u) << std::hex << p;
}
