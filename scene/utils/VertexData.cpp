/*
 * Stores vertices as one flat array of doubles, STRIDE elements per vertex, holding position,
 * colour with alpha, and texture coordinates. Accessors turn a vertex number into an element index
 * through checkedIndex, which raises a RangeError for a range outside the array; several range
 * operations first shorten their count with clampedCount. The premultiplied flag decides whether
 * stored colour channels already contain the alpha factor, so colour reads divide it out and
 * colour writes multiply it in. The array length and mNumVertices must change together.
 */
#include "scene/utils/VertexData.h"

#include "platform/lang/Error.h"
#include "platform/lang/NumberFormat.h"
#include "platform/lang/Value.h"
#include "scene/utils/MatrixUtil.h"

#include <algorithm>
#include <limits>

namespace scene::utils {

using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;
using platform::lang::NumberFormat;

namespace {

constexpr int32_t STRIDE = VertexData::ELEMENTS_PER_VERTEX;
constexpr int32_t RED = VertexData::COLOR_OFFSET;
constexpr int32_t ALPHA = VertexData::COLOR_OFFSET + 3;

// The index reported is an element index into the raw array, not a vertex number, and can be
// negative.
[[noreturn]] void outOfRange(int64_t index, size_t length) {
    throw platform::lang::RangeError("Error #1125: The index " + std::to_string(index) + " is out of range " +
                                         std::to_string(length) + ".",
                                     1125);
}

// The integer part of a channel, as the runtime's int() conversion gives it.
int32_t channel(double value) {
    // Casting a double outside the int32 range is undefined, so only values known to fit take the
    // direct cast; NaN fails both comparisons and goes to toInt32.
    if (value >= 0.0 && value < 2147483648.0) return static_cast<int32_t>(value);
    return platform::lang::Value(value).toInt32();
}

// Splits 0xRRGGBB into channels from 0 to 1 and scales them; bits above the lower 24 are ignored.
// 0xFF8000 with multiplier 0.5 stores 0.5, about 0.251 and 0.
void writeColor(double* vertex, uint32_t color, double multiplier) {
    vertex[RED] = ((color >> 16) & 0xFF) / 255.0 * multiplier;
    vertex[RED + 1] = ((color >> 8) & 0xFF) / 255.0 * multiplier;
    vertex[RED + 2] = (color & 0xFF) / 255.0 * multiplier;
}

} // namespace

VertexData::VertexData(int32_t numVertices, bool premultipliedAlpha)
    : mPremultipliedAlpha(premultipliedAlpha) {
    // Gives the new vertices their defaults, and raises a RangeError for a negative count.
    setNumVertices(numVertices);
}

size_t VertexData::checkedIndex(int32_t vertexID, int32_t count) const {
    // Computed in 64 bits, because a large vertex number times STRIDE could overflow an int32.
    const int64_t first = static_cast<int64_t>(vertexID) * STRIDE;
    if (vertexID < 0) outOfRange(first, mRawData.size());
    const int64_t end = (static_cast<int64_t>(vertexID) + count) * STRIDE;
    // When the range starts inside the array but runs past it, the error names the first missing
    // element rather than the start.
    if (end > static_cast<int64_t>(mRawData.size()))
        outOfRange(std::max(first, static_cast<int64_t>(mRawData.size())), mRawData.size());
    return static_cast<size_t>(first);
}

// A negative count means everything from vertexID on. With 10 vertices, starting at 8, counts of 5
// and -1 both give 2; starting at 12 gives -2, raised to 0. A negative vertexID is not corrected
// here: with a count above 0, checkedIndex rejects it afterwards.
int32_t VertexData::clampedCount(int32_t vertexID, int32_t numVertices) const {
    if (numVertices < 0 || static_cast<int64_t>(vertexID) + numVertices > mNumVertices)
        numVertices = mNumVertices - vertexID;
    return std::max(numVertices, 0);
}

void VertexData::setNumVertices(int32_t value) {
    if (value < 0) outOfRange(static_cast<int64_t>(value) * STRIDE, mRawData.size());
    mRawData.resize(static_cast<size_t>(value) * STRIDE, 0.0);
    // New vertices are zero except for alpha, which becomes 1. The loop starts at the old vertex
    // count, so mNumVertices may be updated only after it; when shrinking, it has nothing to do.
    for (size_t i = static_cast<size_t>(mNumVertices) * STRIDE + ALPHA; i < mRawData.size(); i += STRIDE)
        mRawData[i] = 1.0;
    mNumVertices = value;
}

VertexData VertexData::clone(int32_t vertexID, int32_t numVertices) const {
    numVertices = clampedCount(vertexID, numVertices);
    VertexData result(0, mPremultipliedAlpha);
    // Returning before checkedIndex lets a start beyond the last vertex give an empty copy instead
    // of a RangeError.
    if (numVertices == 0) return result;
    const size_t first = checkedIndex(vertexID, numVertices);
    result.mRawData.assign(mRawData.begin() + static_cast<ptrdiff_t>(first),
                           mRawData.begin() + static_cast<ptrdiff_t>(first + size_t(numVertices) * STRIDE));
    result.mNumVertices = numVertices;
    return result;
}

void VertexData::copyTo(VertexData& targetData, int32_t targetVertexID, int32_t vertexID,
                        int32_t numVertices) const {
    copyTransformedTo(targetData, targetVertexID, nullptr, vertexID, numVertices);
}

// Copies raw elements, transforming only the positions, and a null matrix means a plain copy. The
// count is clamped to the source, but the target is not enlarged: if the range does not fit there,
// checkedIndex throws before anything is written. Colours are copied as stored, whatever the two
// premultiplied flags say.
void VertexData::copyTransformedTo(VertexData& targetData, int32_t targetVertexID, const Matrix* matrix,
                                   int32_t vertexID, int32_t numVertices) const {
    numVertices = clampedCount(vertexID, numVertices);
    if (numVertices == 0) return;
    const double* source = mRawData.data() + checkedIndex(vertexID, numVertices);
    double* target = targetData.mRawData.data() + targetData.checkedIndex(targetVertexID, numVertices);
    const size_t count = static_cast<size_t>(numVertices) * STRIDE;
    if (!matrix) {
        // One by one from the left, which also defines a copy within one array.
        for (size_t i = 0; i < count; ++i)
            target[i] = source[i];
        return;
    }
    const Matrix& m = *matrix;
    for (size_t i = 0; i < count; i += STRIDE) {
        // Both coordinates are read before either is written, since source and target may be the
        // same vertex and the new y needs the old x.
        const double x = source[i], y = source[i + 1];
        target[i] = m.a * x + m.c * y + m.tx;
        target[i + 1] = m.d * y + m.b * x + m.ty;
        for (int k = 2; k < STRIDE; ++k)
            target[i + k] = source[i + k];
    }
}

void VertexData::append(const VertexData& data) {
    // Copied first: `data` may be this very instance.
    const size_t count = data.mRawData.size();
    const int32_t added = data.mNumVertices;
    // Room is made before copying, so `data` stays valid; it grows by doubling,
    // since an exact fit per call made n single-quad appends cost n² copies.
    const size_t needed = mRawData.size() + count;
    if (mRawData.capacity() < needed) mRawData.reserve(std::max(needed, mRawData.capacity() * 2));
    // Bounded by the saved count: when appending to itself, the array's own size would grow with
    // the loop and never be reached. Colours are taken over as stored, without regard to the
    // premultiplied flags.
    for (size_t i = 0; i < count; ++i)
        mRawData.push_back(data.mRawData[i]);
    mNumVertices += added;
}

void VertexData::setPosition(int32_t vertexID, double x, double y) {
    double* v = mRawData.data() + checkedIndex(vertexID);
    v[POSITION_OFFSET] = x;
    v[POSITION_OFFSET + 1] = y;
}

void VertexData::getPosition(int32_t vertexID, Point& position) const {
    const double* v = mRawData.data() + checkedIndex(vertexID);
    position.x = v[POSITION_OFFSET];
    position.y = v[POSITION_OFFSET + 1];
}

void VertexData::setColorAndAlpha(int32_t vertexID, uint32_t color, double alpha) {
    double* v = mRawData.data() + checkedIndex(vertexID);
    // Never 0: a premultiplied colour multiplied by 0 could not be read back.
    if (alpha < 0.001)
        alpha = 0.001;
    else if (alpha > 1.0)
        alpha = 1.0;
    // With premultiplied alpha, red 255 at alpha 0.5 is stored as 0.5; otherwise it is stored as
    // 1.
    writeColor(v, color, mPremultipliedAlpha ? alpha : 1.0);
    v[ALPHA] = alpha;
}

void VertexData::setColor(int32_t vertexID, uint32_t color) {
    double* v = mRawData.data() + checkedIndex(vertexID);
    // The alpha already stored is kept and used as the multiplier, so a later getColor can divide
    // it out again.
    writeColor(v, color, mPremultipliedAlpha ? v[ALPHA] : 1.0);
}

uint32_t VertexData::getColor(int32_t vertexID) const {
    const double* v = mRawData.data() + checkedIndex(vertexID);
    const double divisor = mPremultipliedAlpha ? v[ALPHA] : 1.0;
    // With zero alpha the colour cannot be recovered, and dividing would give NaN or infinity, so
    // black is returned.
    if (divisor == 0.0) return 0;
    // Fractions are cut off, not rounded: a straight channel of 0.5 gives 127.5 and reads back as
    // 127.
    const int32_t red = channel(v[RED] / divisor * 255);
    const int32_t green = channel(v[RED + 1] / divisor * 255);
    const int32_t blue = channel(v[RED + 2] / divisor * 255);
    return (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) |
           static_cast<uint32_t>(blue);
}

void VertexData::setAlpha(int32_t vertexID, double alpha) {
    // Premultiplied channels depend on alpha, so the colour is read with the old alpha and written
    // again with the new one. This path passes through 8-bit channels and limits alpha to 0.001 to
    // 1; the straight path stores the value as given.
    if (mPremultipliedAlpha)
        setColorAndAlpha(vertexID, getColor(vertexID), alpha);
    else
        mRawData[checkedIndex(vertexID) + ALPHA] = alpha;
}

double VertexData::getAlpha(int32_t vertexID) const {
    return mRawData[checkedIndex(vertexID) + ALPHA];
}

void VertexData::setTexCoords(int32_t vertexID, double u, double v) {
    double* vertex = mRawData.data() + checkedIndex(vertexID);
    vertex[TEXCOORD_OFFSET] = u;
    vertex[TEXCOORD_OFFSET + 1] = v;
}

void VertexData::getTexCoords(int32_t vertexID, Point& texCoords) const {
    const double* v = mRawData.data() + checkedIndex(vertexID);
    texCoords.x = v[TEXCOORD_OFFSET];
    texCoords.y = v[TEXCOORD_OFFSET + 1];
}

void VertexData::translateVertex(int32_t vertexID, double deltaX, double deltaY) {
    double* v = mRawData.data() + checkedIndex(vertexID);
    v[POSITION_OFFSET] += deltaX;
    v[POSITION_OFFSET + 1] += deltaY;
}

void VertexData::transformVertex(int32_t vertexID, const Matrix& matrix, int32_t numVertices) {
    // The count is taken literally here: a negative one does nothing rather than meaning the rest,
    // and one that is too large raises a RangeError before any vertex changes.
    if (numVertices <= 0) return;
    double* v = mRawData.data() + checkedIndex(vertexID, numVertices);
    for (int32_t i = 0; i < numVertices; ++i, v += STRIDE) {
        // The old x is kept because the new y needs it after x has been overwritten.
        const double x = v[POSITION_OFFSET], y = v[POSITION_OFFSET + 1];
        v[POSITION_OFFSET] = matrix.a * x + matrix.c * y + matrix.tx;
        v[POSITION_OFFSET + 1] = matrix.d * y + matrix.b * x + matrix.ty;
    }
}

void VertexData::setUniformColor(uint32_t color) {
    for (int32_t i = 0; i < mNumVertices; ++i)
        setColor(i, color);
}

void VertexData::setUniformAlpha(double alpha) {
    // Goes through setAlpha, so premultiplied colours are rescaled and the value is limited in
    // that mode.
    for (int32_t i = 0; i < mNumVertices; ++i)
        setAlpha(i, alpha);
}

void VertexData::scaleAlpha(int32_t vertexID, double factor, int32_t numVertices) {
    // Exactly 1 keeps premultiplied colours bit for bit (no round trip through 8 bits).
    if (factor == 1.0) return;
    numVertices = clampedCount(vertexID, numVertices);
    if (numVertices == 0) return;
    const size_t first = checkedIndex(vertexID, numVertices);
    if (mPremultipliedAlpha) {
        // setAlpha rescales the colour to match and limits the product, so alpha 0.5 times 4 ends
        // at 1; the straight branch below would store 2.
        for (int32_t i = vertexID; i < vertexID + numVertices; ++i)
            setAlpha(i, getAlpha(i) * factor);
    } else {
        for (size_t k = first + ALPHA; k < first + size_t(numVertices) * STRIDE; k += STRIDE)
            mRawData[k] *= factor;
    }
}

Rectangle& VertexData::getBounds(const Matrix* transformationMatrix, int32_t vertexID, int32_t numVertices,
                                 Rectangle& resultRect) const {
    numVertices = clampedCount(vertexID, numVertices);
    if (numVertices == 0) {
        Point origin;
        // With no vertices the result is a zero-sized rectangle; under a matrix it lies at (tx,
        // ty), where the point (0, 0) lands.
        if (transformationMatrix) MatrixUtil::transformCoords(*transformationMatrix, 0, 0, origin);
        resultRect.setTo(origin.x, origin.y, 0, 0);
        return resultRect;
    }
    constexpr double MAX = std::numeric_limits<double>::max();
    // Starting at opposite extremes lets the first vertex replace the limits. Points (1, 5) and
    // (4, 2) then give x = 1, y = 2, width 3 and height 3.
    double minX = MAX, maxX = -MAX, minY = MAX, maxY = -MAX;
    const double* v = mRawData.data() + checkedIndex(vertexID, numVertices);
    Point point;
    for (int32_t i = 0; i < numVertices; ++i, v += STRIDE) {
        if (transformationMatrix) {
            MatrixUtil::transformCoords(*transformationMatrix, v[0], v[1], point);
        } else {
            point.x = v[0];
            point.y = v[1];
        }
        if (minX > point.x) minX = point.x;
        if (maxX < point.x) maxX = point.x;
        if (minY > point.y) minY = point.y;
        if (maxY < point.y) maxY = point.y;
    }
    resultRect.setTo(minX, minY, maxX - minX, maxY - minY);
    return resultRect;
}

Rectangle VertexData::getBounds(const Matrix* transformationMatrix, int32_t vertexID,
                                int32_t numVertices) const {
    Rectangle result;
    getBounds(transformationMatrix, vertexID, numVertices, result);
    return result;
}

// Writes one line per vertex, separated by commas. Colours come from getColor, so they appear
// without the alpha factor even when stored premultiplied.
std::string VertexData::toString() const {
    std::string result = "[VertexData \n";
    Point position, texCoords;
    for (int32_t i = 0; i < mNumVertices; ++i) {
        getPosition(i, position);
        getTexCoords(i, texCoords);
        result += "  [Vertex " + std::to_string(i) + ": x=" + NumberFormat::toFixed(position.x, 1) +
                  ", y=" + NumberFormat::toFixed(position.y, 1) +
                  ", rgb=" + NumberFormat::toString(getColor(i), 16) +
                  ", a=" + NumberFormat::toFixed(getAlpha(i), 2) +
                  ", u=" + NumberFormat::toFixed(texCoords.x, 4) +
                  ", v=" + NumberFormat::toFixed(texCoords.y, 4) + "]";
        result += i == mNumVertices - 1 ? "\n" : ",\n";
    }
    return result + "]";
}

// Compares exactly against 1, so a vertex counts as untinted only when it is opaque white; without
// vertices the answer is false.
bool VertexData::tinted() const {
    for (size_t i = 0; i < mRawData.size(); i += STRIDE)
        for (int k = RED; k <= ALPHA; ++k)
            if (mRawData[i + k] != 1.0) return true;
    return false;
}

// Without updateData only the flag changes, and the stored numbers are read differently from then
// on.
void VertexData::setPremultipliedAlpha(bool value, bool updateData) {
    if (value == mPremultipliedAlpha) return;
    if (updateData) {
        for (size_t i = RED; i < mRawData.size(); i += STRIDE) {
            const double alpha = mRawData[i + 3];
            // The flag is about to flip, so alpha is either the divisor or the multiplier, never
            // both. At alpha 0.5 a channel of 0.8 becomes 0.4 when premultiplying, and 0.4 becomes
            // 0.8 on the way back. The work stays in doubles, without the 8-bit step of getColor.
            const double divisor = mPremultipliedAlpha ? alpha : 1.0;
            const double multiplier = value ? alpha : 1.0;
            // A premultiplied vertex with zero alpha cannot be divided out, so its channels stay
            // as stored.
            if (divisor == 0.0) continue;
            for (int k = 0; k < 3; ++k)
                mRawData[i + k] = mRawData[i + k] / divisor * multiplier;
        }
    }
    // Set last, because the loop above needs the old state to choose its divisor.
    mPremultipliedAlpha = value;
}

} // namespace scene::utils
