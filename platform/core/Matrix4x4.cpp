/*
 * Builds 4x4 float matrices for placement and projection, and reads rotation, scale, determinant
 * and inverse back out of them. LookAt goes through TRS, which scales and moves the result of
 * Rotate, while Inverse and Determinant share one cofactor expansion done in double.
 */
#include "platform/core/Matrix4x4.h"

#include <cmath>

namespace engine {
namespace {

// Cofactor expansion in double. The formulas are the same for row- and column-major storage
// (the inverse of the transpose is the transpose of the inverse). Returns the determinant.
double Cofactors(const float* m, double* inv) {
    const double a0 = m[0], a1 = m[1], a2 = m[2], a3 = m[3];
    const double a4 = m[4], a5 = m[5], a6 = m[6], a7 = m[7];
    const double a8 = m[8], a9 = m[9], a10 = m[10], a11 = m[11];
    const double a12 = m[12], a13 = m[13], a14 = m[14], a15 = m[15];

    inv[0] =
        a5 * a10 * a15 - a5 * a11 * a14 - a9 * a6 * a15 + a9 * a7 * a14 + a13 * a6 * a11 - a13 * a7 * a10;
    inv[4] =
        -a4 * a10 * a15 + a4 * a11 * a14 + a8 * a6 * a15 - a8 * a7 * a14 - a12 * a6 * a11 + a12 * a7 * a10;
    inv[8] = a4 * a9 * a15 - a4 * a11 * a13 - a8 * a5 * a15 + a8 * a7 * a13 + a12 * a5 * a11 - a12 * a7 * a9;
    inv[12] =
        -a4 * a9 * a14 + a4 * a10 * a13 + a8 * a5 * a14 - a8 * a6 * a13 - a12 * a5 * a10 + a12 * a6 * a9;
    inv[1] =
        -a1 * a10 * a15 + a1 * a11 * a14 + a9 * a2 * a15 - a9 * a3 * a14 - a13 * a2 * a11 + a13 * a3 * a10;
    inv[5] =
        a0 * a10 * a15 - a0 * a11 * a14 - a8 * a2 * a15 + a8 * a3 * a14 + a12 * a2 * a11 - a12 * a3 * a10;
    inv[9] = -a0 * a9 * a15 + a0 * a11 * a13 + a8 * a1 * a15 - a8 * a3 * a13 - a12 * a1 * a11 + a12 * a3 * a9;
    inv[13] = a0 * a9 * a14 - a0 * a10 * a13 - a8 * a1 * a14 + a8 * a2 * a13 + a12 * a1 * a10 - a12 * a2 * a9;
    inv[2] = a1 * a6 * a15 - a1 * a7 * a14 - a5 * a2 * a15 + a5 * a3 * a14 + a13 * a2 * a7 - a13 * a3 * a6;
    inv[6] = -a0 * a6 * a15 + a0 * a7 * a14 + a4 * a2 * a15 - a4 * a3 * a14 - a12 * a2 * a7 + a12 * a3 * a6;
    inv[10] = a0 * a5 * a15 - a0 * a7 * a13 - a4 * a1 * a15 + a4 * a3 * a13 + a12 * a1 * a7 - a12 * a3 * a5;
    inv[14] = -a0 * a5 * a14 + a0 * a6 * a13 + a4 * a1 * a14 - a4 * a2 * a13 - a12 * a1 * a6 + a12 * a2 * a5;
    inv[3] = -a1 * a6 * a11 + a1 * a7 * a10 + a5 * a2 * a11 - a5 * a3 * a10 - a9 * a2 * a7 + a9 * a3 * a6;
    inv[7] = a0 * a6 * a11 - a0 * a7 * a10 - a4 * a2 * a11 + a4 * a3 * a10 + a8 * a2 * a7 - a8 * a3 * a6;
    inv[11] = -a0 * a5 * a11 + a0 * a7 * a9 + a4 * a1 * a11 - a4 * a3 * a9 - a8 * a1 * a7 + a8 * a3 * a5;
    inv[15] = a0 * a5 * a10 - a0 * a6 * a9 - a4 * a1 * a10 + a4 * a2 * a9 + a8 * a1 * a6 - a8 * a2 * a5;

    // Pairs the first four elements with their cofactors, which sit at every fourth place of the
    // transposed result. For a diagonal of 2, 4, 5, 1, inv[0] is 20 and the determinant 40, so
    // Inverse gets 20 / 40 = 0.5.
    return a0 * inv[0] + a1 * inv[4] + a2 * inv[8] + a3 * inv[12];
}

} // namespace

Matrix4x4 Matrix4x4::Inverse() const {
    double inv[16];
    const double det = Cofactors(m, inv);
    // The last test catches a determinant so small that its reciprocal overflows. Callers see a
    // zero matrix, not infinities or NaN.
    if (det == 0.0 || !std::isfinite(det) || !std::isfinite(1.0 / det)) return Zero();
    const double invDet = 1.0 / det;
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i)
        r.m[i] = static_cast<float>(inv[i] * invDet);
    return r;
}

float Matrix4x4::Determinant() const {
    double inv[16];
    // Narrowing can give 0 for a matrix that Inverse still handles: a uniform scale of 1e-16 has
    // determinant 1e-48, below the float range.
    return static_cast<float>(Cofactors(m, inv));
}

// Expects a unit quaternion, since nothing here normalizes it. For 90 degrees about y, yy and wy
// are both 1, so column 2 becomes (1, 0, 0): forward turns into right.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 r;
    // Column 0: image of x.
    r.m[0] = 1.0f - (yy + zz);
    r.m[1] = xy + wz;
    r.m[2] = xz - wy;
    // Column 1: image of y.
    r.m[4] = xy - wz;
    r.m[5] = 1.0f - (xx + zz);
    r.m[6] = yz + wx;
    // Column 2: image of z.
    r.m[8] = xz + wy;
    r.m[9] = yz - wx;
    r.m[10] = 1.0f - (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& translation, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 r = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        // Scaling whole columns puts the scale before the rotation, along the object's own axes;
        // the translation set below is not scaled.
        r.m[0 + row] *= scale.x;
        r.m[4 + row] *= scale.y;
        r.m[8 + row] *= scale.z;
    }
    r.m[12] = translation.x;
    r.m[13] = translation.y;
    r.m[14] = translation.z;
    return r;
}

Quaternion Matrix4x4::GetRotation() const {
    // Column 0 is not read, so a mirrored x axis does not show here; GetLossyScale reports it as a
    // negative x.
    return Quaternion::LookRotation(GetColumn(2).ToVector3(), GetColumn(1).ToVector3());
}

Vector3 Matrix4x4::GetLossyScale() const {
    const Vector3 c0 = GetColumn(0).ToVector3();
    const Vector3 c1 = GetColumn(1).ToVector3();
    const Vector3 c2 = GetColumn(2).ToVector3();
    const float det3 = Vector3::Dot(Vector3::Cross(c0, c1), c2);
    const float sx = c0.Magnitude();
    // Column lengths lose the sign, so a mirroring matrix gets it on x, whichever axis was
    // flipped: a scale of (1, -2, 3) reads back as (-1, 2, 3), and two flips cancel out.
    return {det3 < 0.0f ? -sx : sx, c1.Magnitude(), c2.Magnitude()};
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    const float depth = zNear - zFar;
    Matrix4x4 r = Zero();
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // The view looks down negative z, and w becomes -z. With near 1 and far 3 these two terms are
    // -2 and -3, so z = -1 gives -1 / 1 = -1 and z = -3 gives 3 / 3 = 1.
    r(2, 2) = (zFar + zNear) / depth;
    r(2, 3) = 2.0f * zFar * zNear / depth;
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    // Starts from identity, so w stays 1 and depth is linear. Opposite bounds must differ, as
    // their differences are divisors.
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    // This places an object at eye with its z axis towards target, so it maps local to world
    // space. A view matrix needs its inverse, plus a z flip to suit the projections above.
    return TRS(eye, Quaternion::LookRotation(target - eye, up), Vector3::One());
}

} // namespace engine
