#pragma once
// The boot screen's behaviour ("1.BootScene"): loads the main scene on top of itself, waits for
// the art and for the first deal, then fades the boot canvas away and announces DoneLoading.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>

namespace eng {
class CanvasGroup;
class Scene;
class Text;
} // namespace eng

class LoadingGameView;

class BootGame : public eng::Component {
public:
    static constexpr float FadeSeconds = 0.3f;
    static constexpr double ThemeWaitSeconds = 20.0;

    eng::CanvasGroup* bootGameCanvas = nullptr;
    eng::Text* progressText = nullptr;
    eng::Ref<LoadingGameView> loadingView;
    bool DoneInit = false;  // the boot canvas is gone

    // Builds the boot canvas (sorting order 2000) with this component into `scene`.
    static void Build(eng::Scene& scene);

protected:
    void Start() override;

private:
    eng::Routine bootGameProcess();
    void Progress(const std::string& text);

    bool m_faded = false;
    std::uint64_t m_fadeStart = 0;
    double m_themeWaitStart = 0.0;
};
