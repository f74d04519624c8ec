#pragma once
// An optional small effect at every touch: SetFx(n) chooses effect n of TouchFx (0: none). The
// copies come from this object's pool, three per effect, the oldest reused when all are playing.
// Nothing in the game turns it on yet.
#include "engine/scene/Component.h"
#include "util/PoolIdentifier.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {
class GameObject;
}
namespace Merolk::PrefabPool::Player {
class MrkPrefabPool;
}

class TouchFxManager : public eng::Component {
public:
    static constexpr const char* kRippleTemplate = "Fx/TouchRipple";
    static constexpr int kCopies = 3;

    Merolk::PrefabPool::Player::MrkPrefabPool* pool = nullptr;
    std::optional<Merolk::PrefabPool::Player::PoolIdentifier> currentPoolIdentifier;
    std::vector<std::string> TouchFx{kRippleTemplate}; // template paths

    void SetFx(int index);

    // The built-in effect: a quick ring of light specks.
    static void BuildRipple(eng::GameObject& root);

protected:
    void Awake() override;
    void Update() override;

private:
    // A pool can only be added once the pool component has started: a choice made before that
    // is applied at the first frame after.
    void Select(int index);
    int m_pending = 0;
};
