/*
 * Writes and reads a vector's three floats under the same keys, so both functions must change
 * together with Fields.
 */
#include "rules/Vector3.h"

using namespace RecordJson;

Json ToJson(const Vector3& v) {
    Json j = Json::object();
    j["x"] = FloatJson(v.x);
    j["y"] = FloatJson(v.y);
    j["z"] = FloatJson(v.z);
    return j;
}

void FromJson(const Json& j, Vector3& v, JsonReadLog* log) {
    ReadFloat(j, "x", v.x, log);
    ReadFloat(j, "y", v.y, log);
    ReadFloat(j, "z", v.z, log);
}
