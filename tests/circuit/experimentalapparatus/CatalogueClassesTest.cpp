#include "circuit/experimentalapparatus/EABase.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/XML.h"
#include "platform/lang/XMLList.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

// The toolbox offers apparatus by class name, and saved experiments name their
// apparatus the same way: a C++ class renamed must keep the name it registers,
// or the toolbox and every old experiment lose that apparatus.
TEST(CatalogueClasses, EveryToolboxEntryNamesAnApparatusTheRegistryCanMake) {
    auto catalogue = platform::lang::XML::parse(
        test::TempFolder::read(std::string(LAB_SOURCE_DIR) + "/assets/data/toolBox.xml"));
    auto menu = catalogue->child("menu")->at(0);
    ASSERT_TRUE(menu);
    int entries = 0;
    const auto items = menu->elements();
    for (const auto& item : *items) {
        const std::string name = item->attributeValue("definitionName");
        SCOPED_TRACE(name);
        const platform::lang::ClassInfo* info = platform::lang::ClassRegistry::instance().find(name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->name(), name);
        // What the bench asks before it makes one (making one needs the atlases).
        EXPECT_TRUE(info->factory());
        EXPECT_TRUE(info->isSubclassOf(circuit::experimentalapparatus::EABase::staticClassInfo()));
        ++entries;
    }
    EXPECT_EQ(entries, 26);
}
