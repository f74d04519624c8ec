#pragma once
// "Dialogs/GameMode": the draw choice (two toggles and the draw caption) and five buttons - random,
// winning and Vegas deals, the daily challenges and the replay - driven by GameModeUI.
namespace eng {
class GameObject;
}

void BuildGameModeTemplate(eng::GameObject& root);
