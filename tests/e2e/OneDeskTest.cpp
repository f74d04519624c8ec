// One desk for the game in progress: the table plays on the saved record's desk, so there is no
// copy to fall out of step, and every move is in the record the moment it is made.
#include "tests/e2e/E2EHost.h"

#include "rules/GamePlayTool.h"

#include <gtest/gtest.h>

namespace {

class OneDesk : public e2e::GameTest {};

TEST_F(OneDesk, TheTableDeskIsTheSavedRecordsDesk) {
    EXPECT_EQ(&gm->CurrentDeskData(), &gs->currentGameState.deskData);
    // A stock press and a tap change the one desk; nothing needs copying before a save.
    const DeskData before = gs->currentGameState.deskData;
    ASSERT_TRUE(Host().Tap("StockButton"));
    Host().WaitUntilSettled(300);
    EXPECT_NE(gs->currentGameState.deskData, before);
    EXPECT_EQ(gs->currentGameState.deskData.Waste.size(), before.Waste.size() + 1);
}

} // namespace
