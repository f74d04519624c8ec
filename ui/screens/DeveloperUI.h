#pragma once
// The developer panel (screen Developer), made only with --developer (see DeveloperOpener): lays a
// fixed desk one move from the win (score 100, 300 s, 200 moves), adds experience typed in a field
// (100 when the field holds no number), shows the deal in play and the random-deal win-rate
// targets, fades interface parts out and back, resets the cloud profile (a second tap confirms),
// and holds the win show's developer controls: the show index override and the suit-curve
// sampler with its file reader.
#include "ui/GUIBaseDialogHandler.h"

#include "engine/scene/Ref.h"
#include "rules/DeskData.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {
class InputField;
class Text;
} // namespace eng
class CinematicTool;
class Xlabel;

class DeveloperUI : public GUIBaseDialogHandler {
public:
    static constexpr int kFixedScore = 100;
    static constexpr float kFixedPlayTime = 300.0f;
    static constexpr int kFixedSteps = 200;
    static constexpr int kDefaultExp = 100;
    // The interface parts whose opacity the panel toggles, in the order of their buttons.
    enum Part { Hud = 0, Table = 1, Felt = 2, PartCount = 3 };

    eng::Ref<eng::Text> infoText;
    eng::Ref<eng::InputField> expField;
    eng::Ref<eng::InputField> cinematicField;
    eng::Ref<Xlabel> resetLabel;
    std::array<eng::Ref<Xlabel>, PartCount> partLabels{};

    void OnBeginShow(const std::any& parameter) override;

    void LoadFixedDesk();
    void AddExpClick();
    void SetCinematicClick();
    void GenListClick();
    void GetlistdataClick();
    void ToggleOpacity(int part);
    void ResetCloudClick();
    // Rewrites the information text (deal path, targets, level, show index, last action).
    void Refresh();

    // The desk of LoadFixedDesk: every card home but the king of suit 3, face up alone on pile 2.
    static DeskData FixedDesk();
    // The experience a field's text asks for: its whole number, else kDefaultExp.
    static int ExpFromText(std::string_view text);
    // The show index a field's text asks for: its whole number, else none (the usual choice).
    static std::optional<int> IndexFromText(std::string_view text);

private:
    void Report(std::string line);
    // Runs `action` on the win show and reports `done`, or reports that there is no show.
    void WithCinematicTool(const std::function<void(CinematicTool&)>& action, std::string done);
    bool PartVisible(int part) const;

    std::string m_lastAction;
    bool m_resetArmed = false;
};
