#include "support/RegistryTable.h"

TEST(ModelClasses, EveryClassIsMadeReadAndTravelsThroughAmf) {
    testsupport::checkRegistryTable();
}
