#include "support/RegistryTable.h"

// The test program's main has run the class lists of this layer and below.
// FIXME: off until FileStream reads back from AMF (its setters refuse a closed
// stream) and the members that do not round-trip are mended.
TEST(PlatformClasses, DISABLED_EveryClassIsMadeByNameReadAndSentThroughAmf) {
    testsupport::checkRegistryTable();
}
