#pragma once

#include "util/images/BitString.h"

#include "platform/display/Forward.h"
#include "platform/lang/Forward.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace util::images {

class PixelSource;

// Baseline JPEG with a JFIF 1.01 header: the example quantisation tables scaled by
// the quality (1 to 100), the typical Huffman tables, Y, Cb and Cr at full
// resolution. Every table is built once by the constructor, so one encoder can
// encode any number of pictures.
class JPGEncoder {
  public:
    // The frame header stores each side in 16 bits.
    static constexpr int MAX_SIDE = 65535;

    explicit JPGEncoder(double quality = 50);

    // The complete file, its position at its end. A null image throws the runtime's
    // null-reference error; a side of 0 or over MAX_SIDE throws ArgumentError.
    std::shared_ptr<platform::utils::ByteArray> encode(const PixelSource* image);
    // The same for a runtime bitmap; a disposed one throws ArgumentError #2015.
    std::shared_ptr<platform::utils::ByteArray> encode(const platform::display::BitmapDataPtr& image);

  private:
    using HuffmanTable = std::array<BitString, 256>;

    static HuffmanTable computeHuffmanTbl(const uint8_t* nrcodes, const uint8_t* std_table);
    void initHuffmanTbl();
    void initQuantTables(int sf);
    void writeByte(int value);
    void writeWord(int value);
    void writeBits(const BitString& bs);
    void writeAPP0();
    void writeDQT();
    void writeSOF0(int width, int height);
    void writeDHT();
    void writeSOS();
    void RGB2YUV(const PixelSource& img, int xpos, int ypos);
    double* fDCTQuant(double* data, const std::array<double, 64>& fdtbl);
    double processDU(double* CDU, const std::array<double, 64>& fdtbl, double DC, const HuffmanTable& HTDC,
                     const HuffmanTable& HTAC);

    std::array<int, 64> YTable{};
    std::array<int, 64> UVTable{};
    std::array<double, 64> fdtbl_Y{};
    std::array<double, 64> fdtbl_UV{};
    HuffmanTable YDC_HT{};
    HuffmanTable UVDC_HT{};
    HuffmanTable YAC_HT{};
    HuffmanTable UVAC_HT{};

    std::vector<uint8_t> byteout;
    int bytenew = 0;
    int bytepos = 7;
    std::array<int, 64> DU{};
    double YDU[64] = {};
    double UDU[64] = {};
    double VDU[64] = {};
};

} // namespace util::images
