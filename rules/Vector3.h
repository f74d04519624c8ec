#pragma once
// A position on screen as three floats; saved as an object with the keys "x", "y", "z".
#include "rules/RecordJson.h"

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    bool operator==(const Vector3&) const = default;
};

RecordJson::Json ToJson(const Vector3& v);
void FromJson(const RecordJson::Json& j, Vector3& v, RecordJson::JsonReadLog* log = nullptr);
