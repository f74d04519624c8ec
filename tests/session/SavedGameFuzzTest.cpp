// Random mutations of real saved files, parsed in memory: reading never crashes or throws, and
// whatever it accepts is a game that may be played (sound desks, a usable history, values in
// range) and that reads back the same after being written again. What it refuses leaves the
// record untouched.
#include "session/SavedFiles.h"
#include "tests/session/SampleGames.h"

#include "rules/DeskCheck.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <utility>

namespace {

using Json = RecordJson::Json;

// Text-level damage: what a torn write, a bad disk or a hand edit does.
void MutateText(std::string& text, std::mt19937& rng) {
    static const char* const tokens[] = {"null", "-1", "52", "1e309", "\"x\"", "[", "]", "{", "}", ",", ":", "0.5",
                                         "true", "99999999999", "\"ID\":0", "\"index\":3", "\\u0000", "\xC3"};
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    const std::size_t at = pick(text.size());
    switch (pick(6)) {
    case 0:
        text[at] = static_cast<char>(pick(256));
        break;
    case 1:
        text.erase(at, 1 + pick(16));
        break;
    case 2:
        text.insert(at, tokens[pick(std::size(tokens))]);
        break;
    case 3:
        text.resize(at);
        break;
    case 4: {  // copy a slice elsewhere: duplicate keys, cards, lists
        const std::size_t len = 1 + pick(std::min<std::size_t>(200, text.size() - at));
        const std::string slice = text.substr(at, len);
        text.insert(pick(text.size()), slice);
        break;
    }
    default: {  // nudge a digit: the quiet damage that keeps the JSON valid
        for (std::size_t i = at; i < text.size(); ++i) {
            if (text[i] >= '0' && text[i] <= '9') {
                text[i] = static_cast<char>('0' + pick(10));
                break;
            }
        }
        break;
    }
    }
}

// Tree-level damage: valid JSON with the wrong values in the right places. The change is made in
// place and undone afterwards, so each round costs only the reading, not a copy of the tree.
class TreeMutation {
public:
    TreeMutation(Json& root, std::mt19937& rng) {
        auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
        m_node = &root;
        // Walk down a random path, stopping at a random depth.
        for (int depth = 0; depth < 8 && (m_node->is_object() || m_node->is_array()) && !m_node->empty(); ++depth) {
            if (depth > 1 && pick(4) == 0) break;
            const std::size_t i = pick(m_node->size());
            if (m_node->is_object()) {
                auto it = m_node->begin();
                std::advance(it, static_cast<std::ptrdiff_t>(i));
                m_node = &it.value();
            } else {
                m_node = &(*m_node)[i];
            }
        }
        switch (pick(7)) {
        case 0: Replace(nullptr); break;
        case 1: Replace(static_cast<std::int64_t>(pick(70)) - 10); break;
        case 2: Replace("text"); break;
        case 3: Replace(Json::array()); break;
        case 4: Replace(Json::object()); break;
        case 5: Replace(1e300); break;
        default:
            if (m_node->is_array() && !m_node->empty()) {
                m_node->push_back((*m_node)[pick(m_node->size())]);  // a duplicated card, pile, record
                m_popBack = true;
            } else if (m_node->is_object() && !m_node->empty()) {
                m_saved = *m_node;  // a missing key
                m_node->erase(std::next(m_node->begin(), static_cast<std::ptrdiff_t>(pick(m_node->size()))));
            } else {
                Replace(true);
            }
            break;
        }
    }
    ~TreeMutation() {
        if (m_popBack) {
            m_node->erase(m_node->end() - 1);
        } else {
            *m_node = std::move(m_saved);
        }
    }
    TreeMutation(const TreeMutation&) = delete;
    TreeMutation& operator=(const TreeMutation&) = delete;

private:
    void Replace(Json value) { m_saved = std::exchange(*m_node, std::move(value)); }

    Json* m_node = nullptr;
    Json m_saved;
    bool m_popBack = false;
};

void ExpectPlayable(const CurrentGameState& game) {
    if (SavedFiles::HasCards(game.deskData)) {
        ASSERT_EQ(DeskCheck::Check(game.deskData), "");
    }
    ASSERT_LE(game.deskDatahistory.size(), CurrentGameState::MaxHistory);
    for (const DeskDatahistory& record : game.deskDatahistory) {
        ASSERT_EQ(DeskCheck::Check(record.deskData), "");
        ASSERT_GE(record.CardID, -1);
        ASSERT_LE(record.CardID, 51);
        ASSERT_GE(record.ParentID, -1);
        ASSERT_LE(record.ParentID, 51);
        ASSERT_LE(static_cast<int>(record.ParentStatus), 5);
    }
    const int mode = static_cast<int>(game.ModeStates);
    ASSERT_TRUE(mode >= 0 && mode <= 3);
    ASSERT_TRUE(game.specialMap >= -1 && game.specialMap <= 1);
    ASSERT_GE(game.PlayTime, 0.0f);
}

// SAVES_FUZZ_ROUNDS overrides the number of mutations (tools/save-kill-loop runs more).
int Rounds(int normal) {
    const char* env = std::getenv("SAVES_FUZZ_ROUNDS");
    return env ? std::max(1, std::atoi(env)) : normal;
}

TEST(SavedGameFuzz, RandomMutationsOfARealSavedGame) {
    // 10^5 rounds: one in ten damages the text, the others the values of the parsed tree.
    const int kMutations = Rounds(100000);
    const CurrentGameState real = SampleGames::Game(2024, 1);
    const std::string realText = SavedFiles::CurrentGameStateText(real);
    Json tree = Json::parse(realText);
    const CurrentGameState untouched;  // what a refused text must leave

    int accepted = 0;
    // `input` gives the mutated text, only when a check fails (dumping costs more than reading).
    auto check = [&](int i, const SavedFiles::ParseResult& result, const CurrentGameState& game,
                     const std::function<std::string()>& input) {
        if (!result.ok) {
            ASSERT_EQ(game, untouched) << "iteration " << i << ": " << input();
            return;
        }
        ASSERT_NO_FATAL_FAILURE(ExpectPlayable(game)) << "iteration " << i << ": " << input();
        // Writing what was accepted and reading it again gives the same game (sampled: it costs
        // more than the reading itself).
        if (accepted++ % 64 == 0) {
            CurrentGameState again;
            ASSERT_TRUE(SavedFiles::ParseCurrentGameState(SavedFiles::CurrentGameStateText(game), again).ok);
            ASSERT_EQ(again, game) << "iteration " << i << ": " << input();
        }
    };

    std::mt19937 rng(0x5a7e5);
    for (int i = 0; i < kMutations && !::testing::Test::HasFatalFailure(); ++i) {
        CurrentGameState game;
        if (i % 10 == 0) {
            std::string text = realText;
            const int rounds = 1 + static_cast<int>(rng() % 3);
            for (int r = 0; r < rounds && !text.empty(); ++r) MutateText(text, rng);
            check(i, SavedFiles::ParseCurrentGameState(text, game), game, [&] { return text; });
        } else {
            TreeMutation mutation(tree, rng);
            check(i, SavedFiles::ReadCurrentGameState(tree, game), game, [&] { return tree.dump(); });
        }
    }
    EXPECT_EQ(tree, Json::parse(realText)) << "every tree mutation was undone";
    // Both kinds of outcome must have been met, or the mutations test nothing.
    EXPECT_GT(accepted, kMutations / 20);
    EXPECT_LT(accepted, kMutations);
    std::printf("fuzz saved game: %d mutations, %d accepted as playable, %d refused, no crash\n", kMutations, accepted,
                kMutations - accepted);
}

TEST(SavedGameFuzz, RandomMutationsOfARealProfile) {
    const int kMutations = Rounds(100000);
    const std::string realText = SavedFiles::PlayerStatText(SampleGames::Profile());
    Json tree = Json::parse(realText);
    std::mt19937 rng(77);
    int refused = 0;
    for (int i = 0; i < kMutations; ++i) {
        PlayerStat stat;
        SavedFiles::ParseResult result;
        if (i % 5 == 0) {
            std::string text = realText;
            MutateText(text, rng);
            result = SavedFiles::ParsePlayerStat(text, stat);
        } else {
            TreeMutation mutation(tree, rng);
            result = SavedFiles::ReadPlayerStat(tree, stat);
        }
        if (!result.ok) {
            ASSERT_EQ(stat, PlayerStat{}) << "iteration " << i;
            ++refused;
            continue;
        }
        ASSERT_EQ(stat.version, PlayerStat::DataVersion);
        ASSERT_EQ(stat.dailyDatas.Draw1Statuses.size(), DailyDatas::DaySlots);
        ASSERT_EQ(stat.dailyDatas.Draw3Statuses.size(), DailyDatas::DaySlots);
        ASSERT_TRUE(stat.Draw1RandomWinRate >= 0 && stat.Draw1RandomWinRate <= 100);
        ASSERT_TRUE(stat.Draw3RandomWinRate >= 0 && stat.Draw3RandomWinRate <= 100);
        const int language = static_cast<int>(stat.setting.LanguagePick);
        ASSERT_TRUE(language == 0 || language == 1);
        if (i % 16 == 0) {
            PlayerStat again;
            ASSERT_TRUE(SavedFiles::ParsePlayerStat(SavedFiles::PlayerStatText(stat), again).ok);
            ASSERT_EQ(again, stat) << "iteration " << i;
        }
    }
    EXPECT_EQ(tree, Json::parse(realText));
    std::printf("fuzz profile: %d mutations, %d recovered field by field, %d refused (not JSON), no crash\n",
                kMutations, kMutations - refused, refused);
}

} // namespace
