/*
 * Runs the shared registry check on class names starting with one of two prefixes.
 */
#include "support/RegistryTable.h"

TEST(ModelClasses, EveryClassIsMadeReadAndTravelsThroughAmf) {
    testsupport::checkRegistryTable([](const std::string& name) {
        return name.starts_with("cn.com.zelvor.physics.data::") ||
               name.starts_with("cn.com.zelvor.physics.model");
    });
}
