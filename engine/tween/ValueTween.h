#pragma once
// A tween of one value read and written through a getter and a setter: position, scale, colour,
// alpha, volume, or a plain number reported through OnUpdate.
// The start value is read when the tween leaves its delay, so a tween queued behind another in a
// sequence starts from wherever the previous one left the target.
#include "engine/tween/Tween.h"
#include "engine/tween/TweenLerp.h"

#include <functional>
#include <memory>

namespace eng {

template <typename T>
class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Getter getter, Setter setter, T end, float duration)
        : Tween(duration), m_getter(std::move(getter)), m_setter(std::move(setter)), m_end(end), m_to(end) {}

    // The end value is an offset from the start value.
    void SetRelative(bool relative = true) { m_relative = relative; }
    // Starts from `from` instead of the value found at start.
    void SetStartValue(T from) {
        m_from = from;
        m_hasFrom = true;
    }

    const T& StartValue() const { return m_start; }
    const T& EndValue() const { return m_to; }

protected:
    void OnStartup() override {
        m_start = m_hasFrom ? m_from : (m_getter ? m_getter() : T{});
        m_to = m_relative ? TweenLerp<T>::Add(m_start, m_end) : m_end;
    }

    void ApplyPosition(float /*from*/, float to, bool /*fire*/) override {
        if (!TargetAlive()) return;
        if (m_setter) m_setter(TweenLerp<T>::Lerp(m_start, m_to, EasedFraction(to)));
    }

private:
    Getter m_getter;
    Setter m_setter;
    T m_end;
    T m_to;
    T m_start{};
    T m_from{};
    bool m_hasFrom = false;
    bool m_relative = false;
};

template <typename T>
using ValueTweenPtr = std::shared_ptr<ValueTween<T>>;

} // namespace eng
