/*
 * Boots a game for each test and lets the test swap the table's desk, read the log and count the
 * cards on the foundations. SetUp starts the session and takes the pointers that Lay works
 * through, so Lay needs a completed SetUp. LogCapture is independent of the fixture and records
 * from its construction to the end of its scope.
 */
#pragma once
// Shared by the whole-game scenarios: the booted game on a private data folder, log capture, and
// desks laid from places.
#include "tests/session/SessionHost.h"
#include "tests/table/TableHost.h"

#include "engine/core/Log.h"
#include "rules/DeskCheck.h"
#include "table/GameManager.h"
#include "table/GamePlayToolComponent.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace e2e {

// The sink keeps this object's address, so a capture must stay where it was built. Nested captures
// must end in reverse order, since each puts back the sink it found.
struct LogCapture {
    std::vector<std::pair<eng::LogLevel, std::string>> lines;
    eng::Log::Sink previous;
    LogCapture() {
        previous = eng::Log::SetSink([this](eng::LogLevel level, std::string_view m) {
            lines.emplace_back(level, m);
            if (previous) previous(level, m);
        });
    }
    ~LogCapture() { eng::Log::SetSink(previous); }
    // Counts lines, not occurrences: a line holding the part twice adds one.
    std::size_t Count(std::string_view part) const {
        std::size_t n = 0;
        for (const auto& line : lines)
            if (line.second.find(part) != std::string::npos) ++n;
        return n;
    }
};

// The booted game with the table's desk replaced by a chosen one.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        run = std::make_unique<session_test::SessionRun>(data.Path(), renderFrames);
        ASSERT_TRUE(run->Boot());
        gs = run->States();
        gm = GameManager::Instance();
        tool = GamePlayToolComponent::Instance();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(tool, nullptr);
        Host().WaitUntilSettled(1200);
    }
    void TearDown() override { run.reset(); }

    eng::TestHost& Host() { return *run->host; }
    bool InputBlocked() { return UIManager::Instance() && UIManager::Instance()->IsInputBlocked(); }

    // An invalid desk fails before any state changes, but the assertion returns only from Lay; the
    // calling test runs on.
    void Lay(const DeskData& desk, bool draw1, gamesModeState mode) {
        ASSERT_TRUE(DeskCheck::IsValid(desk)) << DeskCheck::Check(desk);
        gs->playerStat.setting.Draw1 = draw1;
        gs->currentGameState.ModeStates = mode;
        gs->currentGameState.isDone = false;
        gs->currentGameState.isWin = false;
        gs->currentGameState.RerollCount = 0;
        gm->LoadLvFormDeskData(desk, false, false);
        Host().Step(2);
        Host().WaitUntilSettled(600);
    }

    bool renderFrames = false; // set before SetUp for a test that looks at drawn frames
    session_test::TempDataFolder data;
    // Declared after data, so the session is destroyed before the folder object it was given.
    std::unique_ptr<session_test::SessionRun> run;
    GameStates* gs = nullptr;
    GameManager* gm = nullptr;
    GamePlayToolComponent* tool = nullptr;
};

inline std::size_t HomeCardObjects(const GameManager& gm) {
    std::size_t n = 0;
    for (const auto& f : gm.FoundationsList) n += f.size();
    return n;
}

} // namespace e2e
