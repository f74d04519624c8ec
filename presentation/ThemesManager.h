#pragma once
// Puts a theme on the table: ChangeThemes asks the theme loader for a background and a card set;
// the loader hands them back through ChangeBG and ChangeCard once they are there (only the one
// the player chose last). Backgrounds shown once wait, hidden, under BgPoolGO for a later pick.
#include "util/MonoSingleton.h"

#include "engine/scene/Ref.h"

#include <memory>

namespace eng {
class GameObject;
class SpriteAtlas;
} // namespace eng
class ThemeConfig;

class ThemesManager : public MonoSingleton<ThemesManager> {
public:
    eng::Ref<eng::GameObject> BgParentGO;
    eng::Ref<eng::GameObject> BgPoolGO;
    ThemeConfig* themeConfig = nullptr;
    eng::Ref<eng::GameObject> currentBg;
    int currentBgIndex = -1;
    // The card set on the table now (kept so that card copies and late cards can take it).
    std::shared_ptr<eng::SpriteAtlas> currentCardAtlas;

    void ChangeThemes(int index);
    void ChangeBG(eng::GameObject* go, int index);
    void ChangeCard(const std::shared_ptr<eng::SpriteAtlas>& cardFaceAtlas);
    void OnOrientationHaveChanged();

    // The hidden parent of loaded backgrounds (made on first use).
    eng::GameObject* Pool();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    eng::GameObject* Parent();
    void PlaceBackground();
};
