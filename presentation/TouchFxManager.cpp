/*
 * Plays a pooled effect where the first pointer goes down. SetFx checks the choice and either
 * selects it at once or leaves it in m_pending until the pool has started; Update picks up that
 * waiting choice and then looks through the frame's input. An empty currentPoolIdentifier means
 * that no effect is on.
 */
#include "presentation/TouchFxManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/GameObject.h"
#include "util/MrkPrefabPool.h"

using Merolk::PrefabPool::Player::MrkPrefabPool;
using Merolk::PrefabPool::Player::PoolProperties;

void TouchFxManager::Awake() {
    pool = GetGameObject()->GetComponent<MrkPrefabPool>();
    if (!pool) pool = GetGameObject()->AddComponent<MrkPrefabPool>();
}

// Effects are numbered from 1, and 0 or less turns them off, dropping a waiting choice too.
void TouchFxManager::SetFx(int index) {
    if (index <= 0) {
        m_pending = 0;
        currentPoolIdentifier.reset();
        return;
    }
    // With one entry in TouchFx, 2 is refused; so is any positive number before Awake has set the
    // pool.
    if (index > int(TouchFx.size()) || !pool) {
        eng::Log::Warning("TouchFx: no effect {} (there are {}); keeping the current one", index, TouchFx.size());
        return;
    }
    // Only the latest choice waits: a second call before the start overwrites the first.
    if (!pool->HasStarted()) {
        m_pending = index;
        return;
    }
    Select(index);
}

// Needs an index from 1 to the size of TouchFx, as effect 1 is TouchFx[0]. Clearing m_pending
// keeps Update from selecting again each frame, and a pool that already exists under the name is
// reused.
void TouchFxManager::Select(int index) {
    m_pending = 0;
    const std::string& name = TouchFx[std::size_t(index - 1)];
    if (!pool->GetPool(name))
        pool->AddPool(PoolProperties(name, PoolProperties::Source::Prefab, name, name, kCopies, kCopies,
                                     PoolProperties::Behaviour::CycleUsed));
    currentPoolIdentifier = pool->GetPool(name);
}

void TouchFxManager::Update() {
    if (m_pending > 0 && pool && pool->HasStarted()) Select(m_pending);
    if (!currentPoolIdentifier || !pool) return;
    eng::Application* app = eng::Application::Current();
    if (!app) return;
    for (const eng::InputEvent& e : app->GetInput().FrameEvents()) {
        // Other fingers are ignored, and the return below limits this to one effect per frame.
        if (e.type != eng::InputEventType::PointerDown || e.pointerId != 0) continue;
        eng::GameObject* fx = pool->Spawn(*currentPoolIdentifier);
        if (!fx) return;
        // Off and on again, so the effect starts over even on a copy still playing.
        fx->SetActive(false);
        // Moved while inactive, so an effect that plays on enabling starts at the touch point.
        fx->Transform()->SetPosition({e.position.x, e.position.y, 0.0f});
        fx->SetActive(true);
        return;
    }
}

// The narrow speed range, 220 to 260, keeps the 12 specks at nearly equal distance from the
// centre, which makes them read as a ring.
void TouchFxManager::BuildRipple(eng::GameObject& root) {
    root.Transform()->SetSizeDelta({0.0f, 0.0f});
    eng::ParticleSettings s;
    s.burstCount = 12;
    s.lifetimeMin = 0.2f;
    s.lifetimeMax = 0.32f;
    s.speedMin = 220.0f;
    s.speedMax = 260.0f;
    s.spread = 360.0f;
    s.gravity = {0.0f, 0.0f};
    s.drag = 3.0f;
    s.startColor = {1.0f, 1.0f, 1.0f, 0.85f};
    s.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    s.startSize = 10.0f;
    s.endSize = 3.0f;
    s.maxParticles = 16;
    s.playOnEnable = true;
    root.AddComponent<eng::ParticleEmitter>(s);
}
