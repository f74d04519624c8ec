/*
 * Builds, combines and inverts affine transforms stored column by column, so elements 12 to 14
 * hold the translation. Products apply the right-hand matrix first, and the inverse relies on the
 * bottom row being 0, 0, 0, 1.
 */
#include "engine/core/Matrix4.h"

#include <cmath>

namespace eng {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

Matrix4 Matrix4::Translation(Vector3 t) {
    Matrix4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4 Matrix4::ScaleMatrix(Vector3 s) {
    Matrix4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Each column is where one axis lands: z = 90 gives a first column of about (0, 1, 0), so x turns
// onto y.
Matrix4 Matrix4::Rotation(Vector3 e) {
    const float cx = std::cos(e.x * kDegToRad), sx = std::sin(e.x * kDegToRad);
    const float cy = std::cos(e.y * kDegToRad), sy = std::sin(e.y * kDegToRad);
    const float cz = std::cos(e.z * kDegToRad), sz = std::sin(e.z * kDegToRad);
    // R = Ry * Rx * Rz
    Matrix4 r;
    r.At(0, 0) = cy * cz + sy * sx * sz;
    r.At(0, 1) = -cy * sz + sy * sx * cz;
    r.At(0, 2) = sy * cx;
    r.At(1, 0) = cx * sz;
    r.At(1, 1) = cx * cz;
    r.At(1, 2) = -sx;
    r.At(2, 0) = -sy * cz + cy * sx * sz;
    r.At(2, 1) = sy * sz + cy * sx * cz;
    r.At(2, 2) = cy * cx;
    return r;
}

// Equals Translation * Rotation * Scale without the two full products: scaling the columns applies
// scale before the turn. With no rotation, scale 2 and translation 5, x = 1 becomes 7.
Matrix4 Matrix4::TRS(Vector3 translation, Vector3 eulerDegrees, Vector3 scale) {
    Matrix4 r = (eulerDegrees == Vector3::Zero()) ? Matrix4() : Rotation(eulerDegrees);
    for (int row = 0; row < 3; ++row) {
        r.At(row, 0) *= scale.x;
        r.At(row, 1) *= scale.y;
        r.At(row, 2) *= scale.z;
    }
    r.m[12] = translation.x;
    r.m[13] = translation.y;
    r.m[14] = translation.z;
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += At(row, k) * o.At(k, col);
            r.At(row, col) = sum;
        }
    }
    return r;
}

Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation, as suits directions and offsets; MultiplyPoint adds it.
Vector3 Matrix4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z, m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// Inverts the upper 3x3 by cofactors divided by the determinant, then derives the translation from
// that result.
Matrix4 Matrix4::InverseAffine() const {
    const float a = At(0, 0), b = At(0, 1), c = At(0, 2);
    const float d = At(1, 0), e = At(1, 1), f = At(1, 2);
    const float g = At(2, 0), h = At(2, 1), i = At(2, 2);
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // The determinant shrinks with the cube of a uniform scale: 0.00005 gives about 1.25e-13,
    // which already counts as singular.
    if (std::fabs(det) < 1e-12f) return {};
    const float inv = 1.0f / det;
    Matrix4 r;
    r.At(0, 0) = (e * i - f * h) * inv;
    r.At(0, 1) = (c * h - b * i) * inv;
    r.At(0, 2) = (b * f - c * e) * inv;
    r.At(1, 0) = (f * g - d * i) * inv;
    r.At(1, 1) = (a * i - c * g) * inv;
    r.At(1, 2) = (c * d - a * f) * inv;
    r.At(2, 0) = (d * h - e * g) * inv;
    r.At(2, 1) = (b * g - a * h) * inv;
    r.At(2, 2) = (a * e - b * d) * inv;
    // Undoing p' = R * p + t gives p = R⁻¹ * p' - R⁻¹ * t, so the offset must pass through the
    // inverted 3x3 before it is negated.
    const Vector3 t = GetTranslation();
    const Vector3 it = r.MultiplyVector(t);
    r.m[12] = -it.x;
    r.m[13] = -it.y;
    r.m[14] = -it.z;
    return r;
}

} // namespace eng
