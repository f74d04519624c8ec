#pragma once
// "Dialogs/Themes": the frame, a paged view of theme tiles (filled by ThemesUI from the theme
// list) with page dots, and the tile and page templates "Prefabs/ThemeTile", "Prefabs/ThemePage".
namespace eng {
class GameObject;
}

void BuildThemesTemplate(eng::GameObject& root);
// The two templates the dialog fills itself from (registered with the dialog's).
void RegisterThemeTileTemplates();
