// Matrix4x4: a 4x4 float matrix for affine and projective transforms.
//
// Conventions:
//  - Storage is column-major: element (row, col) is m[col * 4 + row], so `m` can be uploaded
//    to OpenGL as is (glUniformMatrix4fv with transpose = GL_FALSE).
//  - Matrices act on column vectors: p' = M * p; in A * B, B is applied first.
//    TRS(t, r, s) = Translate(t) * Rotate(r) * Scale(s) (scale, then rotate, then translate);
//    the translation is column 3.
//  - The world is left-handed (x right, y up, z forward); rotations follow Quaternion.
//  - Perspective and Ortho use the OpenGL clip convention of the familiar engine's projection
//    matrices: view space is right-handed with the camera looking down -z, and clip z / w
//    goes from -1 at the near plane to +1 at the far plane. A camera placed in the world by
//    the left-handed transform `cameraToWorld` (looking down its +z) therefore has the view
//    matrix Scale(1, 1, -1) * cameraToWorld.Inverse().
//  - The default Matrix4x4 is the identity. == is exact.
#pragma once

#include <stdexcept>
#include <type_traits>

#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/core/Vector4.h"

namespace engine {

struct Matrix4x4 {
    /// Column-major: (row, col) is m[col * 4 + row].
    float m[16] = {1.0f, 0.0f, 0.0f, 0.0f, //
                   0.0f, 1.0f, 0.0f, 0.0f, //
                   0.0f, 0.0f, 1.0f, 0.0f, //
                   0.0f, 0.0f, 0.0f, 1.0f};

    [[nodiscard]] static constexpr Matrix4x4 Identity() { return {}; }
    [[nodiscard]] static constexpr Matrix4x4 Zero() {
        Matrix4x4 r;
        for (float& v : r.m)
            v = 0.0f;
        return r;
    }
    /// From four columns.
    [[nodiscard]] static constexpr Matrix4x4 FromColumns(const Vector4& c0, const Vector4& c1,
                                                         const Vector4& c2, const Vector4& c3) {
        Matrix4x4 r;
        r.SetColumn(0, c0);
        r.SetColumn(1, c1);
        r.SetColumn(2, c2);
        r.SetColumn(3, c3);
        return r;
    }

    /// Element at (row, col), each 0..3; throws std::out_of_range otherwise.
    [[nodiscard]] constexpr float& operator()(int row, int col) { return m[Index(row, col)]; }
    [[nodiscard]] constexpr float operator()(int row, int col) const { return m[Index(row, col)]; }

    [[nodiscard]] constexpr Vector4 GetColumn(int col) const {
        const int i = Index(0, col);
        return {m[i], m[i + 1], m[i + 2], m[i + 3]};
    }
    [[nodiscard]] constexpr Vector4 GetRow(int row) const {
        const int i = Index(row, 0);
        return {m[i], m[i + 4], m[i + 8], m[i + 12]};
    }
    constexpr void SetColumn(int col, const Vector4& v) {
        const int i = Index(0, col);
        m[i] = v.x;
        m[i + 1] = v.y;
        m[i + 2] = v.z;
        m[i + 3] = v.w;
    }
    constexpr void SetRow(int row, const Vector4& v) {
        const int i = Index(row, 0);
        m[i] = v.x;
        m[i + 4] = v.y;
        m[i + 8] = v.z;
        m[i + 12] = v.w;
    }

    /// Matrix product: (a * b) * p == a * (b * p).
    friend constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        Matrix4x4 r = Zero();
        for (int col = 0; col < 4; ++col) {
            for (int row = 0; row < 4; ++row) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                    sum += a.m[k * 4 + row] * b.m[col * 4 + k];
                r.m[col * 4 + row] = sum;
            }
        }
        return r;
    }
    constexpr Matrix4x4& operator*=(const Matrix4x4& o) { return *this = *this * o; }
    friend constexpr Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
        return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
                a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
                a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
                a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
    }
    friend constexpr bool operator==(const Matrix4x4&, const Matrix4x4&) = default;

    /// Transforms the point p (w = 1) with the full matrix and divides by the resulting w
    /// (projection matrices); no guard against w = 0.
    [[nodiscard]] constexpr Vector3 MultiplyPoint(const Vector3& p) const {
        const Vector4 r = *this * Vector4(p, 1.0f);
        const float invW = 1.0f / r.w;
        return {r.x * invW, r.y * invW, r.z * invW};
    }
    /// Transforms the point p by the affine part (rows 0..2), ignoring the bottom row.
    [[nodiscard]] constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    /// Transforms the direction v by the 3x3 part (no translation).
    [[nodiscard]] constexpr Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    [[nodiscard]] constexpr Matrix4x4 Transpose() const {
        Matrix4x4 r;
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col)
                r.m[col * 4 + row] = m[row * 4 + col];
        }
        return r;
    }
    /// General inverse; the zero matrix when the matrix is singular.
    [[nodiscard]] Matrix4x4 Inverse() const;
    [[nodiscard]] float Determinant() const;

    /// Translation column (m03, m13, m23).
    [[nodiscard]] constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    /// Rotation of a TRS matrix: the LookRotation of its z and y columns (shear is ignored).
    [[nodiscard]] Quaternion GetRotation() const;
    /// Scale of a TRS matrix: the lengths of the x, y and z columns, x negated when the
    /// matrix mirrors (so TRS(GetPosition(), GetRotation(), GetLossyScale()) rebuilds it).
    [[nodiscard]] Vector3 GetLossyScale() const;

    // ---- builders ----
    [[nodiscard]] static Matrix4x4 TRS(const Vector3& translation, const Quaternion& rotation,
                                       const Vector3& scale);
    [[nodiscard]] static constexpr Matrix4x4 Translate(const Vector3& v) {
        Matrix4x4 r;
        r.m[12] = v.x;
        r.m[13] = v.y;
        r.m[14] = v.z;
        return r;
    }
    [[nodiscard]] static Matrix4x4 Rotate(const Quaternion& q);
    [[nodiscard]] static constexpr Matrix4x4 Scale(const Vector3& v) {
        Matrix4x4 r;
        r.m[0] = v.x;
        r.m[5] = v.y;
        r.m[10] = v.z;
        return r;
    }
    /// OpenGL perspective projection: vertical field of view in degrees, aspect = width /
    /// height, near and far distances (> 0). View-space z = -near maps to clip z / w = -1 and
    /// z = -far to +1.
    [[nodiscard]] static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    /// OpenGL orthographic projection (as glOrtho): view-space z = -near maps to -1, -far to +1.
    [[nodiscard]] static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                                         float zFar);
    /// Camera-to-world transform of a camera at `eye` looking at `target` (its +z towards the
    /// target, its y as close to `up` as possible): TRS(eye, LookRotation(target - eye, up), 1).
    [[nodiscard]] static Matrix4x4 LookAt(const Vector3& eye, const Vector3& target, const Vector3& up);

private:
    [[nodiscard]] static constexpr int Index(int row, int col) {
        if (row < 0 || row > 3 || col < 0 || col > 3) throw std::out_of_range("Matrix4x4 index out of range");
        return col * 4 + row;
    }
};

/// Every element within eps.
[[nodiscard]] constexpr bool Approximately(const Matrix4x4& a, const Matrix4x4& b, float eps = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        if (Mathf::Abs(a.m[i] - b.m[i]) > eps) return false;
    }
    return true;
}

static_assert(std::is_trivially_copyable_v<Matrix4x4>);

} // namespace engine
