#pragma once

#include "platform/geom/Vector3D.h"

#include <array>
#include <span>
#include <string>

namespace platform::geom {

// The runtime's 4x4 matrix. Raw data is column-major: entries 0-3 are the first
// column, so the translation sits in entries 12, 13 and 14. append applies its
// argument after this matrix, prepend before it.
class Matrix3D {
  public:
    using Raw = std::array<double, 16>;

    Matrix3D() { identity(); }
    // Takes the first 16 numbers; ArgumentError when there are fewer.
    explicit Matrix3D(std::span<const double> raw);

    const Raw& rawData() const { return mRaw; }
    void setRawData(std::span<const double> raw);
    // Reads 16 numbers from `source` at `index` (RangeError when they are not there);
    // with `transpose` they are taken as rows.
    void copyRawDataFrom(std::span<const double> source, size_t index = 0, bool transpose = false);
    void copyRawDataTo(std::span<double> dest, size_t index = 0, bool transpose = false) const;
    // Single precision for the GPU.
    void copyRawDataTo(std::span<float> dest, size_t index = 0, bool transpose = false) const;
    void copyFrom(const Matrix3D& m) { mRaw = m.mRaw; }
    Matrix3D clone() const { return *this; }

    void identity();
    void append(const Matrix3D& rhs);
    void prepend(const Matrix3D& rhs);
    void appendTranslation(double x, double y, double z);
    void prependTranslation(double x, double y, double z);
    void appendScale(double sx, double sy, double sz);
    void prependScale(double sx, double sy, double sz);
    // Degrees about an axis through the origin.
    void appendRotation(double degrees, const Vector3D& axis);
    void prependRotation(double degrees, const Vector3D& axis);
    void transpose();
    // False, leaving the matrix unchanged, when it is singular.
    bool invert();
    double determinant() const;

    Vector3D position() const { return {mRaw[12], mRaw[13], mRaw[14], 0}; }
    void setPosition(const Vector3D& p);

    // The point (x, y, z, 1) transformed; w receives the fourth row.
    Vector3D transformVector(const Vector3D& v) const;
    // Without the translation.
    Vector3D deltaTransformVector(const Vector3D& v) const;

    bool operator==(const Matrix3D& m) const { return mRaw == m.mRaw; }
    std::string toString() const { return "[object Matrix3D]"; }

  private:
    // The product a·b: b applied first, then a.
    static Raw multiply(const Raw& a, const Raw& b);
    static Raw rotation(double degrees, const Vector3D& axis);

    Raw mRaw;
};

} // namespace platform::geom
