// agal-asm vertex|fragment [--version N] [FILE]
// Assembles AGAL text (FILE, or standard input) and prints the byte code as one
// line of lowercase hexadecimal. An assembly error goes to standard error with
// exit code 1; a usage error exits with 2.
#include "platform/utils/ByteArray.h"
#include "scene/agal/AGALAssembler.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

int usage() {
    std::cerr << "usage: agal-asm vertex|fragment [--version N] [FILE]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string mode, file;
    unsigned long version = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--version") {
            if (++i >= argc) return usage();
            char* end = nullptr;
            version = std::strtoul(argv[i], &end, 10);
            if (*end != '\0' || version > 0xffffffffUL) return usage();
        } else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (mode.empty()) {
            mode = arg;
        } else if (file.empty()) {
            file = arg;
        } else {
            return usage();
        }
    }
    if (mode != "vertex" && mode != "fragment") return usage();

    std::string source;
    if (file.empty() || file == "-") {
        source.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::cerr << "agal-asm: cannot read " << file << "\n";
            return 2;
        }
        source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The assembler's own traces (warnings, errors) go to standard error; the error
    // text is printed once, below.
    scene::agal::AGALAssembler::setTraceOutput([](const std::string& line) {
        if (line.rfind("warning:", 0) == 0) std::cerr << line << "\n";
    });
    scene::agal::AGALAssembler assembler;
    const auto code = assembler.assemble(mode, source, static_cast<uint32_t>(version));
    if (!assembler.error().empty()) {
        std::cerr << assembler.error() << "\n";
        return 1;
    }
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : code->data()) {
        hex += digits[b >> 4];
        hex += digits[b & 0xf];
    }
    std::cout << hex << "\n";
    return 0;
}
