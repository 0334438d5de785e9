#include "support/RegistryTable.h"

// The test program's main has run the class lists of this layer and below.
TEST(TweenClasses, EveryClassIsMadeByNameReadAndSentThroughAmf) {
    testsupport::checkRegistryTable();
}
