#pragma once

#include <string>

namespace platform::geom {

// The runtime's 3D vector with a fourth component w, a plain value. The
// arithmetic works on x, y and z; w is carried for perspective and rotations.
struct Vector3D {
    double x = 0;
    double y = 0;
    double z = 0;
    double w = 0;

    Vector3D() = default;
    Vector3D(double vx, double vy, double vz, double vw = 0) : x(vx), y(vy), z(vz), w(vw) {}

    static const Vector3D X_AXIS;
    static const Vector3D Y_AXIS;
    static const Vector3D Z_AXIS;

    double length() const;
    double lengthSquared() const { return x * x + y * y + z * z; }
    Vector3D add(const Vector3D& v) const { return {x + v.x, y + v.y, z + v.z}; }
    Vector3D subtract(const Vector3D& v) const { return {x - v.x, y - v.y, z - v.z}; }
    double dotProduct(const Vector3D& v) const { return x * v.x + y * v.y + z * v.z; }
    Vector3D crossProduct(const Vector3D& v) const;
    // Scales to length 1 and returns the old length; a zero vector stays zero.
    double normalize();
    void scaleBy(double s);
    void negate();
    void incrementBy(const Vector3D& v);
    void decrementBy(const Vector3D& v);
    void project();
    bool equals(const Vector3D& v, bool allFour = false) const;
    bool nearEquals(const Vector3D& v, double tolerance, bool allFour = false) const;
    void setTo(double vx, double vy, double vz) {
        x = vx;
        y = vy;
        z = vz;
    }
    void copyFrom(const Vector3D& v) { *this = v; }
    Vector3D clone() const { return *this; }

    static double distance(const Vector3D& a, const Vector3D& b) { return a.subtract(b).length(); }
    static double angleBetween(const Vector3D& a, const Vector3D& b);

    // "Vector3D(1, 2, 3)"
    std::string toString() const;
};

} // namespace platform::geom
