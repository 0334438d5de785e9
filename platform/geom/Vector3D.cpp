/*
 * Length, products, in-place arithmetic and comparisons for 3D vectors. The in-place methods
 * change x, y and z and leave w alone; comparisons look at w only when allFour is set. Lengths and
 * angles ignore w.
 */
#include "platform/geom/Vector3D.h"

#include "platform/lang/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace platform::geom {

using lang::NumberFormat;

const Vector3D Vector3D::X_AXIS(1, 0, 0);
const Vector3D Vector3D::Y_AXIS(0, 1, 0);
const Vector3D Vector3D::Z_AXIS(0, 0, 1);

double Vector3D::length() const {
    return std::sqrt(lengthSquared());
}

// Right-handed product: X_AXIS with Y_AXIS gives Z_AXIS's x, y and z. The result has w = 1,
// whereas add() and subtract() leave it 0.
Vector3D Vector3D::crossProduct(const Vector3D& v) const {
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x, 1};
}

double Vector3D::normalize() {
    double len = length();
    if (len > 0) {
        x /= len;
        y /= len;
        z /= len;
    }
    return len;
}

void Vector3D::scaleBy(double s) {
    x *= s;
    y *= s;
    z *= s;
}

void Vector3D::negate() {
    x = -x;
    y = -y;
    z = -z;
}

void Vector3D::incrementBy(const Vector3D& v) {
    x += v.x;
    y += v.y;
    z += v.z;
}

void Vector3D::decrementBy(const Vector3D& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
}

// Needs a non-zero w. As w is kept, a second call would divide again.
void Vector3D::project() {
    x /= w;
    y /= w;
    z /= w;
}

bool Vector3D::equals(const Vector3D& v, bool allFour) const {
    return x == v.x && y == v.y && z == v.z && (!allFour || w == v.w);
}

// The comparison is strict, so a tolerance of 0 matches nothing, not even equal vectors.
bool Vector3D::nearEquals(const Vector3D& v, double tolerance, bool allFour) const {
    auto near = [tolerance](double p, double q) { return std::fabs(p - q) < tolerance; };
    return near(x, v.x) && near(y, v.y) && near(z, v.z) && (!allFour || near(w, v.w));
}

double Vector3D::angleBetween(const Vector3D& a, const Vector3D& b) {
    double denom = a.length() * b.length();
    if (denom == 0) return 0;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN; the
    // clamp prevents that. The angle is in radians, from 0 to pi.
    return std::acos(std::clamp(a.dotProduct(b) / denom, -1.0, 1.0));
}

std::string Vector3D::toString() const {
    return "Vector3D(" + NumberFormat::toString(x) + ", " + NumberFormat::toString(y) + ", " +
           NumberFormat::toString(z) + ")";
}

} // namespace platform::geom
