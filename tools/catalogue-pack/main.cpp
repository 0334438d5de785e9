// catalogue-pack: packs the apparatus catalogue for the bundle. The XML text
// (which must parse) is Base64-encoded, put as the member "data" of one AMF 3
// object, and the whole is zlib-compressed. Exit codes: 1 for a source that is
// not well-formed XML, 2 for a usage error or a file that cannot be read or
// written.
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "platform/lang/XML.h"
#include "platform/utils/ByteArray.h"
#include "tools/support/FileBytes.h"
#include "util/crypto/Base64.h"

#include <cstring>
#include <iostream>

namespace {

int usage() {
    std::cerr << "usage: catalogue-pack SOURCE.xml OUTPUT\n"
                 "  Writes OUTPUT as zlib(AMF 3 {\"data\": Base64(SOURCE)}), the bundle's toolBox.xml.\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || argv[1][0] == '-' || argv[2][0] == '-') return usage();
    std::string why;
    auto text = tools::support::FileBytes::readText(argv[1], &why);
    if (!text) {
        std::cerr << "catalogue-pack: cannot read " << argv[1] << ": " << why << "\n";
        return 2;
    }
    try {
        platform::lang::XML::parse(*text);
    } catch (const platform::lang::Error& e) {
        std::cerr << "catalogue-pack: " << argv[1] << " is not well-formed XML: " << e.message() << "\n";
        return 1;
    }
    auto wrapper = platform::lang::Object::make();
    wrapper->set("data", platform::lang::Value(util::crypto::Base64::encode(*text)));
    platform::utils::ByteArray packed;
    packed.writeObject(platform::lang::Value(wrapper));
    packed.compress("zlib");
    if (!tools::support::FileBytes::write(argv[2], packed.data())) {
        std::cerr << "catalogue-pack: cannot write " << argv[2] << "\n";
        return 2;
    }
    return 0;
}
