#pragma once
// "Dialogs/Home": the whole dialog area on the table's green - the player's card at the top (avatar,
// name, title, level bar), today's date, the quick play button, four ways on (daily, statistics,
// leaderboard, themes) and, at the bottom, the language and sign-in buttons; HomeUI.
namespace eng {
class GameObject;
}

void BuildHomeTemplate(eng::GameObject& root);
