// agal-asm vertex|fragment [--version N] [FILE]
// Assembles AGAL text (FILE, or standard input) and prints the byte code as one
// line of lowercase hexadecimal. An assembly error, or any line the assembler did
// not understand, goes to standard error with exit code 1; a usage error or a
// file that cannot be read exits with 2.
#include "platform/utils/ByteArray.h"
#include "scene/agal/AGALAssembler.h"
#include "tools/support/FileBytes.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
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
        std::string why;
        auto text = tools::support::FileBytes::readText(file, &why);
        if (!text) {
            std::cerr << "agal-asm: cannot read " << file << ": " << why << "\n";
            return 2;
        }
        source = std::move(*text);
    }

    // The assembler's own traces (warnings, errors) go to standard error; the error
    // text is printed once, below. The assembler skips a line it does not
    // understand with a warning; for the tool that is a failed assembly, since the
    // program would silently lack that instruction.
    static int skippedLines = 0;
    scene::agal::AGALAssembler::setTraceOutput([](const std::string& line) {
        if (line.rfind("warning:", 0) != 0) return;
        std::cerr << line << "\n";
        if (line.rfind("warning: bad line", 0) == 0) ++skippedLines;
    });
    scene::agal::AGALAssembler assembler;
    const auto code = assembler.assemble(mode, source, static_cast<uint32_t>(version));
    if (!assembler.error().empty()) {
        std::cerr << assembler.error() << "\n";
        return 1;
    }
    if (skippedLines > 0) {
        std::cerr << "agal-asm: " << skippedLines << (skippedLines == 1 ? " line was" : " lines were")
                  << " not understood\n";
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
