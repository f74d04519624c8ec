#pragma once
// A punch: the value is kicked by `punch` from where it stands and swings back to rest, with
// `vibrato` swings per second (at least one kick and the return) shrinking towards the end, and
// `elasticity` (0..1) setting how far each back-swing goes past the rest value.
// The easing applies to every swing.
#include "engine/tween/Tween.h"
#include "engine/tween/TweenLerp.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

template <typename T>
class PunchTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    PunchTween(Getter getter, Setter setter, T punch, float duration, int vibrato, float elasticity)
        : Tween(duration), m_getter(std::move(getter)), m_setter(std::move(setter)), m_punch(punch) {
        elasticity = std::clamp(elasticity, 0.0f, 1.0f);
        // At least the kick and the return; a bounded number however large the input.
        float wanted = static_cast<float>(vibrato) * duration;
        if (!(wanted >= 2.0f)) wanted = 2.0f; // also NaN
        const int swings = static_cast<int>(std::min(wanted, 1000.0f));
        // Later swings take longer (durations grow with the swing number), summing to `duration`.
        float sum = 0.0f;
        for (int i = 0; i < swings; ++i) sum += static_cast<float>(i + 1);
        float at = 0.0f;
        for (int i = 0; i < swings; ++i) {
            at += this->Duration() * static_cast<float>(i + 1) / sum;
            m_ends.push_back(i + 1 == swings ? this->Duration() : at);
            const float strength = 1.0f - static_cast<float>(i) / static_cast<float>(swings);
            if (i + 1 == swings) m_factors.push_back(0.0f);
            else if (i == 0) m_factors.push_back(1.0f);
            else if (i % 2 != 0) m_factors.push_back(-std::min(1.0f, strength * elasticity));
            else m_factors.push_back(std::min(1.0f, strength));
        }
    }

    // The offset factor of the punch vector at a loop position (for tests and previews).
    float FactorAt(float position) const {
        float segStart = 0.0f;
        float prev = 0.0f;
        for (std::size_t i = 0; i < m_ends.size(); ++i) {
            if (position <= m_ends[i] || i + 1 == m_ends.size()) {
                const float len = m_ends[i] - segStart;
                const float f = len > 0.0f ? std::clamp((position - segStart) / len, 0.0f, 1.0f) : 1.0f;
                const float e = Easing::Evaluate(GetEase(), f);
                return prev + (m_factors[i] - prev) * e;
            }
            segStart = m_ends[i];
            prev = m_factors[i];
        }
        return 0.0f;
    }

protected:
    void OnStartup() override { m_rest = m_getter ? m_getter() : T{}; }

    void ApplyPosition(float /*from*/, float to, bool /*fire*/) override {
        if (!TargetAlive()) return;
        const float factor = Duration() > 0.0f ? FactorAt(to) : 0.0f;
        if (m_setter) m_setter(TweenLerp<T>::Add(m_rest, m_punch * factor));
    }

private:
    Getter m_getter;
    Setter m_setter;
    T m_punch;
    T m_rest{};
    std::vector<float> m_ends;
    std::vector<float> m_factors;
};

} // namespace eng
