// Any bytes as AMF 3: reading gives a value or one of the runtime's errors,
// never a crash; and a value read once writes out in a form that reads back and
// writes out again byte for byte the same.
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "platform/lang/NativeObject.h"
#include "platform/utils/Amf3Reader.h"
#include "platform/utils/Amf3Writer.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using namespace platform;

namespace {

// One registered class, so that typed objects take the class-table path: alias
// "fuzz.Typed", sealed members "n" and "s", dynamic.
class Typed : public lang::NativeObject {
  public:
    double n() const { return mN; }
    void setN(double v) { mN = v; }
    std::string s() const { return mS; }
    void setS(const std::string& v) { mS = v; }
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static lang::ClassInfo& staticClassInfo() {
        static lang::ClassInfo info("fuzz::Typed", &NativeObject::staticClassInfo());
        return info;
    }

  private:
    double mN = 0;
    std::string mS;
};

bool registerOnce() {
    Typed::staticClassInfo()
        .setDynamic()
        .setFactory([] { return std::make_shared<Typed>(); })
        .property<Typed>("n", &Typed::n, &Typed::setN)
        .property<Typed>("s", &Typed::s, &Typed::setS);
    lang::registerClassAlias("fuzz.Typed", Typed::staticClassInfo());
    return true;
}

std::vector<uint8_t> writeOut(const lang::Value& value) {
    utils::Amf3Writer writer;
    writer.write(value);
    return writer.bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool registered = registerOnce();
    (void)registered;
    lang::Value value;
    try {
        value = utils::Amf3Reader(std::span<const uint8_t>(data, size)).read();
    } catch (const lang::Error&) {
        return 0;
    }
    std::vector<uint8_t> once = writeOut(value);
    std::vector<uint8_t> twice = writeOut(utils::Amf3Reader(once).read());
    if (once != twice) __builtin_trap();
    return 0;
}
