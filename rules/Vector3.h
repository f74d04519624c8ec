#pragma once
// A position on screen as three floats; saved as an object with the keys "x", "y", "z".
#include "rules/FieldBounds.h"

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("x", self.x);
        v("y", self.y);
        v("z", self.z);
    }

    bool operator==(const Vector3&) const = default;
};
