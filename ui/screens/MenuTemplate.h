#pragma once
// "Dialogs/Menu": a panel "BG" of six buttons in two columns (home, settings, profile, leaderboard,
// languages, how to play) with the title and the round close button, driven by MenuUI.
namespace eng {
class GameObject;
}

void BuildMenuTemplate(eng::GameObject& root);
