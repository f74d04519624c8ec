#pragma once
// "Dialogs/Leaderboard": the common frame, a strip of three tabs and three pages of five rows side
// by side in a paged view, driven by LeaderBoardUI.
namespace eng {
class GameObject;
}

void BuildLeaderboardTemplate(eng::GameObject& root);
