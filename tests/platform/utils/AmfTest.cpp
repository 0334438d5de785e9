/*
 * Checks the AMF3 reader and writer against exact bytes, by round trips, and with damaged or
 * oversized input. Values are encoded to bytes, shown as hex where the wire format matters,
 * decoded again and compared by a strict recursive equality. Three small classes supply typed
 * objects; their properties and aliases must be registered before any typed value is written or
 * read, which the fixture does once for the suite. Failing reads are expected to end in the
 * runtime's own errors and, through ByteArray, to leave the position where it was.
 */
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Date.h"
#include "platform/lang/Error.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Object.h"
#include "platform/lang/XML.h"
#include "platform/utils/Amf3Reader.h"
#include "platform/utils/Amf3Writer.h"
#include "platform/utils/ByteArray.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace platform::lang;
using platform::utils::Amf3Reader;
using platform::utils::Amf3Writer;
using platform::utils::ByteArray;
using Bytes = std::vector<uint8_t>;

namespace {

// A small typed hierarchy: a sealed base, a dynamic record deriving from it, and
// an unrelated sealed class.
class Shape : public NativeObject {
  public:
    int32_t id() const { return mId; }
    void setId(int32_t v) { mId = v; }
    const ClassInfo& classInfo() const override { return staticClassInfo(); }
    // The class description is a local static, created on first use. A derived class names its
    // base's description here, so the base exists first.
    static ClassInfo& staticClassInfo() {
        static ClassInfo info("test.amf::Shape", &NativeObject::staticClassInfo());
        return info;
    }

  private:
    int32_t mId = 0;
};

// Mixes the kinds of member a serialiser must tell apart: ordinary ones, the read-only area, the
// transient cache, and dynamic members added at run time.
class Record : public Shape {
  public:
    std::string name() const { return mName; }
    void setName(const std::string& v) { mName = v; }
    Value extra() const { return mExtra; }
    void setExtra(Value v) { mExtra = std::move(v); }
    double area() const { return 42; }
    const ClassInfo& classInfo() const override { return staticClassInfo(); }
    static ClassInfo& staticClassInfo() {
        static ClassInfo info("test.amf::Record", &Shape::staticClassInfo());
        return info;
    }
    std::string cache;

  private:
    std::string mName;
    Value mExtra;
};

class Fixed : public NativeObject {
  public:
    double x() const { return mX; }
    void setX(double v) { mX = v; }
    const ClassInfo& classInfo() const override { return staticClassInfo(); }
    static ClassInfo& staticClassInfo() {
        static ClassInfo info("test.amf::Fixed", &NativeObject::staticClassInfo());
        return info;
    }

  private:
    double mX = 0;
};

// Runs its body once per process, because the class descriptions are static and a second run would
// add the same properties again.
void registerTestClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    Shape::staticClassInfo().property<Shape>("id", &Shape::id, &Shape::setId);
    // The final true marks cache as transient, which keeps it out of the encoded object although
    // it has a setter.
    Record::staticClassInfo()
        .setDynamic()
        .setFactory([] { return std::make_shared<Record>(); })
        .property<Record>("name", &Record::name, &Record::setName)
        .property<Record>("extra", &Record::extra, &Record::setExtra)
        .property<Record>("area", &Record::area) // read-only: never written
        .addProperty(
            "cache", [](const NativeObject& o) { return Value(static_cast<const Record&>(o).cache); },
            [](NativeObject& o, const Value& v) { static_cast<Record&>(o).cache = v.toString(); }, true);
    Fixed::staticClassInfo()
        .setFactory([] { return std::make_shared<Fixed>(); })
        .property<Fixed>("x", &Fixed::x, &Fixed::setX);
    // The alias is spelled with a dot where the class name has two colons, so a test can see which
    // of the two went onto the wire. Shape has no alias and is not written on its own.
    registerClassAlias("test.amf.Record", Record::staticClassInfo());
    registerClassAlias("test.amf.Fixed", Fixed::staticClassInfo());
}

// A new writer for each call starts with empty reference tables, so the bytes do not depend on
// what was encoded earlier.
Bytes encode(const Value& v) {
    Amf3Writer w;
    w.write(v);
    return w.bytes();
}

Value decode(const Bytes& bytes) {
    Amf3Reader r(bytes);
    Value v = r.read();
    // Bytes left over would mean that the reader misjudged a length even though the value looks
    // right.
    EXPECT_EQ(r.position(), bytes.size());
    return v;
}

std::string hex(const Bytes& bytes) {
    std::string out;
    // Two digits, a space and the terminating zero fill the buffer exactly.
    char buf[4];
    for (auto b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", b);
        out += buf;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

Bytes unhex(std::string_view text) {
    Bytes out;
    // The condition is the same as i < text.size(), so empty text gives no bytes. The step of 3
    // skips two digits and a space.
    for (size_t i = 0; i + 1 < text.size() + 1; i += 3)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    return out;
}

// Structural equality that also demands the same kinds (int is not Number,
// null is not undefined) and the same holes.
void expectSame(const Value& a, const Value& b, const std::string& path = "value") {
    SCOPED_TRACE(path);
    // A failed ASSERT leaves just this call, so the remaining members of an enclosing array or
    // object are still compared. The type is checked first because the accessors below rely on it.
    ASSERT_EQ(a.type(), b.type());
    switch (a.type()) {
    case ValueType::Number:
        // NaN is not equal to itself, so it needs its own test.
        if (std::isnan(a.asNumber()))
            EXPECT_TRUE(std::isnan(b.asNumber()));
        else
            EXPECT_EQ(a.asNumber(), b.asNumber());
        return;
    case ValueType::Array: {
        auto &x = *a.asArray(), &y = *b.asArray();
        ASSERT_EQ(x.length(), y.length());
        for (uint32_t i = 0; i < x.length(); ++i) {
            // A hole and a stored undefined read alike through get, so presence is compared
            // separately.
            EXPECT_EQ(x.hasIndex(i), y.hasIndex(i));
            expectSame(x.get(i), y.get(i), path + "[" + std::to_string(i) + "]");
        }
        ASSERT_EQ(x.namedOrNull() != nullptr, y.namedOrNull() != nullptr);
        if (x.namedOrNull()) {
            ASSERT_EQ(x.namedOrNull()->keys(), y.namedOrNull()->keys());
            for (auto& [k, v] : x.namedOrNull()->members())
                expectSame(v, y.namedOrNull()->get(k), path + "." + k);
        }
        return;
    }
    case ValueType::Object: {
        auto &x = *a.asObject(), &y = *b.asObject();
        EXPECT_EQ(x.className(), y.className());
        // The key lists are compared in order, so members that come back in a different sequence
        // count as a difference.
        ASSERT_EQ(x.keys(), y.keys());
        for (auto& [k, v] : x.members())
            expectSame(v, y.get(k), path + "." + k);
        return;
    }
    case ValueType::ByteArray:
        EXPECT_EQ(a.asByteArray()->data(), b.asByteArray()->data());
        return;
    case ValueType::Native: {
        auto &x = *a.asNative(), &y = *b.asNative();
        // Class descriptions are compared by address, since each class has a single one.
        ASSERT_EQ(&x.classInfo(), &y.classInfo());
        if (auto dx = a.asNative<Date>()) {
            EXPECT_EQ(dx->time(), b.asNative<Date>()->time());
        } else if (auto xx = a.asNative<XML>()) {
            EXPECT_TRUE(xx->equals(*b.asNative<XML>()));
        } else {
            // Covers just what the writer sends: members with a setter that are not transient.
            // This includes those inherited from base classes.
            for (auto* p : x.classInfo().allProperties())
                if (p->set && !p->transient) expectSame(p->get(x), p->get(y), path + "." + p->name);
            ASSERT_EQ(x.dynamicMembers() != nullptr, y.dynamicMembers() != nullptr);
            // Wraps copies of the dynamic members as plain objects so that the Object branch above
            // can compare them.
            if (x.dynamicMembers())
                expectSame(Value(std::make_shared<Object>(*x.dynamicMembers())),
                           Value(std::make_shared<Object>(*y.dynamicMembers())), path + ".<dynamic>");
        }
        return;
    }
    default:
        EXPECT_TRUE(a.strictEquals(b)) << a.toString() << " vs " << b.toString();
    }
}

class Amf3 : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerTestClasses(); }
};

} // namespace

TEST_F(Amf3, EncodesTheWireFormat) {
    auto bytes = std::make_shared<ByteArray>(Bytes{1, 2});
    // The same object twice in one array must be written once and then referred to. The array
    // itself is object 0 and the shared object is 1, so the reference is 1 << 1 = 02.
    auto shared = Object::make();
    // Lengths and counts carry a low bit of 1 when the data follows and 0 for a reference: "ab"
    // has length byte 2 << 1 | 1 = 05, and its repeat is 00, entry 0. The empty string is written
    // as 01 each time and takes no entry. Integers use 7 bits per byte and 8 in a fourth, so 128
    // is 81 00.
    struct Case {
        Value value;
        const char* wire;
        // What comes back, where the format has no such kind.
        std::optional<Value> readsAs = std::nullopt;
    } cases[] = {
        {Value(), "00"},
        {Value::null(), "01"},
        {Value(false), "02"},
        {Value(true), "03"},
        {Value(0), "04 00"},
        {Value(127), "04 7F"},
        {Value(128), "04 81 00"},
        {Value(16384), "04 81 80 00"},
        {Value(0x200000), "04 80 C0 80 00"},
        {Value(0x0FFFFFFF), "04 BF FF FF FF"},
        {Value(-1), "04 FF FF FF FF"},
        {Value(-0x10000000), "04 C0 80 80 00"},
        {Value(0x10000000), "05 41 B0 00 00 00 00 00 00", Value(268435456.0)}, // outside 29 bits
        {Value(uint32_t(7)), "04 07", Value(7)},
        {Value(1.0), "05 3F F0 00 00 00 00 00 00"}, // a Number stays one
        {Value(""), "06 01"},
        {Value("ab"), "06 05 61 62"},
        {Value(Array::make({"ab", "ab", "", ""})), "09 09 01 06 05 61 62 06 00 06 01 06 01"},
        {Value(Object::make({{"a", 1}})), "0A 0B 01 03 61 04 01 01"},
        {Value(Array::make({Object::make({{"a", 1}}), Object::make({{"a", 2}})})),
         "09 05 01 0A 0B 01 03 61 04 01 01 0A 01 00 04 02 01"},
        {Value(Array::make({shared, shared})), "09 05 01 0A 0B 01 01 0A 02"},
        {Value(bytes), "0C 05 01 02"},
        {Value(Date::make(1.0)), "08 01 3F F0 00 00 00 00 00 00"},
        {Value(XML::parse("<a b=\"1\"/>")), "0B 15 3C 61 20 62 3D 22 31 22 2F 3E"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.wire);
        EXPECT_EQ(hex(encode(c.value)), c.wire);
        // Decodes the expected bytes from the table, not the writer's output, so a fault shared by
        // both sides cannot hide.
        expectSame(decode(unhex(c.wire)), c.readsAs.value_or(c.value));
    }
}

TEST_F(Amf3, RoundTripsNestedData) {
    auto inner = Array::make({1, 2.5, Value::null(), Value(), "x"});
    // An array can carry named members beside its indexed ones, and both parts have to survive.
    inner->named().set("label", "named member");
    auto sparse = Array::make({"first"});
    sparse->set(3, "after a hole");
    // The inner array appears twice, directly and three levels down, so its second appearance is
    // read back through a reference. The time has a fraction of a second, which a reader working
    // in whole seconds would lose.
    auto doc = Object::make({
        {"int", -7},
        {"big", 1e300},
        {"nan", std::nan("")},
        {"text", "中文 text"},
        {"empty", ""},
        {"yes", true},
        {"nothing", Value::null()},
        {"missing", Value()},
        {"inner", inner},
        {"sparse", sparse},
        {"nested", Object::make({{"deeper", Object::make({{"deepest", Array::make({inner})}})}})},
        {"bytes", std::make_shared<ByteArray>(Bytes{0, 255, 10})},
        {"when", Date::make(1798759805250.0)},
        {"xml", XML::parse("<a><b>t</b></a>")},
    });
    expectSame(decode(encode(Value(doc))), Value(doc));

    auto back = decode(encode(Value(sparse))).asArray();
    EXPECT_TRUE(back->isHole(1));
    EXPECT_TRUE(back->isHole(2));
}

TEST_F(Amf3, TypedObjectsTravelByAliasWithSealedMembersBaseFirst) {
    auto r = std::make_shared<Record>();
    r->setId(9);
    r->setName("lamp");
    r->setExtra(Value(Array::make({1, 2})));
    r->cache = "not written";
    r->setProperty("added", Value("dynamic member"));
    // The trait byte 3B is 3 << 4 | 0B: three sealed members, dynamic, with object and traits
    // inline. The alias length 1F is 15 << 1 | 1. Neither area nor cache is among the three names.
    Bytes wire = encode(Value(r));

    // Inline traits: 3 sealed members, dynamic; then the alias and the names, base class first.
    std::string expectedHead =
        "0A 3B 1F " + hex(Bytes{'t', 'e', 's', 't', '.', 'a', 'm', 'f', '.', 'R', 'e', 'c', 'o', 'r', 'd'}) +
        " 05 69 64 09 6E 61 6D 65 0B 65 78 74 72 61";
    // Just the head is compared. The member values follow it, and the round trip below checks
    // those.
    EXPECT_EQ(hex(wire).substr(0, expectedHead.size()), expectedHead);

    Value back = decode(wire);
    auto copy = back.asNative<Record>();
    ASSERT_NE(copy, nullptr);
    expectSame(back, Value(r));
    // A newly made Record starts with an empty cache, so this shows that the old content was not
    // carried along.
    EXPECT_EQ(copy->cache, "");
    EXPECT_EQ(copy->getProperty("added").toString(), "dynamic member");
    // The alias is for the wire; once decoded, the object reports its real class name again.
    EXPECT_EQ(getQualifiedClassName(back), "test.amf::Record");
}

TEST_F(Amf3, SharedTraitsAndObjectReferencesKeepIdentity) {
    auto a = std::make_shared<Fixed>();
    a->setX(1.5);
    auto b = std::make_shared<Fixed>();
    auto bytes = std::make_shared<ByteArray>(Bytes{7});
    // The list repeats one typed object and one byte array, while b is a separate object whose
    // traits were already sent with a.
    auto list = Array::make({a, b, a, bytes, bytes});
    auto back = decode(encode(Value(list))).asArray();
    // Equal contents would not be enough here: positions 0 and 2 must be the same object, and 0
    // and 1 different ones in spite of their shared traits.
    EXPECT_EQ(back->get(0).identity(), back->get(2).identity());
    EXPECT_NE(back->get(0).identity(), back->get(1).identity());
    EXPECT_EQ(back->get(3).identity(), back->get(4).identity());
    EXPECT_EQ(back->get(0).asNative<Fixed>()->x(), 1.5);
    EXPECT_EQ(back->get(1).asNative<Fixed>()->x(), 0);
}

TEST_F(Amf3, UnknownAliasReadsAsPlainObjectAndWritesBackTheSame) {
    // Alias "test.unknown::Thing", one sealed member x = 1, dynamic member y = "z".
    Bytes wire = unhex("0A 1B 27 74 65 73 74 2E 75 6E 6B 6E 6F 77 6E 3A 3A 54 68 69 6E 67 03 78 04 01 "
                       "03 79 06 03 7A 01");
    Value v = decode(wire);
    ASSERT_TRUE(v.isObject());
    // The alias is kept as the object's class name; without it, writing the object back would lose
    // its type.
    EXPECT_EQ(v.asObject()->className(), "test.unknown::Thing");
    EXPECT_EQ(v.asObject()->keys(), (std::vector<std::string>{"x", "y"}));
    expectSame(decode(encode(v)), v);
}

TEST_F(Amf3, SealedClassDropsMembersItDoesNotHave) {
    // Alias "test.amf.Fixed" as dynamic traits with members x = 2 and stray = true.
    Bytes wire =
        unhex("0A 0B 1D 74 65 73 74 2E 61 6D 66 2E 46 69 78 65 64 03 78 04 02 0B 73 74 72 61 79 03 01");
    Value v = decode(wire);
    auto fixed = v.asNative<Fixed>();
    ASSERT_NE(fixed, nullptr);
    // The wire holds the integer 2, and the Number property takes it. The unknown member after it
    // is read to its end and dropped, without spoiling the rest.
    EXPECT_EQ(fixed->x(), 2);
    EXPECT_FALSE(fixed->hasProperty("stray"));
}

TEST_F(Amf3, ByteArrayReadsValuesInSequenceAndSurvivesAFile) {
    ByteArray out;
    out.writeObject(Value(Object::make({{"k", 1}})));
    out.writeObject(Value("second"));
    // Compresses both values as one block, so they can be read again only after the whole block is
    // unpacked.
    out.compress();
    std::string path = ::testing::TempDir() + "amf-test.bin";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data().data()), out.length());

    std::ifstream file(path, std::ios::binary);
    ByteArray in(Bytes(std::istreambuf_iterator<char>(file), {}));
    in.uncompress();
    // Each read takes up where the last one stopped. Reference tables must not run on from one
    // value to the next, or the second could not be read on its own terms.
    expectSame(in.readObject(), Value(Object::make({{"k", 1}})));
    EXPECT_EQ(in.readObject().toString(), "second");
    EXPECT_EQ(in.bytesAvailable(), 0u);
    EXPECT_THROW(in.readObject(), EOFError);
    std::remove(path.c_str());

    // The format is big-endian whatever the byte array's own setting.
    ByteArray little;
    // Number bytes have an order, so 1.5 would come out reversed if the writer followed this
    // setting.
    little.setEndian(platform::utils::Endian::LITTLE);
    little.writeObject(Value(1.5));
    EXPECT_EQ(hex(little.data()), "05 3F F8 00 00 00 00 00 00");
}

TEST_F(Amf3, WriterRefusesCyclesAndExcessiveNesting) {
    auto loop = Array::make();
    loop->push(Value(loop));
    EXPECT_THROW(encode(Value(loop)), ArgumentError);
    // The array holds a shared pointer to itself, so it would not be freed unless this link is
    // cut.
    loop->setLength(0); // let it go

    // There is no cycle here, just 300 arrays inside each other, so the depth limit must stop the
    // writer. The different error type keeps the two causes apart.
    Value deep = Value(1);
    for (int i = 0; i < 300; ++i)
        deep = Value(Array::make({deep}));
    EXPECT_THROW(encode(deep), RangeError);
}

TEST_F(Amf3, ReaderRefusesHostileInputWithoutMovingThePosition) {
    // Each "09 03 01" opens an array with one item and no named members, and the next one is that
    // item.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "09 03 01 ";
    deep += "01";
    // Several rows claim far more than they deliver. 8F FF FF F3 asks for 4194303 sealed names and
    // 87 FF FF FF for 16777215 bytes, so a count must be checked against the data left before
    // memory is reserved for it.
    const char* cases[] = {
        "",                     // nothing at all
        "FF",                   // no such marker
        "06",                   // length missing
        "06 09 61",             // text shorter than its length
        "06 00",                // string reference into an empty table
        "09 03 01 09 00",       // an array holding itself
        "09 03 01 09 02",       // object reference past the table
        "0A 05",                // traits reference into an empty table
        "0A 07 01",             // externalizable traits
        "09 FF FF FF FF 01",    // a dense part far larger than the data
        "0A 8F FF FF F3 01",    // millions of sealed names in a few bytes
        "0C 87 FF FF FF",       // a byte array longer than the data
        "0D 07 00 00 00 00 01", // a vector of ints cut short
        "11 03 00",             // dictionaries are not supported
        "0B 07 3C 61 3E",       // malformed XML
        "05 3F F0",             // a double cut short
        deep.c_str(),           // nested past the limit
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        ByteArray bytes(unhex(c));
        EXPECT_THROW(bytes.readObject(), Error);
        // After a failure the position is back at the start, so a caller can tell that nothing was
        // consumed.
        EXPECT_EQ(bytes.position(), 0u);
    }
}

TEST_F(Amf3, TextRepeatedByReferenceCannotExhaustMemory) {
    // A long text read once, then repeated by two-byte references (as a value, or
    // as the name of a sealed member that every object of the class copies),
    // would make gigabytes of a few megabytes.
    const size_t length = size_t(1) << 20;
    const uint32_t copies = 100;
    // Borrows the writer's integer encoding and cuts off the marker byte. This works up to
    // 0x0FFFFFFF; above that the writer would switch to a Number.
    auto u29 = [](uint32_t v) {
        Amf3Writer w;
        w.write(Value(int32_t(v)));
        return Bytes(w.bytes().begin() + 1, w.bytes().end());
    };
    // Builds an array of 100 items by hand: one full item, then 99 short repeats. The writer is
    // not used for this, so the input has exactly the intended shape.
    auto array = [&](const Bytes& first, const Bytes& repeat) {
        Bytes out{0x09};
        Bytes count = u29(copies << 1 | 1);
        out.insert(out.end(), count.begin(), count.end());
        out.push_back(0x01);
        out.insert(out.end(), first.begin(), first.end());
        for (uint32_t i = 1; i < copies; ++i)
            out.insert(out.end(), repeat.begin(), repeat.end());
        return out;
    };
    // The text alone is one megabyte, and the 99 repeats add two or three bytes each, yet copying
    // it for every item would take a hundred.
    Bytes text = u29(uint32_t(length) << 1 | 1);
    text.insert(text.end(), length, 'a');

    Bytes firstString{0x06};
    firstString.insert(firstString.end(), text.begin(), text.end());
    // One sealed member, no class name, not dynamic; its value null.
    Bytes firstObject{0x0A, 0x13, 0x01};
    firstObject.insert(firstObject.end(), text.begin(), text.end());
    firstObject.push_back(0x01);

    // The second wire repeats an object by its traits: 0A 01 points to entry 0 and the last 01 is
    // the null value, so the long member name would be copied for each object.
    for (const Bytes& wire : {array(firstString, {0x06, 0x00}), array(firstObject, {0x0A, 0x01, 0x01})}) {
        ByteArray bytes(wire);
        EXPECT_THROW(bytes.readObject(), Error);
        EXPECT_EQ(bytes.position(), 0u);
    }

    // The same text a few times over is fine.
    auto few = Array::make({std::string(length, 'a'), std::string(length, 'a'), std::string(length, 'a')});
    expectSame(decode(encode(Value(few))), Value(few));
}

TEST_F(Amf3, HugeSparseIndexBecomesANamedMember) {
    // An array whose only item sits at index 4000000000.
    Value v = decode(unhex("09 01 15 34 30 30 30 30 30 30 30 30 30 04 01 01"));
    ASSERT_TRUE(v.isArray());
    // The index would need a dense array of four billion items, so the array keeps length 0 and
    // the digits stay a name.
    EXPECT_EQ(v.asArray()->length(), 0u);
    EXPECT_EQ(v.asArray()->named().get("4000000000").toInt32(), 1);
}

TEST_F(Amf3, TruncatedOrMutatedDataNeverGetsPastTheErrors) {
    auto r = std::make_shared<Record>();
    r->setName("r");
    r->setExtra(
        Value(Array::make({Date::make(5), XML::parse("<a/>"), std::make_shared<ByteArray>(Bytes{1})})));
    // The same record twice puts an object reference into the data, beside a date, XML, bytes and
    // a plain object, so that cuts and damage can hit each of these kinds.
    Bytes wire = encode(Value(Array::make({r, r, Object::make({{"name", "r"}, {"n", 1e9}})})));

    // The array is complete only with its last byte, so every shorter prefix, the empty one
    // included, must report the end of data.
    for (size_t n = 0; n < wire.size(); ++n) {
        Amf3Reader reader(std::span<const uint8_t>(wire.data(), n));
        EXPECT_THROW(reader.read(), EOFError) << "prefix of " << n << " bytes";
    }

    // Any outcome but an exception outside the runtime's errors (or a crash) is fine.
    std::mt19937 random(12345);
    for (int round = 0; round < 4000; ++round) {
        Bytes damaged = wire;
        for (int k = 0; k < 3; ++k)
            damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
        // Damaged bytes may still form a valid value, so success is accepted too. Just the
        // runtime's Error is caught; a standard exception such as a failed allocation would escape
        // and fail the test.
        try {
            Amf3Reader(damaged).read();
        } catch (const Error&) {
        }
    }
}
