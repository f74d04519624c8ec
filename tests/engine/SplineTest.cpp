// The spline and its cursor: arc length against curves whose length is known, and a follower
// carried along a moved, scaled curve.
#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using eng::Spline;
using eng::Vector2;

std::vector<Vector2> CirclePoints(int n, float radius, Vector2 centre) {
    std::vector<Vector2> points;
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * float(i) / float(n);
        points.push_back(centre + Vector2{std::cos(a), std::sin(a)} * radius);
    }
    return points;
}

TEST(Spline, AStraightLineIsExactAndItsRatioIsDistance) {
    // Unevenly spaced points on one line: the parameter runs unevenly, the ratio must not.
    const Spline line({{0, 0}, {10, 5}, {100, 50}, {200, 100}}, false);
    const float length = std::hypot(200.0f, 100.0f);
    EXPECT_NEAR(line.Length(), length, length * 1e-4f);
    for (float r : {0.0f, 0.1f, 0.25f, 0.5f, 0.77f, 1.0f}) {
        const Vector2 p = line.PointAtRatio(r);
        EXPECT_NEAR(std::hypot(p.x, p.y), r * length, 0.05f) << "ratio " << r;
        EXPECT_NEAR(p.y, p.x * 0.5f, 0.05f) << "the point stays on the line";
    }
    EXPECT_EQ(line.PointAtRatio(-1.0f), (Vector2{0, 0}));
    EXPECT_NEAR(line.PointAtRatio(2.0f).x, 200.0f, 1e-3f);
}

TEST(Spline, ACircleThroughSixteenPointsHasTheCirclesLengthAndEvenSteps) {
    const float radius = 300.0f;
    const Vector2 centre{540, 960};
    const Spline circle(CirclePoints(16, radius, centre), true);
    const float circumference = 2.0f * std::numbers::pi_v<float> * radius;
    // Within 0.2% of the true length, every point within 0.5% of the radius.
    EXPECT_NEAR(circle.Length(), circumference, circumference * 2e-3f);
    Vector2 previous = circle.PointAtRatio(0.0f);
    const int steps = 200;
    const float step = circle.Length() / steps;
    for (int k = 1; k <= steps; ++k) {
        const Vector2 p = circle.PointAtRatio(float(k) / steps);
        EXPECT_NEAR(Vector2::Distance(p, centre), radius, radius * 5e-3f);
        // Equal steps of ratio are equal steps of length (chords of equal arcs).
        EXPECT_NEAR(Vector2::Distance(p, previous), step, step * 1e-2f) << "step " << k;
        previous = p;
    }
    EXPECT_NEAR(Vector2::Distance(circle.PointAtRatio(1.0f), circle.PointAtRatio(0.0f)), 0.0f, 1e-2f)
        << "a closed curve ends where it starts";
}

TEST(Spline, DegenerateCurvesAnswerSafely) {
    EXPECT_EQ(Spline().Length(), 0.0f);
    EXPECT_EQ(Spline().PointAtRatio(0.5f), (Vector2{}));
    const Spline dot({{3, 4}}, false);
    EXPECT_EQ(dot.PointAtRatio(0.7f), (Vector2{3, 4}));
    const Spline repeated({{1, 1}, {1, 1}, {1, 1}}, false);
    EXPECT_NEAR(repeated.Length(), 0.0f, 1e-4f);
    EXPECT_TRUE(std::isfinite(repeated.PointAtRatio(0.5f).x));
}

TEST(SplineCurve, TheCursorCarriesItsFollowerAlongTheCurveInWorldSpace) {
    eng::Application app;
    app.Scenes().CreateScene("Test");
    eng::GameObject* curveGo = eng::GameObject::Create("Curve");
    curveGo->Transform()->SetPosition({100, 200, 0});
    curveGo->Transform()->SetLocalScale({2, 2, 1});
    auto* curve = curveGo->AddComponent<eng::SplineCurve>();
    curve->SetSpline(Spline({{0, 0}, {50, 0}}, false));
    eng::GameObject* card = eng::GameObject::Create("Card");
    card->Transform()->SetPosition({0, 0, 7});
    curve->SetFollower(card);
    curve->SetCursorRatio(0.5f);
    EXPECT_NEAR(card->Transform()->Position().x, 150.0f, 1e-3f);
    EXPECT_NEAR(card->Transform()->Position().y, 200.0f, 1e-3f);
    EXPECT_EQ(card->Transform()->Position().z, 7.0f) << "the follower keeps its depth";
    // The curve moves: the follower follows at the end of the frame.
    curveGo->Transform()->SetPosition({0, 0, 0});
    app.Step();
    EXPECT_NEAR(card->Transform()->Position().x, 50.0f, 1e-3f);
    curve->ClearFollower();
    curve->SetCursorRatio(1.0f);
    EXPECT_NEAR(card->Transform()->Position().x, 50.0f, 1e-3f) << "a freed object stays put";
}

} // namespace
