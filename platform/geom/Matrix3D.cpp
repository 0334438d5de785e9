/*
 * Does the arithmetic of the 4x4 matrix on its sixteen column-major numbers, where row r of column
 * c is entry c * 4 + r. The append and prepend families all end in multiply and differ only in the
 * order of its factors. Determinant and inverse are both built from 3x3 minors.
 */
#include "platform/geom/Matrix3D.h"

#include "platform/lang/Error.h"

#include <cmath>
#include <numbers>

namespace platform::geom {

namespace {
Matrix3D::Raw identityRaw() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// 3x3 minor determinant of the rows and columns not excluded.
double minor3(const Matrix3D::Raw& m, int skipRow, int skipCol) {
    // Collects the nine entries left, column by column, as the formula below expects. Skipping row
    // 0 and column 0 takes entries 5, 6, 7, 9, 10, 11, 13, 14 and 15.
    double v[9];
    int k = 0;
    for (int c = 0; c < 4; ++c) {
        if (c == skipCol) continue;
        for (int r = 0; r < 4; ++r)
            if (r != skipRow) v[k++] = m[c * 4 + r];
    }
    // v is column-major 3x3.
    return v[0] * (v[4] * v[8] - v[7] * v[5]) - v[3] * (v[1] * v[8] - v[7] * v[2]) +
           v[6] * (v[1] * v[5] - v[4] * v[2]);
}
} // namespace

Matrix3D::Matrix3D(std::span<const double> raw) {
    setRawData(raw);
}

void Matrix3D::setRawData(std::span<const double> raw) {
    // Checked before copying, so a failed call leaves the old entries in place; numbers after the
    // sixteenth are ignored.
    if (raw.size() < 16) throw lang::ArgumentError("Error #2004: One of the parameters is invalid.", 2004);
    std::copy(raw.begin(), raw.begin() + 16, mRaw.begin());
}

void Matrix3D::copyRawDataFrom(std::span<const double> source, size_t index, bool transpose) {
    // The index is compared first because the unsigned subtraction would wrap if it were past the
    // end. With 20 numbers, index 4 passes and 5 throws.
    if (index > source.size() || source.size() - index < 16)
        throw lang::RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    // When transposing, entry 1 is read from place 4 and entry 4 from place 1.
    for (int i = 0; i < 16; ++i)
        mRaw[i] = source[index + (transpose ? (i % 4) * 4 + i / 4 : i)];
}

void Matrix3D::copyRawDataTo(std::span<double> dest, size_t index, bool transpose) const {
    // Nothing is written to dest unless all sixteen numbers fit.
    if (index > dest.size() || dest.size() - index < 16)
        throw lang::RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    for (int i = 0; i < 16; ++i)
        dest[index + (transpose ? (i % 4) * 4 + i / 4 : i)] = mRaw[i];
}

void Matrix3D::copyRawDataTo(std::span<float> dest, size_t index, bool transpose) const {
    if (index > dest.size() || dest.size() - index < 16)
        throw lang::RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    // Narrowing to float can lose precision, so reading the numbers back need not restore the same
    // matrix.
    for (int i = 0; i < 16; ++i)
        dest[index + (transpose ? (i % 4) * 4 + i / 4 : i)] = static_cast<float>(mRaw[i]);
}

void Matrix3D::identity() {
    mRaw = identityRaw();
}

Matrix3D::Raw Matrix3D::multiply(const Raw& a, const Raw& b) {
    // A separate result lets callers pass mRaw as a factor and then assign to it. For translations
    // by 5 and 7 along x, entry 12 is 1 * 7 + 5 * 1 = 12.
    Raw out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            out[c * 4 + r] = a[r] * b[c * 4] + a[4 + r] * b[c * 4 + 1] + a[8 + r] * b[c * 4 + 2] +
                             a[12 + r] * b[c * 4 + 3];
    return out;
}

void Matrix3D::append(const Matrix3D& rhs) {
    // The left factor is applied last, so rhs goes on the left here and on the right in prepend.
    mRaw = multiply(rhs.mRaw, mRaw);
}
void Matrix3D::prepend(const Matrix3D& rhs) {
    mRaw = multiply(mRaw, rhs.mRaw);
}

namespace {
Matrix3D translation(double x, double y, double z) {
    // A new matrix is the identity, so only the translation entries need setting.
    Matrix3D t;
    t.setPosition({x, y, z});
    return t;
}

Matrix3D scaling(double sx, double sy, double sz) {
    const double raw[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1};
    return Matrix3D(raw);
}
} // namespace

void Matrix3D::appendTranslation(double x, double y, double z) {
    append(translation(x, y, z));
}
void Matrix3D::prependTranslation(double x, double y, double z) {
    prepend(translation(x, y, z));
}
void Matrix3D::appendScale(double sx, double sy, double sz) {
    append(scaling(sx, sy, sz));
}
void Matrix3D::prependScale(double sx, double sy, double sz) {
    prepend(scaling(sx, sy, sz));
}

Matrix3D::Raw Matrix3D::rotation(double degrees, const Vector3D& axis) {
    // The formula below needs an axis of unit length; normalizing a copy spares the caller's
    // vector.
    Vector3D n = axis;
    n.normalize();
    double rad = degrees * std::numbers::pi / 180;
    double cs = std::cos(rad), sn = std::sin(rad), t = 1 - cs;
    double x = n.x, y = n.y, z = n.z;
    // Written one column after another. For 90 degrees about (0, 0, 1), entry 1 is 1 and entry 4
    // is -1, which turns the x axis onto the y axis.
    return {t * x * x + cs,
            t * x * y + sn * z,
            t * x * z - sn * y,
            0,
            t * x * y - sn * z,
            t * y * y + cs,
            t * y * z + sn * x,
            0,
            t * x * z + sn * y,
            t * y * z - sn * x,
            t * z * z + cs,
            0,
            0,
            0,
            0,
            1};
}

void Matrix3D::appendRotation(double degrees, const Vector3D& axis) {
    mRaw = multiply(rotation(degrees, axis), mRaw);
}
void Matrix3D::prependRotation(double degrees, const Vector3D& axis) {
    mRaw = multiply(mRaw, rotation(degrees, axis));
}

void Matrix3D::transpose() {
    // Visiting only the entries below the diagonal swaps each pair once; a full pass would swap
    // them back.
    for (int c = 0; c < 4; ++c)
        for (int r = c + 1; r < 4; ++r)
            std::swap(mRaw[c * 4 + r], mRaw[r * 4 + c]);
}

double Matrix3D::determinant() const {
    double det = 0;
    // Expands along the first row, with signs alternating from plus.
    for (int c = 0; c < 4; ++c)
        det += ((c % 2) ? -1.0 : 1.0) * mRaw[c * 4] * minor3(mRaw, 0, c);
    return det;
}

bool Matrix3D::invert() {
    double det = determinant();
    // The comparison with zero is exact, so a nearly singular matrix is still inverted. An
    // infinite or NaN determinant also counts as failure.
    if (det == 0 || !std::isfinite(det)) return false;
    // Built apart from mRaw, since every minor has to come from the original entries.
    Raw inv;
    // The inverse is the transposed cofactor matrix over the determinant.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            inv[r * 4 + c] = (((r + c) % 2) ? -1.0 : 1.0) * minor3(mRaw, r, c) / det;
    mRaw = inv;
    return true;
}

void Matrix3D::setPosition(const Vector3D& p) {
    // The w of p is ignored and the other thirteen entries stay as they are.
    mRaw[12] = p.x;
    mRaw[13] = p.y;
    mRaw[14] = p.z;
}

Vector3D Matrix3D::transformVector(const Vector3D& v) const {
    const Raw& m = mRaw;
    // The input's w is not read, and the result is not divided by its own w.
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12], m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13],
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14], m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15]};
}

Vector3D Matrix3D::deltaTransformVector(const Vector3D& v) const {
    const Raw& m = mRaw;
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z, 0};
}

} // namespace platform::geom
