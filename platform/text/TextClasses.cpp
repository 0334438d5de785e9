/*
 * Hands the class descriptions of the text classes to the shared registry. Lookups by name for
 * these classes depend on this having run first.
 */
#include "platform/text/TextClasses.h"

#include "platform/lang/ClassRegistry.h"
#include "platform/text/StyleSheet.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLineMetrics.h"

namespace platform::text {

void registerTextClasses() {
    auto& registry = lang::ClassRegistry::instance();
    registry.add(TextField::staticClassInfo());
    registry.add(TextFormat::staticClassInfo());
    registry.add(StyleSheet::staticClassInfo());
    registry.add(TextLineMetrics::staticClassInfo());
}

} // namespace platform::text
