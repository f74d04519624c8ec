#pragma once
// "Dialogs/Tutorial": a paged view of the tutorial pictures drawn at build time ("tutorial/page<n>"),
// the page dots between a previous and a next arrow, and the page's description; HowToPlayUI.
namespace eng {
class GameObject;
}

void BuildHowToPlayTemplate(eng::GameObject& root);
