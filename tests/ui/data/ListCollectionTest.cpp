/*
 * Checks a list collection that works on arrays, typed vectors or XML lists through a descriptor
 * matching the kind of data. The fixture logs the collection's events in the order they arrive, so
 * cases can compare whole sequences as well as contents. The cases cover which events a mutation
 * sends, how new data selects a descriptor, how items are converted on the way in, and what
 * happens with bad indices, wrong data and empty collections.
 */
#include "ui/data/ListCollection.h"

#include "platform/lang/Array.h"
#include "platform/lang/Error.h"
#include "platform/lang/Vector.h"
#include "platform/lang/XML.h"
#include "platform/lang/XMLList.h"
#include "scene/events/Event.h"
#include "support/ListenerSpy.h"
#include "ui/data/ArrayListCollectionDataDescriptor.h"
#include "ui/data/VectorIntListCollectionDataDescriptor.h"
#include "ui/data/VectorListCollectionDataDescriptor.h"
#include "ui/data/VectorNumberListCollectionDataDescriptor.h"
#include "ui/data/VectorUintListCollectionDataDescriptor.h"
#include "ui/data/XMLListListCollectionDataDescriptor.h"
#include "ui/events/CollectionEventType.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using platform::lang::Array;
using platform::lang::IllegalOperationError;
using platform::lang::RangeError;
using platform::lang::Value;
using platform::lang::VectorInt;
using testing::ElementsAre;
using ui::data::ListCollection;

// Every event of the collection as "type" or "type:data".
class ListCollectionTest : public testing::Test {
  protected:
    // The listeners write to the fixture's log, so collections watched one after another share it
    // and the log must be cleared between them. Watching one collection twice would log its events
    // twice.
    void watch(ListCollection& c) {
        for (std::string_view type :
             {"change", "reset", "addItem", "removeItem", "replaceItem", "updateItem"})
            c.addEventListener(
                type, platform::lang::Function::fromLambda([this, t = std::string(type)](Value, Value data) {
                    log.push_back(data.isNull() ? t : t + ":" + data.toString());
                }));
    }
    // Listeners are attached after construction, so the initial data leaves nothing in the log.
    // The fixture owns the collection; a second call replaces it and leaves the earlier reference
    // dangling.
    ListCollection& watched(const Value& data) {
        collection = std::make_shared<ListCollection>(data);
        watch(*collection);
        return *collection;
    }

    std::shared_ptr<ListCollection> collection;
    std::vector<std::string> log;
};

TEST_F(ListCollectionTest, WithoutDataItHoldsAnEmptyArray) {
    ListCollection c;
    EXPECT_TRUE(c.data().isArray());
    EXPECT_TRUE(dynamic_cast<ui::data::ArrayListCollectionDataDescriptor*>(c.dataDescriptor().get()));
    EXPECT_EQ(c.length(), 0);
}

TEST_F(ListCollectionTest, MutationsAnnounceChangeThenTheirOwnEvent) {
    // The list runs a,b; a,b,c; z,a,b,c; y,a,b,c; then shift leaves a,b,c and pop leaves a,b. The
    // logged indices follow: added at 2 and 0, replaced at 0, removed at 0 and 2.
    auto& c = watched(Value(Array::make({"a", "b"})));
    c.addItem("c");
    c.unshift("z");
    c.setItemAt("y", 0);
    EXPECT_EQ(c.shift().toString(), "y");
    EXPECT_EQ(c.pop().toString(), "c");
    // The index is not checked against the two items left, and updating changes no content, so
    // "updateItem:5" is logged without a "change".
    c.updateItemAt(5);
    c.removeItem("absent");
    c.removeAll();
    EXPECT_THAT(log,
                ElementsAre("change", "addItem:2", "change", "addItem:0", "change", "replaceItem:0", "change",
                            "removeItem:0", "change", "removeItem:2", "updateItem:5", "change", "reset"));
    log.clear();
    // Clearing an empty collection is silent, but popping from one still announces a removal, at
    // index length - 1 = -1.
    c.removeAll();
    EXPECT_EQ(c.pop().isNull(), true);
    EXPECT_THAT(log, ElementsAre("change", "removeItem:-1"));
}

TEST_F(ListCollectionTest, SettingDataPicksTheDescriptorAndAnnouncesAReset) {
    auto array = Array::make({1});
    auto& c = watched(Value(array));
    // Setting the very same array object again is no change and sends nothing.
    c.setData(Value(array));
    EXPECT_TRUE(log.empty());
    c.setData(Value(Array::make({2})));
    EXPECT_THAT(log, ElementsAre("reset", "change"));
    log.clear();
    // Going from an array to an int vector swaps the descriptor as well as the data, so the reset
    // and change pair arrives twice. The array-to-array swap above gave one pair.
    c.setData(Value(VectorInt::make({1, 2})));
    EXPECT_THAT(log, ElementsAre("reset", "change", "reset", "change"));
    EXPECT_TRUE(dynamic_cast<ui::data::VectorIntListCollectionDataDescriptor*>(c.dataDescriptor().get()));

    log.clear();
    const Value kept = c.data();
    // Null does not replace the data: the current vector is emptied in place and stays the same
    // object. The order is that of removeAll, change before reset.
    c.setData(Value::null());
    EXPECT_THAT(log, ElementsAre("change", "reset"));
    EXPECT_EQ(c.data().asNative(), kept.asNative());
    EXPECT_EQ(c.length(), 0);
}

TEST_F(ListCollectionTest, DataOfTheWrongKindFailsAtTheFirstUseOfEachDescriptor) {
    struct Case {
        ui::data::IListCollectionDataDescriptorPtr descriptor;
        const char* message;
    };
    const Case cases[] = {
        {std::make_shared<ui::data::ArrayListCollectionDataDescriptor>(),
         "Expected Array. Received [class String] instead."},
        {std::make_shared<ui::data::VectorIntListCollectionDataDescriptor>(),
         "Expected Vector.<int>. Received [class String] instead."},
        {std::make_shared<ui::data::VectorUintListCollectionDataDescriptor>(),
         "Expected Vector.<uint>. Received [class String] instead."},
        {std::make_shared<ui::data::VectorNumberListCollectionDataDescriptor>(),
         "Expected Vector.<Number>. Received [class String] instead."},
        {std::make_shared<ui::data::VectorListCollectionDataDescriptor>(),
         "Expected Vector. Received [class String] instead."},
        {std::make_shared<ui::data::XMLListListCollectionDataDescriptor>(),
         "Expected XMLList. Received [class String] instead."},
    };
    ListCollection c;
    c.setData("text"); // accepted; the array descriptor stays
    for (const Case& k : cases) {
        // Installing a descriptor does not look at the data; the mismatch shows when length()
        // first uses it.
        c.setDataDescriptor(k.descriptor);
        try {
            (void)c.length();
            // Reached when nothing was thrown. It records a failure without ending the test, so
            // the remaining descriptors are still tried.
            ADD_FAILURE() << k.message;
        } catch (const IllegalOperationError& e) {
            EXPECT_STREQ(e.what(), k.message);
        }
    }
}

TEST_F(ListCollectionTest, TypedVectorsConvertTheirItemsAndRefuseIndicesOutside) {
    // One item goes in by setItemAt and then by addItemAt, because the two convert differently.
    // With 2.5 in an int vector, setting stores 0 and inserting stores 2. Inserting -3 in a uint
    // vector wraps to 4294967296 - 3 = 4294967293.
    struct Case {
        Value data;
        Value item;
        std::string setStores, addInserts;
    };
    const Case cases[] = {
        {Value(VectorInt::make({7})), Value(2.5), "0", "2"},
        {Value(platform::lang::VectorUint::make({7})), Value(-3), "0", "4294967293"},
        {Value(platform::lang::VectorNumber::make({7})), Value("1.5"), "0", "1.5"},
        {Value(platform::lang::VectorNumber::make({7})), Value::null(), "0", "0"},
        {Value(platform::lang::VectorAny::make({Value(7)})), Value("s"), "s", "s"},
    };
    for (const Case& c : cases) {
        ListCollection collection(c.data);
        collection.setItemAt(c.item, 0);
        EXPECT_EQ(collection.getItemAt(0).toString(), c.setStores) << c.item.toString();
        collection.addItemAt(c.item, 0);
        EXPECT_EQ(collection.getItemAt(0).toString(), c.addInserts) << c.item.toString();

        // Watching starts after the two successful mutations, so anything in the log would come
        // from the failing calls.
        watch(collection);
        EXPECT_THROW(collection.getItemAt(5), RangeError);
        EXPECT_THROW(collection.removeItemAt(5), RangeError);
        EXPECT_THROW(collection.setItemAt(c.item, 5), RangeError);
        EXPECT_TRUE(log.empty());         // the error comes before any event
        collection.addItemAt(c.item, 50); // inserting past the end appends
        // One original item, one inserted at 0 and one appended make 3.
        EXPECT_EQ(collection.length(), 3);
        log.clear();
    }
}

TEST_F(ListCollectionTest, XMLListItemsAreNodes) {
    auto list = platform::lang::XML::parse("<r><a/><b/></r>")->children();
    // The braces matter: ListCollection c(Value(list)) would declare a function.
    ListCollection c{Value(list)};
    EXPECT_EQ(c.length(), 2);
    // The string is turned into a node, giving a, c, b.
    c.addItemAt("<c/>", 1);
    EXPECT_EQ(c.getItemAt(1).asNative<platform::lang::XML>()->name(), "c");
    const Value b = c.getItemAt(2);
    EXPECT_EQ(c.getItemIndex(b), 2);
    EXPECT_EQ(c.removeItemAt(0).asNative<platform::lang::XML>()->name(), "a");
    // Unlike the vectors, an XML list answers an index past the end with null instead of a
    // RangeError.
    EXPECT_TRUE(c.getItemAt(9).isNull());
    c.removeAll();
    // The collection works on the caller's list itself, so clearing it empties that list too.
    EXPECT_EQ(list->length(), 0);
}

TEST_F(ListCollectionTest, AddingACollectionToItselfAppendsOneCopy) {
    ListCollection c{Value(Array::make({1, 2}))};
    // The source grows while it is being read, so the call has to stop after the two original
    // items: 1,2,1,2.
    c.addAll(c);
    EXPECT_EQ(c.length(), 4);
    c.addAllAt(ListCollection(Value(Array::make({9}))), 1);
    EXPECT_EQ(c.getItemAt(1).toInt32(), 9);
}

TEST_F(ListCollectionTest, DisposeCallsBackWithEachItemAndNeedsACallback) {
    ListCollection c{Value(Array::make({"a", "b"}))};
    std::vector<std::string> disposed;
    // Disposing hands the items to the callback but does not remove them; the length is still 2
    // afterwards.
    c.dispose(platform::lang::Function::fromLambda([&](Value item) { disposed.push_back(item.toString()); }));
    EXPECT_THAT(disposed, ElementsAre("a", "b"));
    EXPECT_EQ(c.length(), 2);
    EXPECT_THROW(c.dispose(nullptr), platform::lang::TypeError);
    // With no items the callback is never needed, so null passes here.
    ListCollection().dispose(nullptr);
}

} // namespace
