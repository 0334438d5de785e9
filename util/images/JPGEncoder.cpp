/*
 * Encodes a picture as a baseline JPEG in memory. The constructor turns the quality into
 * quantisation tables and builds the Huffman tables; encode writes the headers, then takes the
 * picture in 8 by 8 blocks. For each, RGB2YUV fills three sample blocks, and processDU transforms,
 * quantises and Huffman-codes them one after another. Output collects in byteout, with writeBits
 * packing codes through bytenew and bytepos. These buffers belong to the encoder, so one encoder
 * cannot run two encode calls at once.
 */
#include "util/images/JPGEncoder.h"

#include "util/images/BitmapDataPixels.h"
#include "util/images/PixelSource.h"

#include "platform/lang/Error.h"
#include "platform/utils/ByteArray.h"

#include <cmath>

namespace util::images {

namespace {

// For each coefficient in natural (row-major) order, its place in the zig-zag sequence.
constexpr int ZigZag[64] = {
    0,  1,  5,  6,  14, 15, 27, 28, //
    2,  4,  7,  13, 16, 26, 29, 42, //
    3,  8,  12, 17, 25, 30, 41, 43, //
    9,  11, 18, 24, 31, 40, 44, 53, //
    10, 19, 23, 32, 39, 45, 52, 54, //
    20, 22, 33, 38, 46, 51, 55, 60, //
    21, 34, 37, 47, 50, 56, 59, 61, //
    35, 36, 48, 49, 57, 58, 62, 63, //
};

// The example quantisation tables for luminance and chrominance, natural order.
constexpr int YQT[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  //
    12, 12, 14, 19, 26,  58,  60,  55,  //
    14, 13, 16, 24, 40,  57,  69,  56,  //
    14, 17, 22, 29, 51,  87,  80,  62,  //
    18, 22, 37, 56, 68,  109, 103, 77,  //
    24, 35, 55, 64, 81,  104, 113, 92,  //
    49, 64, 78, 87, 103, 121, 120, 101, //
    72, 92, 95, 98, 112, 100, 103, 99,  //
};
constexpr int UVQT[64] = {
    17, 18, 24, 47, 99, 99, 99, 99, //
    18, 21, 26, 66, 99, 99, 99, 99, //
    24, 26, 56, 99, 99, 99, 99, 99, //
    47, 66, 99, 99, 99, 99, 99, 99, //
    99, 99, 99, 99, 99, 99, 99, 99, //
    99, 99, 99, 99, 99, 99, 99, 99, //
    99, 99, 99, 99, 99, 99, 99, 99, //
    99, 99, 99, 99, 99, 99, 99, 99, //
};

// The typical Huffman tables: code counts per length (entry 0 unused), then the
// symbols in code order.
constexpr uint8_t std_dc_luminance_nrcodes[17] = {0, 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr uint8_t std_dc_luminance_values[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// The counts must add up to the length of the value table, here 162, because computeHuffmanTbl and
// writeDHT read one symbol per counted code.
constexpr uint8_t std_ac_luminance_nrcodes[17] = {0, 0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
constexpr uint8_t std_ac_luminance_values[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22,
    0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33,
    0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34,
    0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55,
    0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76,
    0x77, 0x78, 0x79, 0x7a, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96,
    0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5,
    0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4,
    0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1,
    0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa,
};
constexpr uint8_t std_dc_chrominance_nrcodes[17] = {0, 0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
constexpr uint8_t std_dc_chrominance_values[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr uint8_t std_ac_chrominance_nrcodes[17] = {0, 0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
constexpr uint8_t std_ac_chrominance_values[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13,
    0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62,
    0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29,
    0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54,
    0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75,
    0x76, 0x77, 0x78, 0x79, 0x7a, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94,
    0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3,
    0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2,
    0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea,
    0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa,
};

// The size category and extra bits of every coefficient value v in -32767..32767,
// at index 32767 + v. They depend on nothing, so all encoders share one copy.
struct CategoryTables {
    std::vector<int> category = std::vector<int>(65535, 0);
    std::vector<BitString> bitcode = std::vector<BitString>(65535);

    // initCategoryNumber
    CategoryTables() {
        // Category s covers magnitudes from lower to upper - 1, so s = 2 takes 2, 3, -2 and -3.
        // Value 0 stays at category 0 with no bits. At s = 15 the indices reach 0 and 65534, the
        // ends of the table.
        int lower = 1, upper = 2;
        for (int s = 1; s <= 15; ++s) {
            for (int v = lower; v < upper; ++v) {
                category[32767 + v] = s;
                bitcode[32767 + v] = BitString{s, v};
            }
            // For s = 2, -3 gets the bits 00 and -2 gets 01, while 2 and 3 keep 10 and 11, so a
            // leading 0 marks a negative value.
            for (int v = -(upper - 1); v <= -lower; ++v) {
                category[32767 + v] = s;
                // Negative values carry the low bits of v - 1.
                bitcode[32767 + v] = BitString{s, upper - 1 + v};
            }
            lower <<= 1;
            upper <<= 1;
        }
    }
};

const CategoryTables& categoryTables() {
    static const CategoryTables tables;
    return tables;
}

} // namespace

// The quality is held to 1..100 and becomes a percentage for the base tables: 25 gives 200, 50
// gives 100, 75 gives 50. 100 gives 0, which initQuantTables turns into divisors of 1.
JPGEncoder::JPGEncoder(double quality) {
    if (quality <= 0) quality = 1;
    if (quality > 100) quality = 100;
    double scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    // A quality that is not a number scales by 0, as the conversion to int gives.
    int sf = std::isnan(scale) ? 0 : static_cast<int>(scale);
    initHuffmanTbl();
    categoryTables();
    initQuantTables(sf);
}

void JPGEncoder::initQuantTables(int sf) {
    auto scaled = [sf](int base) {
        // Rounds base * sf / 100: 16 at sf 50 gives floor(8.5) = 8. The limits keep a divisor from
        // being zero and let it fit the single byte that writeDQT gives it.
        int v = static_cast<int>(std::floor((static_cast<double>(base) * sf + 50) / 100));
        return v < 1 ? 1 : v > 255 ? 255 : v;
    };
    for (int i = 0; i < 64; ++i) {
        // Stored in zig-zag order, the order in which writeDQT sends them.
        YTable[ZigZag[i]] = scaled(YQT[i]);
        UVTable[ZigZag[i]] = scaled(UVQT[i]);
    }
    // The transform in fDCTQuant leaves each coefficient too large by its row factor, its column
    // factor and 8. Folding these into the reciprocal makes quantising one multiplication. k runs
    // in natural order, so the divisor is looked up through ZigZag.
    static constexpr double aasf[8] = {1.0, 1.387039845, 1.306562965, 1.175875602,
                                       1.0, 0.785694958, 0.5411961,   0.275899379};
    for (int row = 0, k = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col, ++k) {
            fdtbl_Y[k] = 1.0 / (YTable[ZigZag[k]] * aasf[row] * aasf[col] * 8.0);
            fdtbl_UV[k] = 1.0 / (UVTable[ZigZag[k]] * aasf[row] * aasf[col] * 8.0);
        }
    }
}

// Codes count up within a length and gain a zero bit at the next. For the luminance DC counts,
// symbol 0 gets 00; the following value 1 doubles to 2, so symbols 1 to 5 get 010 to 110; then 7
// doubles to 14 and symbol 6 gets 1110. Symbols not listed keep length 0.
JPGEncoder::HuffmanTable JPGEncoder::computeHuffmanTbl(const uint8_t* nrcodes, const uint8_t* std_table) {
    HuffmanTable table{};
    int codevalue = 0;
    int pos_in_table = 0;
    for (int k = 1; k <= 16; ++k) {
        for (int j = 1; j <= nrcodes[k]; ++j) {
            table[std_table[pos_in_table]] = BitString{k, codevalue};
            ++pos_in_table;
            ++codevalue;
        }
        codevalue *= 2;
    }
    return table;
}

void JPGEncoder::initHuffmanTbl() {
    YDC_HT = computeHuffmanTbl(std_dc_luminance_nrcodes, std_dc_luminance_values);
    UVDC_HT = computeHuffmanTbl(std_dc_chrominance_nrcodes, std_dc_chrominance_values);
    YAC_HT = computeHuffmanTbl(std_ac_luminance_nrcodes, std_ac_luminance_values);
    UVAC_HT = computeHuffmanTbl(std_ac_chrominance_nrcodes, std_ac_chrominance_values);
}

void JPGEncoder::writeByte(int value) {
    byteout.push_back(static_cast<uint8_t>(value));
}

void JPGEncoder::writeWord(int value) {
    writeByte((value >> 8) & 0xFF);
    writeByte(value & 0xFF);
}

// Fills each byte from the top; bytepos is the next free bit. An unfinished byte stays in bytenew,
// so codes of successive calls join without gaps: 00 then 110 leaves bytepos at 2. Length 0 writes
// nothing.
void JPGEncoder::writeBits(const BitString& bs) {
    for (int bit = bs.len - 1; bit >= 0; --bit) {
        if (bs.val & (1 << bit)) bytenew |= 1 << bytepos;
        if (--bytepos < 0) {
            writeByte(bytenew);
            // A coded 0xFF would read as a marker: stuff a zero after it.
            if (bytenew == 0xFF) writeByte(0);
            bytenew = 0;
            bytepos = 7;
        }
    }
}

void JPGEncoder::writeAPP0() {
    writeWord(0xFFE0);
    // A segment length counts its own two bytes but not the marker: 2 + 5 + 2 + 1 + 4 + 2 = 16.
    writeWord(16);
    for (int c : {'J', 'F', 'I', 'F', '\0'})
        writeByte(c);
    writeByte(1); // version 1.01
    writeByte(1);
    writeByte(0); // no density units: aspect ratio only
    writeWord(1);
    writeWord(1);
    writeByte(0); // no thumbnail
    writeByte(0);
}

void JPGEncoder::writeDQT() {
    writeWord(0xFFDB);
    // 2 + 2 * (1 + 64): each table has an identifier byte and 64 divisors.
    writeWord(132);
    writeByte(0);
    for (int v : YTable)
        writeByte(v);
    writeByte(1);
    for (int v : UVTable)
        writeByte(v);
}

void JPGEncoder::writeSOF0(int width, int height) {
    writeWord(0xFFC0);
    // 2 + 6 for precision, height, width and component count, + 3 * 3 for the components.
    writeWord(17);
    writeByte(8);
    writeWord(height);
    writeWord(width);
    writeByte(3);
    for (int component = 1; component <= 3; ++component) {
        writeByte(component);
        writeByte(0x11); // no subsampling
        writeByte(component == 1 ? 0 : 1);
    }
}

void JPGEncoder::writeDHT() {
    writeWord(0xFFC4);
    // 418 in decimal: 2 + 2 * (1 + 16 + 12) + 2 * (1 + 16 + 162). It must change with the tables
    // below.
    writeWord(0x01A2);
    auto table = [this](int classAndId, const uint8_t* nrcodes, const uint8_t* values) {
        writeByte(classAndId);
        int count = 0;
        for (int k = 1; k <= 16; ++k) {
            writeByte(nrcodes[k]);
            count += nrcodes[k];
        }
        for (int i = 0; i < count; ++i)
            writeByte(values[i]);
    };
    table(0x00, std_dc_luminance_nrcodes, std_dc_luminance_values);
    table(0x10, std_ac_luminance_nrcodes, std_ac_luminance_values);
    table(0x01, std_dc_chrominance_nrcodes, std_dc_chrominance_values);
    table(0x11, std_ac_chrominance_nrcodes, std_ac_chrominance_values);
}

void JPGEncoder::writeSOS() {
    writeWord(0xFFDA);
    // 2 + 1 + 3 * 2 + 3. The byte after each component number names its DC table in the high digit
    // and its AC table in the low one, and must match the tables encode passes to processDU.
    writeWord(12);
    writeByte(3);
    writeByte(1);
    writeByte(0x00);
    writeByte(2);
    writeByte(0x11);
    writeByte(3);
    writeByte(0x11);
    writeByte(0); // spectral selection 0..63, no successive approximation
    writeByte(0x3F);
    writeByte(0);
}

void JPGEncoder::RGB2YUV(const PixelSource& img, int xpos, int ypos) {
    int width = img.width(), height = img.height();
    int pos = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x, ++pos) {
            int px = xpos + x, py = ypos + y;
            // Outside the picture the block is black; edge pixels are not repeated.
            uint32_t P = px < width && py < height ? img.getPixel32(px, py) : 0;
            double R = (P >> 16) & 0xFF;
            double G = (P >> 8) & 0xFF;
            double B = P & 0xFF;
            // Subtracting 128 centres luminance on zero: white gives 127, black -128. The two
            // colour sums are centred already, since their factors add up to 0.
            YDU[pos] = 0.299 * R + 0.587 * G + 0.114 * B - 128;
            UDU[pos] = -0.16874 * R - 0.33126 * G + 0.5 * B;
            VDU[pos] = 0.5 * R - 0.41869 * G - 0.08131 * B;
        }
    }
}

// Works in place and returns the same pointer. A flat block of -128 sums to -8192 at index 0; with
// divisor 16 that is multiplied by 1 / 128 and becomes -64.
double* JPGEncoder::fDCTQuant(double* data, const std::array<double, 64>& fdtbl) {
    // One eight-point pass of the fast float DCT over d[0], d[step], ..., d[7 * step].
    auto pass = [](double* d, int step) {
        // All eight inputs are read before an output is stored, since both use the same places.
        double d0 = d[0], d1 = d[step], d2 = d[2 * step], d3 = d[3 * step];
        double d4 = d[4 * step], d5 = d[5 * step], d6 = d[6 * step], d7 = d[7 * step];
        double tmp0 = d0 + d7, tmp7 = d0 - d7;
        double tmp1 = d1 + d6, tmp6 = d1 - d6;
        double tmp2 = d2 + d5, tmp5 = d2 - d5;
        double tmp3 = d3 + d4, tmp4 = d3 - d4;

        double tmp10 = tmp0 + tmp3, tmp13 = tmp0 - tmp3;
        double tmp11 = tmp1 + tmp2, tmp12 = tmp1 - tmp2;
        d[0] = tmp10 + tmp11;
        d[4 * step] = tmp10 - tmp11;
        double z1 = (tmp12 + tmp13) * 0.707106781;
        d[2 * step] = tmp13 + z1;
        d[6 * step] = tmp13 - z1;

        tmp10 = tmp4 + tmp5;
        tmp11 = tmp5 + tmp6;
        tmp12 = tmp6 + tmp7;
        double z5 = (tmp10 - tmp12) * 0.382683433;
        double z2 = 0.5411961 * tmp10 + z5;
        double z4 = 1.306562965 * tmp12 + z5;
        double z3 = tmp11 * 0.707106781;
        double z11 = tmp7 + z3, z13 = tmp7 - z3;
        d[5 * step] = z13 + z2;
        d[3 * step] = z13 - z2;
        d[1 * step] = z11 + z4;
        d[7 * step] = z11 - z4;
    };
    for (int row = 0; row < 8; ++row)
        pass(data + 8 * row, 1);
    for (int col = 0; col < 8; ++col)
        pass(data + col, 8);
    // Rounds halves upwards: 2.5 becomes 3 and -2.5 becomes -2.
    for (int i = 0; i < 64; ++i)
        data[i] = std::floor(data[i] * fdtbl[i] + 0.5);
    return data;
}

// Codes one block and returns its quantised DC value, which the caller must pass back as DC for
// the next block of the same component. CDU is overwritten.
double JPGEncoder::processDU(double* CDU, const std::array<double, 64>& fdtbl, double DC,
                             const HuffmanTable& HTDC, const HuffmanTable& HTAC) {
    const auto& [category, bitcode] = categoryTables();
    const BitString& EOB = HTAC[0x00];
    const BitString& M16zeroes = HTAC[0xF0];

    fDCTQuant(CDU, fdtbl);
    for (int i = 0; i < 64; ++i)
        DU[ZigZag[i]] = static_cast<int>(CDU[i]);

    // Only the change is coded: 60 after 64 gives -4, category 3, bits 011. Even with divisor 1
    // the DC value stays between -1024 and 1016, so the difference fits category 11, the last DC
    // symbol.
    int Diff = DU[0] - static_cast<int>(DC);
    if (Diff == 0) {
        writeBits(HTDC[0]);
    } else {
        writeBits(HTDC[category[32767 + Diff]]);
        writeBits(bitcode[32767 + Diff]);
    }

    // Finds the last coefficient that is not zero; at 0 the block has nothing but its DC value.
    int end0pos = 63;
    while (end0pos > 0 && DU[end0pos] == 0)
        --end0pos;
    if (end0pos == 0) {
        writeBits(EOB);
        return DU[0];
    }
    // DU[end0pos] is not zero, so the inner loop stops there at the latest. Twenty zeros before a
    // 3 give one M16zeroes, then symbol 4 * 16 + 2 = 66 and the bits 11.
    for (int i = 1; i <= end0pos; ++i) {
        int startpos = i;
        while (i <= end0pos && DU[i] == 0)
            ++i;
        int nrzeroes = i - startpos;
        if (nrzeroes >= 16) {
            for (int n = 1; n <= nrzeroes / 16; ++n)
                writeBits(M16zeroes);
            nrzeroes &= 0xF;
        }
        writeBits(HTAC[nrzeroes * 16 + category[32767 + DU[i]]]);
        writeBits(bitcode[32767 + DU[i]]);
    }
    // A coefficient at position 63 already completes the block, so no end code follows it.
    if (end0pos != 63) writeBits(EOB);
    return DU[0];
}

std::shared_ptr<platform::utils::ByteArray>
JPGEncoder::encode(const platform::display::BitmapDataPtr& image) {
    if (!image) throw platform::lang::nullObjectError();
    BitmapDataPixels pixels(*image);
    return encode(&pixels);
}

std::shared_ptr<platform::utils::ByteArray> JPGEncoder::encode(const PixelSource* image) {
    if (!image) throw platform::lang::nullObjectError();
    int width = image->width(), height = image->height();
    if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE)
        throw platform::lang::ArgumentError("A JPEG picture must be 1 to 65535 pixels wide and high, not " +
                                            std::to_string(width) + " by " + std::to_string(height));

    // Starts afresh, so bytes left by an encode that threw do not enter this picture.
    byteout.clear();
    bytenew = 0;
    bytepos = 7;
    writeWord(0xFFD8);
    writeAPP0();
    writeDQT();
    writeSOF0(width, height);
    writeDHT();
    writeSOS();

    // One running DC value per component, each starting at 0 as a decoder assumes.
    double DCY = 0, DCU = 0, DCV = 0;
    bytenew = 0;
    bytepos = 7;
    // Steps of 8 round the block count up: a width of 17 takes three blocks, and RGB2YUV fills the
    // excess. The order of the three processDU calls must match the component order in writeSOS.
    for (int ypos = 0; ypos < height; ypos += 8) {
        for (int xpos = 0; xpos < width; xpos += 8) {
            RGB2YUV(*image, xpos, ypos);
            DCY = processDU(YDU, fdtbl_Y, DCY, YDC_HT, YAC_HT);
            DCU = processDU(UDU, fdtbl_UV, DCU, UVDC_HT, UVAC_HT);
            DCV = processDU(VDU, fdtbl_UV, DCV, UVDC_HT, UVAC_HT);
        }
    }

    // One-bits complete the last byte; a full byte of them when it had just ended.
    BitString fillbits{bytepos + 1, (1 << (bytepos + 1)) - 1};
    // With bytepos at 4, five ones go out and writeBits flushes the byte, so the end marker starts
    // on a byte boundary.
    writeBits(fillbits);
    writeWord(0xFFD9);

    auto out = std::make_shared<platform::utils::ByteArray>(std::move(byteout));
    // Gives the moved-from buffer a definite empty state for the next call.
    byteout = {};
    // Leaves the position behind the last byte, so a reader must set it back first.
    out->setPosition(out->length());
    return out;
}

} // namespace util::images
