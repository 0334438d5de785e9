/*
 * Checks how the apparatus catalogue is loaded, what happens when loading fails, and how its items
 * are indexed by class name. The helpers pack XML text the way the loader expects it, write it to
 * a temporary bundle and make that bundle the application directory; PhysicsDataProxy and UserData
 * then read from there. The packed file is preferred, and the built-in copy under data/ serves
 * when the packed one is absent or damaged. The error note is shared state that outlives a single
 * read, so the table of damaged files resets the singletons before each case.
 */
#include "model/data/UserData.h"
#include "model/proxy/PhysicsDataProxy.h"
#include "platform/lang/Object.h"
#include "platform/lang/XMLList.h"
#include "platform/text/TextField.h"
#include "platform/utils/ByteArray.h"
#include "support/model/ModelFixture.h"
#include "util/crypto/Base64.h"
#include "util/data/HashMap.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <set>

using model::data::UserData;
using model::proxy::PhysicsDataProxy;
using platform::lang::Object;
using platform::lang::Value;
using platform::lang::XML;

namespace {

// Building the string from iterators keeps zero bytes, which compressed data may contain and which
// a C string would cut off.
std::string bytesText(const platform::utils::ByteArray& b) {
    return std::string(b.data().begin(), b.data().end());
}

// The bundle's packing: zlib(AMF 3 object), as tools/catalogue-pack writes it.
std::string pack(const Value& wrapper) {
    platform::utils::ByteArray bytes;
    bytes.writeObject(wrapper);
    // Compression works in place on the bytes written so far, so it has to follow writeObject.
    bytes.compress("zlib");
    return bytesText(bytes);
}
std::string packText(const std::string& xml) {
    // The XML goes in as Base64 text under the key "data". A reader has to undo four layers in
    // turn: zlib, AMF, Base64 and XML.
    return pack(Value(Object::make({{"data", Value(util::crypto::Base64::encode(xml))}})));
}

class CatalogueTest : public test::ModelFixture {
  protected:
    // A bundle of our own: the built-in copy, and the packed file when given.
    void bundleWith(const std::string& builtIn, const std::optional<std::string>& packed) {
        test::TempFolder::write(bundle / "data/toolBox.xml", builtIn);
        // Passing nullopt writes no packed file, but it does not remove one that an earlier call
        // left in the same bundle.
        if (packed) test::TempFolder::write(bundle / "toolBox.xml", *packed);
        platform::filesystem::File::setApplicationDirectory(bundle.path());
    }
    test::TempFolder bundle;
};

// Four items that give three index keys: a::A occurs twice, a::B once, and the last item has no
// definitionName. The second a::A also carries a nodeName attribute, to clash with the member of
// that name which the index adds itself.
const char* kSmall = R"(<box><menu name="小" ename="Small">
  <free definitionName="a::A" name="甲" ename="A" icon="A"/>
  <paid definitionName="a::B" name="乙" ename="B" icon="B" id="2" sortId="1"/>
  <free definitionName="a::A" name="甲二" ename="A2" icon="A2" nodeName="mine"/>
  <paid name="无名" ename="Nameless"/>
</menu></box>)";

} // namespace

TEST_F(CatalogueTest, ThePackedCatalogueDecodesToItsSource) {
    auto catalogue = PhysicsDataProxy::EXPERIMENT_XML();
    auto source =
        XML::parse(test::TempFolder::read(std::string(LAB_SOURCE_DIR) + "/assets/data/toolBox.xml"));
    // The packed file has to match the source catalogue, so changing the source without packing it
    // again fails here.
    EXPECT_TRUE(catalogue->equals(*source));
    // This check gives the one above its weight: after a failed read the built-in copy would be
    // served instead, and a match alone could not tell the two apart.
    EXPECT_FALSE(PhysicsDataProxy::readErrorNote());
    // Every call gives a copy of its own.
    auto again = PhysicsDataProxy::EXPERIMENT_XML();
    // Pointers are compared here and contents on the next line, so a caller that changes its tree
    // cannot affect the next caller's.
    EXPECT_NE(again, catalogue);
    EXPECT_TRUE(again->equals(*catalogue));
    EXPECT_EQ(UserData::EXPERIMENT_XML()->toXMLString(), catalogue->toXMLString());
}

TEST_F(CatalogueTest, TheCatalogueOffersEveryKindInTwoLists) {
    auto menu = PhysicsDataProxy::EXPERIMENT_XML()->child("menu")->at(0);
    EXPECT_EQ(menu->attributeValue("name"), "电学实验室");
    EXPECT_EQ(menu->attributeValue("ename"), "Electricity Laboratory");
    // Sets drop duplicates. A size of 26 for both, with 16 free and 10 paid items, shows that no
    // icon and no id is used twice.
    std::set<std::string> kinds, ids;
    const auto items = menu->elements();
    for (const auto& item : *items) {
        SCOPED_TRACE(item->toXMLString());
        std::string group = item->localName();
        EXPECT_TRUE(group == "free" || group == "paid");
        std::string icon = item->attributeValue("icon");
        // The class name must be the icon name behind a fixed package prefix; the icon "ElecWire",
        // for example, needs "experimentalApparatus.Electricity::ElecWire".
        EXPECT_EQ(item->attributeValue("definitionName"), "experimentalApparatus.Electricity::" + icon);
        for (const char* attribute : {"name", "ename", "id", "sortId"})
            EXPECT_FALSE(item->attributeValue(attribute).empty()) << attribute;
        kinds.insert(icon);
        ids.insert(item->attributeValue("id"));
    }
    EXPECT_EQ(kinds.size(), 26u);
    EXPECT_EQ(ids.size(), 26u);
    EXPECT_EQ(menu->elements("free")->length(), 16);
    EXPECT_EQ(menu->elements("paid")->length(), 10);
    // A matching count would not notice one kind swapped for another, so a few are also looked up
    // by name.
    for (const char* kind :
         {"ElecWire", "ElecWireRed", "ElecWireBlue", "InlandElecEnergy", "Capacitance", "ElecTwo"})
        EXPECT_TRUE(kinds.count(kind)) << kind;
}

TEST_F(CatalogueTest, AMissingFileGivesTheBuiltInCopyWithoutANote) {
    bundleWith(kSmall, std::nullopt);
    EXPECT_EQ(PhysicsDataProxy::EXPERIMENT_XML()->child("menu")->at(0)->attributeValue("ename"), "Small");
    // A packed file that is absent counts as a normal state. Only one that is present and
    // unreadable brings up the note.
    EXPECT_FALSE(PhysicsDataProxy::readErrorNote());
}

TEST_F(CatalogueTest, ADamagedFileShowsOneNoteAndTheBuiltInCopyServes) {
    struct Case {
        const char* name;
        std::string packed;
    };
    // The cases fail one layer deeper each time: decompression, AMF decoding, the type of the
    // decoded value, the "data" member, its type, its Base64 and finally the XML inside. Each must
    // end in the same note and the same fallback.
    const Case cases[] = {
        {"not zlib", "<box><menu/></box>"},
        {"zlib of no AMF",
         [] {
             platform::utils::ByteArray b;
             b.writeUTFBytes("\x0A\xFF\xFF\xFF\xFF\x7F");
             b.compress("zlib");
             return bytesText(b);
         }()},
        {"no object", pack(Value("just text"))},
        {"no data member", pack(Value(Object::make({{"other", Value("x")}})))},
        {"data not text", pack(Value(Object::make({{"data", Value(12)}})))},
        {"data not Base64", pack(Value(Object::make({{"data", Value("***")}})))},
        {"data no XML", packText("<box><menu>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case stands for a new run of the program. Without the reset, a note left by the
        // case before could satisfy the checks below.
        shell::SingletonReset::resetAll();
        bundleWith(kSmall, c.packed);
        EXPECT_EQ(PhysicsDataProxy::EXPERIMENT_XML()->child("menu")->at(0)->attributeValue("ename"), "Small");
        auto note = PhysicsDataProxy::readErrorNote();
        ASSERT_TRUE(note);
        EXPECT_EQ(note->text(), "数据读取出错!");
        EXPECT_EQ(note->width(), 400);
        EXPECT_EQ(note->height(), 400);
        EXPECT_TRUE(note->wordWrap());
        EXPECT_FALSE(note->selectable());
        EXPECT_TRUE(note->background());
        EXPECT_EQ(note->backgroundColor(), 0x999999u);
        // The file is still damaged, so this second read fails as well, and it must reuse the note
        // already shown instead of stacking another on top.
        PhysicsDataProxy::EXPERIMENT_XML();
        EXPECT_EQ(PhysicsDataProxy::readErrorNote(), note) << "one note per run";
    }
}

TEST_F(CatalogueTest, ABuiltInCopyThatDoesNotParseReachesTheCallerAndTheNoteStaysOne) {
    // Both copies are bad here, so nothing is left to fall back on and the built-in copy's parse
    // error goes to the caller.
    bundleWith("<box><menu>", std::string("damaged"));
    EXPECT_ANY_THROW(PhysicsDataProxy::EXPERIMENT_XML());
    // The note is there although the call threw, so it is put up before the built-in copy is
    // parsed.
    auto note = PhysicsDataProxy::readErrorNote();
    ASSERT_TRUE(note);
    EXPECT_ANY_THROW(PhysicsDataProxy::EXPERIMENT_XML());
    EXPECT_EQ(PhysicsDataProxy::readErrorNote(), note);
    // Once the copy is mended, the retry succeeds.
    test::TempFolder::write(bundle / "data/toolBox.xml", kSmall);
    // The packed file is still damaged, so "Small" can only come from the mended built-in copy.
    // This shows that the earlier failure was not remembered.
    EXPECT_EQ(PhysicsDataProxy::EXPERIMENT_XML()->child("menu")->at(0)->attributeValue("ename"), "Small");
}

TEST_F(CatalogueTest, TheIndexFindsItemsByClassName) {
    bundleWith(kSmall, packText(kSmall));
    // The index does not exist until the first lookup builds it, so code that reads classHash()
    // directly has to expect null.
    EXPECT_FALSE(UserData::classHash());
    auto b = UserData::getXmlDataFromClassType("a::B");
    ASSERT_TRUE(b);
    // The keys follow the order of the attributes in the XML, with nodeName added last. Its value
    // is the element's name, here "paid".
    EXPECT_EQ(b->keys(), (std::vector<std::string>{"definitionName", "name", "ename", "icon", "id", "sortId",
                                                   "nodeName"}));
    EXPECT_EQ(b->get("nodeName").toString(), "paid");
    EXPECT_EQ(b->get("name").toString(), "乙");

    // Two items of one class: the later one's object, at the first one's place;
    // a nodeName attribute gives way to the element's name.
    auto a = UserData::getXmlDataFromClass(Value("a::A"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->get("name").toString(), "甲二");
    // The item said nodeName="mine", yet the element is a <free>, and the element wins.
    EXPECT_EQ(a->get("nodeName").toString(), "free");
    auto keys = UserData::classHash()->keyList();
    // Four items give three keys because the second a::A replaces the first one's object without
    // adding a key.
    ASSERT_EQ(keys->size(), 3u);
    EXPECT_EQ((*keys)[0].toString(), "a::A");
    EXPECT_EQ((*keys)[2].toString(), "") << "an item without a class name is kept under the empty text";

    // A class that is not in the catalogue gives null, not an empty object.
    EXPECT_FALSE(UserData::getXmlDataFromClassType("a::C"));
}

TEST_F(CatalogueTest, AnItemWithFourAttributesGivesFourMembersAndItsGroup) {
    // The root is called <r> here instead of <box>, which shows that the index does not depend on
    // the root's name.
    bundleWith(R"(<r><menu><free definitionName="x::Y" name="n" ename="e" icon="i"/></menu></r>)",
               std::nullopt);
    auto y = UserData::getXmlDataFromClassType("x::Y");
    ASSERT_TRUE(y);
    // Attributes the item lacks, such as id and sortId, get no key at all, so callers cannot count
    // on finding them.
    EXPECT_EQ(y->keys(), (std::vector<std::string>{"definitionName", "name", "ename", "icon", "nodeName"}));
}
