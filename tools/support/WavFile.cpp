/*
 * Writes a 44-byte header and then the samples, each number split by shifts into little-endian
 * bytes whatever the machine's own order.
 */
#include "tools/support/WavFile.h"

namespace tools::support {

std::vector<uint8_t> WavFile::encode(std::span<const int16_t> samples, int sampleRate) {
    std::vector<uint8_t> out;
    out.reserve(44 + samples.size() * 2);
    auto text = [&](const char* s) {
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<uint8_t>(s[k]));
    };
    auto u32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<uint8_t>(v >> (8 * k)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    text("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 100 samples make 200 data bytes, 236 here
    // and a file of 244.
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<uint32_t>(sampleRate));
    // Bytes a second, then bytes a sample frame and bits a sample; these must change together if
    // the format does.
    u32(static_cast<uint32_t>(sampleRate) * 2);
    u16(2);
    u16(16);
    text("data");
    u32(dataBytes);
    for (int16_t s : samples)
        u16(static_cast<uint16_t>(s));
    return out;
}

} // namespace tools::support
