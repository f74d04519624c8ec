#pragma once
// A player for the whole-game scenarios: the draw-one library deal with the shortest stored
// winning line, dealt on the booted table and played step by step by taps and drags, as a person
// would play it.
#include "tests/session/SessionHost.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "rules/DeskCheck.h"
#include "rules/GamePlayTool.h"
#include "rules/LocationCodes.h"
#include "solver/SolveTool.h"
#include "solver/tool/LibraryFiles.h"
#include "table/GameManager.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e_library {

using namespace session_test;

// The draw-one library deal with the shortest stored winning line.
inline const solver::PackedResult& ShortestWin() {
    static const solver::PackedResult result = [] {
        std::string error;
        const auto all = solver::ReadPackedResults(SourceDir() / "resources" / "DeskData_DeskCode" / "results_draw1.jsonl.xz", &error);
        EXPECT_TRUE(error.empty()) << error;
        solver::PackedResult best;
        std::size_t bestLength = SIZE_MAX;
        for (const auto& r : all)
            if (r.record.WinMove && !r.record.WinMove->_list.empty() && r.record.WinMove->_list.size() < bestLength) {
                best = r;
                bestLength = r.record.WinMove->_list.size();
            }
        return best;
    }();
    return result;
}

// The stored winning line of the draw-one library deal at `path`, when the library has one.
inline std::optional<solver::PackedResult> StoredWin(const std::string& path) {
    static const std::vector<solver::PackedResult> all = [] {
        std::string error;
        auto results = solver::ReadPackedResults(SourceDir() / "resources" / "DeskData_DeskCode" / "results_draw1.jsonl.xz", &error);
        EXPECT_TRUE(error.empty()) << error;
        return results;
    }();
    for (const auto& r : all)
        if (r.Path == path && r.record.WinMove && !r.record.WinMove->_list.empty()) return r;
    return std::nullopt;
}

inline const CardData* FindCard(const DeskData& desk, int id) {
    auto in = [id](const std::vector<CardData>& cards) -> const CardData* {
        for (const auto& c : cards)
            if (c.ID == id) return &c;
        return nullptr;
    };
    for (const auto& pile : desk.Piles)
        if (const CardData* c = in(pile._list)) return c;
    for (const auto& foundation : desk.Foundations)
        if (const CardData* c = in(foundation._list)) return c;
    if (const CardData* c = in(desk.Waste)) return c;
    return in(desk.Stock);
}

class Player {
public:
    explicit Player(SessionRun& run) : m_run(run) {}

    GameManager* Table() const { return m_run.host->App().Scenes().FindObjectOfType<GameManager>(); }
    const DeskData& Desk() const { return Table()->CurrentDeskData(); }

    // Waits until nothing moves and the table takes touches again. (A flight starts the frame
    // after its tap, so the flying copies are waited for as well as the tweens.)
    bool Settle() {
        auto& host = *m_run.host;
        host.Step();
        auto idle = [&] {
            auto* ui = host.App().Scenes().FindObjectOfType<UIManager>();
            GameManager* table = Table();
            return !(ui && ui->IsInputBlocked()) && table && table->TempCard.empty() && table->CardMoving.empty();
        };
        return host.WaitUntil(idle, 900) && host.WaitUntilSettled(900) && host.WaitUntil(idle, 900);
    }

    // A point on the visible top strip of a card (a covered card shows only that much).
    std::optional<eng::Vector2> GrabPoint(const std::string& path) const {
        auto* go = m_run.host->Find(path);
        if (!go) return std::nullopt;
        const eng::Rect r = go->Transform()->WorldRect();
        return eng::Vector2{r.Center().x, r.y + r.height * 0.92f};
    }

    // One entry of a stored line, played as a player would. Empty on success, else what failed.
    std::string Play(const solver::SolverMove& step, std::size_t number) {
        const std::string at = "step " + std::to_string(number) + ": ";
        if (step.IsStockDraw()) {
            if (!m_run.host->Tap("StockButton")) return at + "no stock button";
            if (!Settle()) return at + "the stock click never settled";
            return "";
        }
        const CardData* card = FindCard(Desk(), step.from.ID);
        if (!card) return at + "card " + std::to_string(step.from.ID) + " is not on the desk";
        const int target = step.to.LocationCode;
        const std::string cardPath = "Card" + std::to_string(step.from.ID);
        const auto grab = GrabPoint(cardPath);
        if (!grab) return at + "no object " + cardPath;
        const MoveData click = GamePlayTool::findMoveClick(*card, Desk());
        if (click.to.LocationCode == target) {
            m_run.host->TapAt(*grab);
            ++taps;
        } else {
            // The drop target: the top card of the target place, or its empty base.
            const CardDataList* list = nullptr;
            std::string base;
            if (Location::IsPile(target)) {
                list = &Desk().Piles[static_cast<std::size_t>(target)];
                base = "Pile" + std::to_string(target);
            } else if (Location::IsFoundation(target)) {
                list = &Desk().Foundations[static_cast<std::size_t>(target - Location::FirstFoundation)];
                base = "Foundation" + std::to_string(target - Location::FirstFoundation);
            } else {
                return at + "a recorded move to place " + std::to_string(target);
            }
            const std::string dropPath = list->_list.empty() ? base : "Card" + std::to_string(list->_list.back().ID);
            const auto target = m_run.host->ScreenPositionOf(dropPath);
            const auto centre = m_run.host->ScreenPositionOf(cardPath);
            if (!target || !centre) return at + "no drop target " + dropPath;
            // Let go where the card's centre meets the target's, as a player aims the card.
            const eng::Vector2 dropPoint = *target + (*grab - *centre);
            const auto drop = std::optional<eng::Vector2>(dropPoint);
            m_run.host->PointerDown(*grab);
            m_run.host->Step();
            for (int i = 1; i <= 12; ++i) {
                m_run.host->PointerMove(*grab + (*drop - *grab) * (static_cast<float>(i) / 12.0f));
                m_run.host->Step();
            }
            // The card trails the finger a little; hold still over the target before letting go.
            for (int i = 0; i < 12; ++i) {
                m_run.host->PointerMove(*drop);
                m_run.host->Step();
            }
            m_run.host->PointerUp(*drop);
            m_run.host->Step();
            ++drags;
        }
        if (!Settle()) return at + "the move never settled";
        const CardData* moved = FindCard(Desk(), step.from.ID);
        if (!moved || moved->LocationCode != target) {
            // To look at what the player saw: SOLITAIRE_E2E_SHOTS=<folder>.
            if (const char* dir = std::getenv("SOLITAIRE_E2E_SHOTS"))
                m_run.host->SaveScreenshot(std::filesystem::path(dir) / ("failed_step_" + std::to_string(number) + ".png"));
            return at + "card " + std::to_string(step.from.ID) + " did not reach place " + std::to_string(target) +
                   " (it is at " + (moved ? std::to_string(moved->LocationCode) : std::string("nowhere")) + ")";
        }
        return "";
    }

    int taps = 0;
    int drags = 0;

private:
    SessionRun& m_run;
};

// Deals a library deal on the booted table, as the deal buttons do after choosing it.
inline bool DealLibraryDeal(SessionRun& run, const std::string& path) {
    auto* table = run.host->App().Scenes().FindObjectOfType<GameManager>();
    if (!table) return false;
    table->LoadNewLV(path);
    Player player(run);
    return player.Settle() && DeskCheck::Check(player.Desk()) == "" &&
           run.States()->currentGameState.deskData == player.Desk();
}

} // namespace e2e_library
