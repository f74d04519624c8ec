#pragma once
// The standard easing curves as pure functions of normalised time: Evaluate(ease, 0) == 0 and
// Evaluate(ease, 1) == 1 for every curve (back and elastic overshoot in between).
#include <optional>
#include <string_view>

namespace eng {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

class Easing {
public:
    static float Evaluate(Ease ease, float t);
    // Names as a designer writes them in data ("InOutQuad"); nullopt for an unknown name.
    static std::optional<Ease> FromName(std::string_view name);
    static std::string_view Name(Ease ease);
};

} // namespace eng
