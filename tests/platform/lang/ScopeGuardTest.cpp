#include "platform/lang/ScopeGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>

using platform::lang::ScopeGuard;

namespace {

// Raises `flag` around `body`, as the guarded call sites do.
void raisedAround(bool& flag, bool dismiss, bool fail) {
    flag = true;
    ScopeGuard lower([&] { flag = false; });
    if (fail) throw std::runtime_error("body failed");
    if (dismiss) lower.dismiss();
}

} // namespace

TEST(ScopeGuard, UndoesOnReturnAndOnErrorUnlessDismissed) {
    struct Case {
        bool dismiss, fail, flagAfter;
    } cases[] = {
        {false, false, false}, // normal return: undone
        {false, true, false},  // error: undone, and the error passes on
        {true, false, true},   // dismissed on success: kept
        {true, true, false},   // failing before the dismissal: undone
    };
    for (const Case& c : cases) {
        bool flag = false;
        bool threw = false;
        try {
            raisedAround(flag, c.dismiss, c.fail);
        } catch (const std::runtime_error&) {
            threw = true;
        }
        EXPECT_EQ(threw, c.fail) << c.dismiss << c.fail;
        EXPECT_EQ(flag, c.flagAfter) << c.dismiss << c.fail;
    }
}
