#include "platform/core/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The trigonometry runs in double so the float results come out correctly rounded for the
// common angles (Euler(0, 90, 0) gives exactly the float of sin(45 deg) and cos(45 deg)).
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg2Rad = kPi / 180.0;
constexpr double kRad2Deg = 180.0 / kPi;

struct DVec {
    double x, y, z;
};

struct DQuat {
    double x, y, z, w;

    [[nodiscard]] Quaternion ToFloat() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)};
    }
};

DVec ToD(const Vector3& v) {
    return {v.x, v.y, v.z};
}
DQuat ToD(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

double Dot(const DVec& a, const DVec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
DVec Cross(const DVec& a, const DVec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(const DVec& v) {
    return std::sqrt(Dot(v, v));
}
DVec Scaled(const DVec& v, double s) {
    return {v.x * s, v.y * s, v.z * s};
}

double DotQ(const DQuat& a, const DQuat& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

DQuat Mul(const DQuat& a, const DQuat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Unit quaternion, or the identity for a zero one.
DQuat NormalizedD(const DQuat& q) {
    const double n = std::sqrt(DotQ(q, q));
    if (n <= 0.0 || !std::isfinite(n)) return {0.0, 0.0, 0.0, 1.0};
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

DQuat AxisAngleD(const DVec& unitAxis, double radians) {
    const double s = std::sin(radians * 0.5);
    return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(radians * 0.5)};
}

// Quaternion of the orthonormal basis whose columns are right, up, forward (the images of
// the x, y and z axes). Shepperd's method: pick the largest of w, x, y, z to divide by.
DQuat FromBasis(const DVec& r, const DVec& u, const DVec& f) {
    const double m00 = r.x, m10 = r.y, m20 = r.z;
    const double m01 = u.x, m11 = u.y, m21 = u.z;
    const double m02 = f.x, m12 = f.y, m22 = f.z;
    const double trace = m00 + m11 + m22;
    DQuat q{};
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return NormalizedD(q);
}

DQuat FromToD(const DVec& from, const DVec& to) {
    const double lf = Length(from), lt = Length(to);
    if (lf < 1e-12 || lt < 1e-12 || !std::isfinite(lf) || !std::isfinite(lt)) return {0.0, 0.0, 0.0, 1.0};
    const DVec a = Scaled(from, 1.0 / lf);
    const DVec b = Scaled(to, 1.0 / lt);
    const DVec half{a.x + b.x, a.y + b.y, a.z + b.z};
    const double lh = Length(half);
    if (lh < 1e-9) {
        // Opposite directions: half a turn about any axis perpendicular to `from`.
        DVec axis = Cross(DVec{1.0, 0.0, 0.0}, a);
        if (Length(axis) < 1e-6) axis = Cross(DVec{0.0, 1.0, 0.0}, a);
        axis = Scaled(axis, 1.0 / Length(axis));
        return {axis.x, axis.y, axis.z, 0.0};
    }
    // The rotation by twice the angle between a and the half vector h: (a x h, a . h).
    const DVec h = Scaled(half, 1.0 / lh);
    const DVec c = Cross(a, h);
    return NormalizedD({c.x, c.y, c.z, Dot(a, h)});
}

double WrapDegrees360(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    return r;
}

float ToFloat360(double degrees) {
    float f = static_cast<float>(WrapDegrees360(degrees));
    // A value just below 360 may round up to 360 in float; -0 reads as 0.
    if (f >= 360.0f || f == 0.0f) f = 0.0f;
    return f;
}

} // namespace

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    const DVec a = ToD(axis);
    const double len = Length(a);
    if (len < 1e-12 || !std::isfinite(len)) return Identity();
    return AxisAngleD(Scaled(a, 1.0 / len), angle * kDeg2Rad).ToFloat();
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    const DQuat qx = AxisAngleD({1.0, 0.0, 0.0}, x * kDeg2Rad);
    const DQuat qy = AxisAngleD({0.0, 1.0, 0.0}, y * kDeg2Rad);
    const DQuat qz = AxisAngleD({0.0, 0.0, 1.0}, z * kDeg2Rad);
    return Mul(Mul(qy, qx), qz).ToFloat();
}

Vector3 Quaternion::EulerAngles() const {
    const DQuat q = NormalizedD(ToD(*this));
    // The needed entries of the rotation matrix R = Ry(y) * Rx(x) * Rz(z):
    //   m12 = -sin x,  m10 = cos x sin z,  m11 = cos x cos z,
    //   m02 = sin y cos x,  m22 = cos y cos x,  m00 / m20 give y when cos x = 0.
    const double m00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
    const double m02 = 2.0 * (q.x * q.z + q.w * q.y);
    const double m10 = 2.0 * (q.x * q.y + q.w * q.z);
    const double m11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
    const double m12 = 2.0 * (q.y * q.z - q.w * q.x);
    const double m20 = 2.0 * (q.x * q.z - q.w * q.y);
    const double m22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);

    const double cosX = std::hypot(m10, m11);
    const double ex = std::atan2(-m12, cosX); // in [-90, 90]
    double ey = 0.0;
    double ez = 0.0;
    // The float quaternion carries ~1e-7 of noise: below this, x is +-90 (gimbal lock) and
    // only y - z (x = +90) or y + z (x = -90) is defined. Read z as 0 and put it all in y.
    constexpr double kGimbal = 5e-6;
    if (cosX > kGimbal) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // With z = 0: m00 = cos y, m20 = -sin y.
        ey = std::atan2(-m20, m00);
    }
    return {ToFloat360(ex * kRad2Deg), ToFloat360(ey * kRad2Deg), ToFloat360(ez * kRad2Deg)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const DQuat q = NormalizedD(ToD(*this));
    const double s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (s < 1e-12) {
        angle = 0.0f;
        axis = Vector3::Right();
        return;
    }
    angle = static_cast<float>(2.0 * std::atan2(s, q.w) * kRad2Deg);
    axis = {static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    const DVec fwd = ToD(forward);
    const double lf = Length(fwd);
    if (lf < 1e-5 || !std::isfinite(lf)) return Identity();
    const DVec f = Scaled(fwd, 1.0 / lf);
    DVec r = Cross(ToD(upwards), f);
    const double lr = Length(r);
    if (lr < 1e-6 * std::max(1.0, Length(ToD(upwards))) || !std::isfinite(lr)) {
        // No usable up (zero or parallel to forward): the shortest turn of Forward onto f.
        return FromToD({0.0, 0.0, 1.0}, f).ToFloat();
    }
    r = Scaled(r, 1.0 / lr);
    const DVec u = Cross(f, r);
    return FromBasis(r, u, f).ToFloat();
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    return FromToD(ToD(from), ToD(to)).ToFloat();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // Angle of the relative rotation conj(a) * b, with atan2 for accuracy at small angles.
    const DQuat qa = NormalizedD(ToD(a));
    const DQuat qb = NormalizedD(ToD(b));
    const DQuat rel = Mul({-qa.x, -qa.y, -qa.z, qa.w}, qb);
    const double s = std::sqrt(rel.x * rel.x + rel.y * rel.y + rel.z * rel.z);
    return static_cast<float>(2.0 * std::atan2(s, std::abs(rel.w)) * kRad2Deg);
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    DQuat qa = ToD(a);
    DQuat qb = ToD(b);
    if (DotQ(qa, qb) < 0.0) qb = {-qb.x, -qb.y, -qb.z, -qb.w};
    const DQuat r{qa.x + (qb.x - qa.x) * t, qa.y + (qb.y - qa.y) * t, qa.z + (qb.z - qa.z) * t,
                  qa.w + (qb.w - qa.w) * t};
    return NormalizedD(r).ToFloat();
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const DQuat qa = NormalizedD(ToD(a));
    DQuat qb = NormalizedD(ToD(b));
    double cosTheta = DotQ(qa, qb);
    if (cosTheta < 0.0) {
        qb = {-qb.x, -qb.y, -qb.z, -qb.w};
        cosTheta = -cosTheta;
    }
    double wa = 1.0 - t;
    double wb = t;
    if (cosTheta < 1.0 - 1e-9) {
        const double theta = std::acos(std::min(cosTheta, 1.0));
        const double sinTheta = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    const DQuat r{qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb, qa.w * wa + qb.w * wb};
    return NormalizedD(r).ToFloat();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

bool Approximately(const Quaternion& a, const Quaternion& b, float eps) {
    const Quaternion na = a.Normalized();
    const Quaternion nb = b.Normalized();
    const bool same = Mathf::Abs(na.x - nb.x) <= eps && Mathf::Abs(na.y - nb.y) <= eps &&
                      Mathf::Abs(na.z - nb.z) <= eps && Mathf::Abs(na.w - nb.w) <= eps;
    const bool opposite = Mathf::Abs(na.x + nb.x) <= eps && Mathf::Abs(na.y + nb.y) <= eps &&
                          Mathf::Abs(na.z + nb.z) <= eps && Mathf::Abs(na.w + nb.w) <= eps;
    return same || opposite;
}

} // namespace engine
