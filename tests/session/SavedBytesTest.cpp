// The bytes of the two saved files, pinned: a profile with every field set and a game with undo
// records are written exactly as the committed files, and read back they write the same bytes
// again. A change to a record's field list (order, names, number forms) shows here before it
// reaches a player's files. After an intended change of the format, run the test once with
// SOLITAIRE_UPDATE_GOLDEN=1 to write the files anew, and look at the difference.
#include "session/SavedFiles.h"
#include "tests/session/SampleGames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::filesystem::path Golden(const std::string& name) {
    return std::filesystem::path(SOLITAIRE_SOURCE_DIR) / "tests" / "session" / "golden" / name;
}

void ExpectSameBytes(const std::string& name, const std::string& written) {
    const std::filesystem::path path = Golden(name);
    if (std::getenv("SOLITAIRE_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << written;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path << " is missing";
    std::stringstream expected;
    expected << in.rdbuf();
    const std::string want = expected.str();
    if (written == want) return;
    std::size_t at = 0;
    while (at < written.size() && at < want.size() && written[at] == want[at]) ++at;
    ADD_FAILURE() << name << ": the bytes written differ from the committed file at offset " << at << " (written "
                  << written.size() << " bytes, committed " << want.size() << "): ..."
                  << written.substr(at > 40 ? at - 40 : 0, 80) << "... instead of ..."
                  << want.substr(at > 40 ? at - 40 : 0, 80) << "...";
}

} // namespace

TEST(SavedBytes, AProfileAndAGameAreWrittenAsTheCommittedFiles) {
    PlayerStat profile = SampleGames::Profile();
    profile.History.Draw1.Add({true, 1840, 95});
    profile.History.Draw1.Add({false, 0, 40});
    profile.History.Vegas.Add({false, 12, 300});
    CurrentGameState game = SampleGames::Game(2, 3);
    game.deskDatahistory[1].LastPos = Vector3{-0.1f, 3e-7f, 65536.5f};
    game.deskDatahistory[1].CardID = 17;

    const std::string profileText = SavedFiles::PlayerStatText(profile);
    const std::string gameText = SavedFiles::CurrentGameStateText(game);
    ExpectSameBytes("player.data", profileText);
    ExpectSameBytes("currentGameState.data", gameText);

    // Read back, the records write the same bytes again.
    PlayerStat profileAgain;
    ASSERT_TRUE(SavedFiles::ParsePlayerStat(profileText, profileAgain).ok);
    EXPECT_EQ(SavedFiles::PlayerStatText(profileAgain), profileText);
    CurrentGameState gameAgain;
    ASSERT_TRUE(SavedFiles::ParseCurrentGameState(gameText, gameAgain).ok);
    EXPECT_EQ(SavedFiles::CurrentGameStateText(gameAgain), gameText);
}
