/*
 * Drives a text field through its by-name properties and through AMF serialisation. Failures are
 * compared by error number, and both classes get an alias before the field is written, so that the
 * reader can rebuild the typed field and the typed format inside it.
 */
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/utils/ByteArray.h"

#include <gtest/gtest.h>

#include <functional>

using platform::text::TextField;
using platform::text::TextFormat;
namespace lang = platform::lang;

namespace {

// Returns 0 when f throws nothing, so matching a nonzero code also proves that the call failed.
// Exceptions other than lang::Error pass through and fail the test.
int errorCode(const std::function<void()>& f) {
    try {
        f();
    } catch (const lang::Error& e) {
        return e.errorID();
    }
    return 0;
}

// The registry outlives a single test, so an alias that is already there is left as it is.
void alias(const lang::ClassInfo& info) {
    auto& registry = lang::ClassRegistry::instance();
    if (registry.aliasOf(info).empty()) registry.registerClassAlias(info.name(), info);
}

} // namespace

TEST(TextFieldClass, FormatByNameRefusesNullAndOtherKindsApart) {
    auto tf = TextField::make();
    EXPECT_EQ(errorCode([&] { tf->setProperty("defaultTextFormat", lang::Value::null()); }), 2007);
    // What AMF gives back for a format whose class had no alias.
    EXPECT_EQ(errorCode([&] { tf->setProperty("defaultTextFormat", lang::Value(lang::Object::make())); }),
              1034);

    auto fmt = TextFormat::make();
    fmt->setProperty("size", 31);
    tf->setProperty("defaultTextFormat", lang::Value(fmt));
    EXPECT_EQ(tf->defaultTextFormat()->size, 31);
}

TEST(TextFieldClass, TravelsThroughAmfWithItsFormat) {
    alias(TextField::staticClassInfo());
    alias(TextFormat::staticClassInfo());
    auto tf = TextField::make();
    tf->setDefaultTextFormat(TextFormat("Verdana", 17, 0x336699));
    tf->setText("Ohm");
    tf->setBorder(true);

    platform::utils::ByteArray bytes;
    bytes.writeObject(lang::Value(tf));
    bytes.setPosition(0);
    auto back = bytes.readObject().asNative<TextField>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text(), "Ohm");
    EXPECT_TRUE(back->border());
    auto fmt = back->defaultTextFormat();
    EXPECT_EQ(fmt->font, "Verdana");
    EXPECT_EQ(fmt->size, 17);
    EXPECT_EQ(fmt->color, 0x336699u);
}
