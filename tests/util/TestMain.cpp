#include "platform/lang/ClassRegistry.h"
#include "util/UtilClasses.h"

#include <gtest/gtest.h>

// The class tables are filled by the same start-up calls as the program's, for
// this layer and those below it.
int main(int argc, char** argv) {
    platform::lang::ClassRegistry::setCheckRegistration(true);
    util::registerUtilClasses();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
