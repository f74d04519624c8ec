#pragma once
// An affine 4x4 transform (column vectors, column-major storage). The scene draws orthographically
// onto the xy plane, so a turn about the vertical axis shows as a horizontal squeeze by cos(angle).
#include "engine/core/Vector3.h"

#include <array>

namespace eng {

class Matrix4 {
public:
    Matrix4() = default; // identity

    static Matrix4 Identity() { return {}; }
    static Matrix4 Translation(Vector3 t);
    static Matrix4 ScaleMatrix(Vector3 s);
    // Euler angles in degrees, applied z first, then x, then y (Unity's order).
    static Matrix4 Rotation(Vector3 eulerDegrees);
    static Matrix4 TRS(Vector3 translation, Vector3 eulerDegrees, Vector3 scale);

    Matrix4 operator*(const Matrix4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    // Inverse of an affine transform; a singular one (a zero scale) gives the identity.
    Matrix4 InverseAffine() const;
    Vector3 GetTranslation() const { return {m[12], m[13], m[14]}; }

    float At(int row, int col) const { return m[col * 4 + row]; }
    float& At(int row, int col) { return m[col * 4 + row]; }

    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

} // namespace eng
