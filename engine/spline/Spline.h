#pragma once
// A smooth curve through control points: a centripetal Catmull-Rom spline (no cusps or loops
// where points bunch up), open or closed, with an arc-length table so that a position can be
// asked for by distance along the curve. A distance ratio of 0 is the start, 1 the end, and equal
// steps of the ratio are equal steps of length along the curve.
#include "engine/core/Vector2.h"

#include <vector>

namespace eng {

class Spline {
public:
    Spline() = default;
    // `samplesPerSegment` sets the precision of the arc-length table (the error of a length
    // falls with its square).
    explicit Spline(std::vector<Vector2> points, bool closed = false, int samplesPerSegment = 48);

    const std::vector<Vector2>& Points() const { return m_points; }
    bool Closed() const { return m_closed; }
    bool Empty() const { return m_points.empty(); }
    int SegmentCount() const;
    float Length() const { return m_cumulative.empty() ? 0.0f : m_cumulative.back(); }

    // The curve at parameter u in [0, SegmentCount()] (segment i spans [i, i + 1]).
    Vector2 Evaluate(float u) const;
    // The point at `distance` along the curve, clamped to [0, Length()].
    Vector2 PointAtDistance(float distance) const;
    // The point at `ratio` of the length, clamped to [0, 1].
    Vector2 PointAtRatio(float ratio) const { return PointAtDistance(ratio * Length()); }
    // The unit direction of travel at `ratio` (zero on a curve without length).
    Vector2 TangentAtRatio(float ratio) const;
    // The curve parameter at `distance` along it.
    float ParameterAtDistance(float distance) const;

private:
    // The four control points around segment i (ends extended by reflection on open curves).
    void SegmentPoints(int i, Vector2 out[4]) const;
    void BuildTable();

    std::vector<Vector2> m_points;
    bool m_closed = false;
    int m_samples = 48;
    // Parameter and cumulative length at each table entry (entry 0 is the start).
    std::vector<float> m_params;
    std::vector<float> m_cumulative;
};

} // namespace eng
