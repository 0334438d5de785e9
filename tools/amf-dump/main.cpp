// amf-dump: prints the AMF 3 values in a file (a saved experiment, the user-data
// file) as JSON, one document per value. zlib-compressed files are recognised by
// their header, or named with --zlib. A value used more than once prints once,
// later uses as {"$ref": n}. Exit codes: 1 for a file that does not decode, 2 for
// a usage error, a path that cannot be read or an empty file.
#include "AmfJson.h"

#include "platform/lang/Error.h"
#include "platform/utils/ByteArray.h"
#include "tools/support/FileBytes.h"

#include <cstring>
#include <iostream>
#include <iterator>

namespace {

int usage() {
    std::cerr << "usage: amf-dump [--zlib|--raw|--auto] FILE\n"
                 "  Prints each AMF 3 value in FILE (\"-\": standard input) as JSON.\n"
                 "  --auto (the default) inflates the file when it starts with a zlib header.\n"
                 "  A value used more than once prints once, tagged \"$id\": n; later uses print\n"
                 "  as {\"$ref\": n}.\n";
    return 2;
}

// A zlib stream starts with a deflate method byte and a check that makes the
// first two bytes a multiple of 31. No AMF 3 value starts with 0x78.
bool looksLikeZlib(const std::vector<uint8_t>& b) {
    return b.size() >= 2 && (b[0] & 0x0F) == 8 && (b[0] >> 4) <= 7 && ((b[0] << 8) | b[1]) % 31 == 0;
}

} // namespace

int main(int argc, char** argv) {
    enum class Mode { Auto, Zlib, Raw } mode = Mode::Auto;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--zlib"))
            mode = Mode::Zlib;
        else if (!std::strcmp(argv[i], "--raw"))
            mode = Mode::Raw;
        else if (!std::strcmp(argv[i], "--auto"))
            mode = Mode::Auto;
        else if (!path && (argv[i][0] != '-' || !std::strcmp(argv[i], "-")))
            path = argv[i];
        else
            return usage();
    }
    if (!path) return usage();

    std::vector<uint8_t> data;
    if (!std::strcmp(path, "-")) {
        data.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
        std::string why;
        auto file = tools::support::FileBytes::read(path, &why);
        if (!file) {
            std::cerr << "amf-dump: cannot read " << path << ": " << why << "\n";
            return 2;
        }
        data = std::move(*file);
    }

    if (data.empty()) {
        // Nothing printed and status 0 would read as "a file without values".
        std::cerr << "amf-dump: " << path << ": empty file\n";
        return 2;
    }
    platform::utils::ByteArray bytes(std::move(data));
    try {
        if (mode == Mode::Zlib || (mode == Mode::Auto && looksLikeZlib(bytes.data()))) bytes.uncompress();
        while (bytes.bytesAvailable() > 0) {
            uint32_t start = bytes.position();
            try {
                auto value = bytes.readObject();
                std::cout << AmfJson::toJson(value).dump(2, ' ', false,
                                                         nlohmann::ordered_json::error_handler_t::replace)
                          << "\n";
            } catch (const platform::lang::Error& e) {
                std::cerr << "amf-dump: " << path << ": value at byte " << start << ": " << e.toString()
                          << "\n";
                return 1;
            } catch (const AmfJson::TooLarge& e) {
                std::cerr << "amf-dump: " << path << ": value at byte " << start << ": " << e.what() << "\n";
                return 1;
            }
        }
    } catch (const platform::lang::Error& e) {
        std::cerr << "amf-dump: " << path << ": " << e.toString() << "\n";
        return 1;
    }
    return 0;
}
