/*
 * Checks that the bench finds its magnet class by name, creates the object once and then returns
 * the same one. The failing call must come before the class is registered, and the same bench must
 * succeed later, which shows that the failure was not kept.
 */
#include "shell/base/BaseEquipment.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "platform/lang/NativeObject.h"

#include <gtest/gtest.h>

using shell::base::BaseEquipment;

TEST(BaseEquipment, TheMagnetModuleIsMadeByNameOnceAndAMissingClassIsRetried) {
    BaseEquipment bench;
    // No class of that name exists until a test enters one.
    EXPECT_THROW(bench.qvrMag(), platform::lang::ReferenceError);

    // Static, like the counter, because the process-wide registry outlives this test body.
    static platform::lang::ClassInfo magnet("qvrCom::qvrMagnet",
                                            &platform::lang::NativeObject::staticClassInfo());
    static int made = 0;
    magnet.setFactory([] {
        ++made;
        return std::make_shared<platform::lang::NativeObject>();
    });
    platform::lang::ClassRegistry::instance().add(magnet);
    auto first = bench.qvrMag();
    EXPECT_TRUE(first.isNative());
    EXPECT_EQ(bench.qvrMag().identity(), first.identity());
    EXPECT_EQ(made, 1);
}
