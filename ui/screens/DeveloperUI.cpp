/*
 * Carries out the developer panel's actions on the running game: laying a nearly won desk, adding
 * experience, choosing the win show, fading parts of the interface and resetting the profile. Each
 * action looks up the live object it needs, reports when that is absent, and otherwise does its
 * work and reports the outcome. Report logs the line, keeps it as the last action and calls
 * Refresh, which rebuilds the information text from the current state. The state change therefore
 * has to come before the report, or the text would show old values.
 */
#include "ui/screens/DeveloperUI.h"

#include "presentation/CinematicTool.h"
#include "progression/EndOfGame.h"
#include "rules/LocationCodes.h"
#include "services/LeaderboardManager.h"
#include "session/GameStates.h"
#include "table/GameManager.h"
#include "ui/GameplayUI.h"
#include "ui/Xlabel.h"
#include "util/Existing.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <charconv>
#include <vector>

namespace {

// Indexed by part number, in the same order as the buttons made for the panel.
constexpr const char* kPartNames[DeveloperUI::PartCount] = {"HUD", "Table", "Felt"};

// Accepts a whole int with spaces around it and nothing else: " 42 " gives 42 and "-3" gives -3,
// while "", "12a", "+5" and 99999999999 (too large for an int) give no value. The check on end is
// what refuses "12a", since from_chars alone would stop after 12 and succeed.
std::optional<int> WholeNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The scene objects that make up a part of the interface (both HUD layouts for the HUD).
std::vector<eng::GameObject*> PartObjects(int part) {
    std::vector<eng::GameObject*> objects;
    switch (part) {
    case DeveloperUI::Hud:
        if (GameplayUI* hud = Existing<GameplayUI>()) objects = {hud->PortraitCanvas, hud->LandcapesCanvas};
        break;
    case DeveloperUI::Table: objects = {eng::GameObject::Find("GameplayCanvas")}; break;
    case DeveloperUI::Felt: objects = {eng::GameObject::Find("BackgroundCanvas")}; break;
    default: break;
    }
    // Callers use the pointers unchecked, so absent objects are removed here; an empty result
    // means the part is not in the scene.
    std::erase(objects, nullptr);
    return objects;
}

// Adds the group the first time a part is faded. PartVisible only looks for one, so asking about a
// part never changes the scene.
eng::CanvasGroup* GroupOf(eng::GameObject* go) {
    auto* group = go->GetComponent<eng::CanvasGroup>();
    return group ? group : go->AddComponent<eng::CanvasGroup>();
}

} // namespace

// Puts 51 cards on the foundations and leaves the last suit's king alone on a pile, so one move
// wins. A card's number is rank * 4 + suit with both counted from 0: the first suit's ace is 0 and
// the king left over is 12 * 4 + 3 = 51.
DeskData DeveloperUI::FixedDesk() {
    DeskData desk;
    desk.Makenew();
    constexpr int kLastSuit = 3;
    constexpr int kKing = 12;
    for (int suit = 0; suit < Location::FoundationCount; ++suit) {
        auto& foundation = desk.Foundations[static_cast<std::size_t>(suit)]._list;
        for (int rank = 0; rank <= kKing; ++rank) {
            if (suit == kLastSuit && rank == kKing) break;
            // The size before the card is added is its position in the foundation, 0 for the ace
            // and 12 for a king.
            foundation.emplace_back(rank * 4 + suit, cardStatus::inFoundation, Location::FirstFoundation + suit,
                                    static_cast<std::int32_t>(foundation.size()));
        }
    }
    desk.Piles[2]._list.emplace_back(kKing * 4 + kLastSuit, cardStatus::topOfPile, 2, 0);
    return desk;
}

// Only text that is not a number falls back to the default; a typed 0 or negative number is passed
// on as it is.
int DeveloperUI::ExpFromText(std::string_view text) { return WholeNumber(text).value_or(kDefaultExp); }

// No value, as for an empty field, means the usual choice of win show.
std::optional<int> DeveloperUI::IndexFromText(std::string_view text) { return WholeNumber(text); }

// Brings the panel in line with the game at each opening. The win show and the fades are held by
// the tool and the canvas groups, so they are read back from there, and a reset left half
// confirmed is disarmed.
void DeveloperUI::OnBeginShow(const std::any& parameter) {
    GUIBaseDialogHandler::OnBeginShow(parameter);
    m_resetArmed = false;
    if (Xlabel* label = resetLabel.Get()) label->SetText("Reset the cloud profile");
    if (eng::InputField* field = cinematicField.Get()) {
        const CinematicTool* tool = Existing<CinematicTool>();
        field->SetText(tool && tool->test ? std::to_string(*tool->test) : std::string(), false);
    }
    for (int part = 0; part < PartCount; ++part)
        if (Xlabel* label = partLabels[static_cast<std::size_t>(part)].Get())
            label->SetText(fmt::format("{}: {}", kPartNames[part], PartVisible(part) ? "shown" : "hidden"));
    Refresh();
}

// The line is logged before it is moved into m_lastAction, as the move may leave it empty.
void DeveloperUI::Report(std::string line) {
    eng::Log::Info("Developer panel: {}", line);
    m_lastAction = std::move(line);
    Refresh();
}

// Builds the whole text anew each time and copes without a session or a win show tool, so it can
// run in a scene that has neither.
void DeveloperUI::Refresh() {
    eng::Text* text = infoText.Get();
    if (!text) return;
    std::string info;
    if (const GameStates* gs = Existing<GameStates>()) {
        const auto& game = gs->currentGameState;
        const auto& stat = gs->playerStat;
        const LevelInfo level = gs->GetLevelInfo();
        info = fmt::format("Deal: {}\nMode: {}, draw {}\nWin-rate targets: draw one {}, draw three {} "
                           "(counted games {} / {})\nLevel {} ({}/{}), experience {}",
                           game.currentDeskPath.empty() ? "(none)" : game.currentDeskPath, EndOfGame::ModeName(game),
                           stat.setting.Draw1 ? "one" : "three", stat.Draw1RandomWinRate, stat.Draw3RandomWinRate,
                           stat.Draw1RandomGamePlayed, stat.Draw3RandomGamePlayed, level[0], level[1], level[2],
                           stat.Exp);
    } else {
        info = "No game session";
    }
    const CinematicTool* tool = Existing<CinematicTool>();
    info += fmt::format("\nWin show: {}", !tool ? "none in the scene"
                                          : tool->test ? fmt::format("always {}", *tool->test)
                                                       : std::string("the usual choice"));
    if (!m_lastAction.empty()) info += "\nLast: " + m_lastAction;
    text->SetText(std::move(info));
}

void DeveloperUI::LoadFixedDesk() {
    GameStates* gs = Existing<GameStates>();
    GameManager* gm = Existing<GameManager>();
    // Both are checked before anything is changed, so a failed attempt leaves the current game as
    // it was.
    if (!gs || !gm) {
        Report("no table to lay the fixed desk on");
        return;
    }
    auto& game = gs->currentGameState;
    // A daily game won here would mark a calendar day: the fixed desk is played as a random deal.
    if (game.ModeStates == gamesModeState::Daily) game.ModeStates = gamesModeState::Random;
    // The old game's history, result and counters are replaced before the desk is laid, so the
    // table and the HUD start from the fixed values.
    game.deskDatahistory.clear();
    game.isDone = false;
    game.isWin = false;
    game.isPlaying = true;
    game.RerollCount = 0;
    game.Score = kFixedScore;
    game.PlayTime = kFixedPlayTime;
    game.Step = kFixedSteps;
    gs->firstMove = true;
    gm->LoadLvFormDeskData(FixedDesk(), false, false);
    gm->UpdateStockImage();
    // The HUD is given the new steps, score and time directly, so it doesn't go on showing those
    // of the game before.
    if (GameplayUI* hud = Existing<GameplayUI>()) {
        hud->UpdateStep();
        hud->UpdateScore(gs->ScoreText());
        hud->CaculateTime(static_cast<int>(kFixedPlayTime));
    }
    gs->SaveSoon();
    Report(fmt::format("fixed desk laid (score {}, {} s, {} moves): play the last king", kFixedScore,
                       static_cast<int>(kFixedPlayTime), kFixedSteps));
}

void DeveloperUI::AddExpClick() {
    const std::string typed = expField ? expField->GetText() : std::string();
    const int value = ExpFromText(typed);
    GameStates* gs = Existing<GameStates>();
    if (!gs) {
        Report("no game session to add experience to");
        return;
    }
    gs->AddExpCheat(value);
    // The text is parsed again because the value alone cannot tell a typed number from the default
    // used in its place.
    Report(WholeNumber(typed) ? fmt::format("{} experience added", value)
                              : fmt::format("\"{}\" is not a number: {} experience added", typed, value));
}

void DeveloperUI::SetCinematicClick() {
    const std::optional<int> index = IndexFromText(cinematicField ? cinematicField->GetText() : std::string());
    WithCinematicTool([index](CinematicTool& tool) { tool.test = index; },
                      index ? fmt::format("every win plays show {} (0-6, clamped)", *index)
                            : std::string("wins play the usual show"));
}

void DeveloperUI::GenListClick() {
    WithCinematicTool([](CinematicTool& tool) { tool.GenList(); },
                      "sampling the four suit curves (the log says DONE and the file)");
}

void DeveloperUI::GetlistdataClick() {
    WithCinematicTool([](CinematicTool& tool) { tool.Getlistdata(); },
                      "suit point lists read from the data folder's sample file, when there is one");
}

// Runs the action first and reports after, so the refreshed text already shows a changed win show.
// The done line tells that the call was made; the action itself returns no result.
void DeveloperUI::WithCinematicTool(const std::function<void(CinematicTool&)>& action, std::string done) {
    CinematicTool* tool = Existing<CinematicTool>();
    if (!tool) {
        Report("no win show in the scene");
        return;
    }
    action(*tool);
    Report(std::move(done));
}

// One object with an alpha under 0.5 makes the whole part count as hidden. Objects without a group
// count as shown, and so does a part with no objects.
bool DeveloperUI::PartVisible(int part) const {
    for (eng::GameObject* go : PartObjects(part))
        if (const auto* group = go->GetComponent<eng::CanvasGroup>(); group && group->GetAlpha() < 0.5f) return false;
    return true;
}

void DeveloperUI::ToggleOpacity(int part) {
    if (part < 0 || part >= PartCount) return;
    const auto objects = PartObjects(part);
    if (objects.empty()) {
        Report(fmt::format("no {} in the scene", kPartNames[part]));
        return;
    }
    // Decided once for the whole part, so both HUD layouts end up alike: with one at 0 and the
    // other at 1 the part counts as hidden, and both go to 1.
    const bool show = !PartVisible(part);
    // Faded out, the part still takes taps: the table stays playable for clean pictures.
    for (eng::GameObject* go : objects) GroupOf(go)->SetAlpha(show ? 1.0f : 0.0f);
    if (Xlabel* label = partLabels[static_cast<std::size_t>(part)].Get())
        label->SetText(fmt::format("{}: {}", kPartNames[part], show ? "shown" : "hidden"));
    Report(fmt::format("{} {}", kPartNames[part], show ? "shown" : "hidden"));
}

// Needs two taps: the first only arms the reset and changes the caption, the second carries it
// out.
void DeveloperUI::ResetCloudClick() {
    if (!m_resetArmed) {
        m_resetArmed = true;
        if (Xlabel* label = resetLabel.Get()) label->SetText("Tap again to reset");
        Report("tap again to reset the cloud profile and the local progress");
        return;
    }
    // Disarmed before the service is looked up, so a try without a leaderboard also needs two new
    // taps.
    m_resetArmed = false;
    if (Xlabel* label = resetLabel.Get()) label->SetText("Reset the cloud profile");
    LeaderboardManager* leaderboard = Existing<LeaderboardManager>();
    if (!leaderboard) {
        Report("no leaderboard service: nothing reset");
        return;
    }
    leaderboard->DeleteUserProfileFirebase();
    Report("cloud profile reset");
}
