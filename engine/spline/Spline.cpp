/*
 * Evaluates a Catmull-Rom curve and maps distances along it to curve parameters. The constructor
 * settles the control points and samples the curve into two parallel tables, parameter and
 * cumulative length. Distance queries search the length table, interpolate a parameter and pass it
 * to Evaluate. The tables are built once, from the final points.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Centripetal knot spacing: the square root of the chord length, kept off zero so that repeated
// points do not divide by nothing.
float Knot(Vector2 a, Vector2 b) { return std::max(std::sqrt(Vector2::Distance(a, b)), 1e-4f); }

// Linear blend that gives a at ta and b at tb, which must differ. Outside that range it
// extrapolates, as the pyramid needs for its outer pairs.
Vector2 Mix(Vector2 a, Vector2 b, float ta, float tb, float t) {
    return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta));
}

// Barry and Goldman's pyramid: the point at local parameter s in [0, 1] between p[1] and p[2].
Vector2 CatmullRom(const Vector2 p[4], float s) {
    const float t0 = 0.0f;
    const float t1 = t0 + Knot(p[0], p[1]);
    const float t2 = t1 + Knot(p[1], p[2]);
    const float t3 = t2 + Knot(p[2], p[3]);
    const float t = t1 + (t2 - t1) * s;
    const Vector2 a1 = Mix(p[0], p[1], t0, t1, t);
    const Vector2 a2 = Mix(p[1], p[2], t1, t2, t);
    const Vector2 a3 = Mix(p[2], p[3], t2, t3, t);
    const Vector2 b1 = Mix(a1, a2, t0, t2, t);
    const Vector2 b2 = Mix(a2, a3, t1, t3, t);
    return Mix(b1, b2, t1, t2, t);
}

} // namespace

Spline::Spline(std::vector<Vector2> points, bool closed, int samplesPerSegment)
    : m_points(std::move(points)), m_closed(closed), m_samples(std::max(2, samplesPerSegment)) {
    // A closed curve given with its first point repeated at the end does not need the copy.
    if (m_closed && m_points.size() > 2 && m_points.front() == m_points.back()) m_points.pop_back();
    BuildTable();
}

int Spline::SegmentCount() const {
    const int n = static_cast<int>(m_points.size());
    if (n < 2) return 0;
    return m_closed ? n : n - 1;
}

void Spline::SegmentPoints(int i, Vector2 out[4]) const {
    const int n = static_cast<int>(m_points.size());
    auto at = [&](int k) -> Vector2 {
        // The double modulo keeps negative indexes in range: k = -1 with n = 4 gives 3.
        if (m_closed) return m_points[static_cast<std::size_t>(((k % n) + n) % n)];
        // Mirrors the neighbour through the end point: 0 and 10 give -10. This needs two points,
        // which Evaluate ensures by returning early without segments.
        if (k < 0) return m_points[0] * 2.0f - m_points[1];
        if (k >= n) return m_points[static_cast<std::size_t>(n - 1)] * 2.0f - m_points[static_cast<std::size_t>(n - 2)];
        return m_points[static_cast<std::size_t>(k)];
    };
    for (int j = 0; j < 4; ++j) out[j] = at(i - 1 + j);
}

Vector2 Spline::Evaluate(float u) const {
    if (m_points.empty()) return {};
    const int segments = SegmentCount();
    if (segments == 0) return m_points.front();
    u = std::clamp(u, 0.0f, static_cast<float>(segments));
    // The end of the curve belongs to the last segment: with 3 segments, u = 3 gives i = 2 and a
    // local parameter of 1.
    const int i = std::min(static_cast<int>(u), segments - 1);
    Vector2 p[4];
    SegmentPoints(i, p);
    return CatmullRom(p, u - static_cast<float>(i));
}

void Spline::BuildTable() {
    m_params.clear();
    m_cumulative.clear();
    const int segments = SegmentCount();
    if (segments == 0) return;
    const int total = segments * m_samples;
    m_params.reserve(static_cast<std::size_t>(total) + 1);
    m_cumulative.reserve(static_cast<std::size_t>(total) + 1);
    m_params.push_back(0.0f);
    m_cumulative.push_back(0.0f);
    // Lengths are summed in double: a long curve of many short chords would drift in float.
    double length = 0.0;
    Vector2 previous = Evaluate(0.0f);
    for (int k = 1; k <= total; ++k) {
        // Computed from k instead of adding steps, so rounding does not build up; with 48 samples,
        // k = 72 gives 1.5.
        const float u = static_cast<float>(k) / static_cast<float>(m_samples);
        const Vector2 p = Evaluate(u);
        length += Vector2::Distance(previous, p);
        previous = p;
        m_params.push_back(u);
        m_cumulative.push_back(static_cast<float>(length));
    }
}

float Spline::ParameterAtDistance(float distance) const {
    if (m_cumulative.size() < 2) return 0.0f;
    const float length = Length();
    distance = std::clamp(distance, 0.0f, length);
    // Finds the first entry not below distance. With lengths 0, 2, 6 and distance 3, that is entry
    // 2, and f = (3 - 2) / 4 = 0.25 of the way from entry 1.
    auto it = std::lower_bound(m_cumulative.begin(), m_cumulative.end(), distance);
    if (it == m_cumulative.begin()) return 0.0f;
    if (it == m_cumulative.end()) return m_params.back();
    const std::size_t hi = static_cast<std::size_t>(it - m_cumulative.begin());
    const std::size_t lo = hi - 1;
    const float span = m_cumulative[hi] - m_cumulative[lo];
    const float f = span > 0.0f ? (distance - m_cumulative[lo]) / span : 0.0f;
    return m_params[lo] + (m_params[hi] - m_params[lo]) * f;
}

Vector2 Spline::PointAtDistance(float distance) const { return Evaluate(ParameterAtDistance(distance)); }

Vector2 Spline::TangentAtRatio(float ratio) const {
    const float length = Length();
    if (length <= 0.0f) return {};
    const float d = std::clamp(ratio, 0.0f, 1.0f) * length;
    // The direction comes from two points a small step either side: 0.2 for a length of 200, at
    // most 1. At the ends one side is clamped, also on closed curves.
    const float h = std::min(length * 1e-3f, 1.0f);
    const Vector2 a = PointAtDistance(std::max(0.0f, d - h));
    const Vector2 b = PointAtDistance(std::min(length, d + h));
    const float m = Vector2::Distance(a, b);
    return m > 0.0f ? (b - a) / m : Vector2{};
}

} // namespace eng
