/*
 * Turns the hub's table and dialog events into sounds. Waking claims the single instance, makes
 * sure both sources exist, loads the clips and only then subscribes, so an event finds its clips
 * ready. Named effects go through Play, which is mute during auto-play, while foundation notes go
 * through PlayFoundation, which checks only the sound switch and its own timers. Update advances
 * those timers, and they decide whether a note sounds and where the series stands.
 */
#include "presentation/AudioManager.h"

#include "assets/GameArt.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "rules/LocationCodes.h"
#include "ui/HEventSystem.h"
#include "util/GameSession.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace {

// The size test comes first because std::equal reads b for the whole length of a. The unsigned
// char parameters keep std::tolower defined for bytes above 127.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

} // namespace

// A duplicate returns before it loads or subscribes, so it never answers events alongside the
// first manager.
void AudioManager::Awake() {
    if (AudioManager* first = instance.Get(); first && first != this && !first->IsDestroying()) {
        eng::Object::Destroy(GetGameObject());
        return;
    }
    instance = this;
    eng::GameObject* go = GetGameObject();
    // Only a root object is marked to survive scene loads; one with a parent is left as it is.
    if (!go->Parent()) eng::Application::Get().Scenes().DontDestroyOnLoad(go);
    if (!fxAudioSource) fxAudioSource = go->AddComponent<eng::AudioSource>();
    if (!winAudioSource) {
        winAudioSource = eng::GameObject::Create("WinAudioSource", go)->AddComponent<eng::AudioSource>();
        winAudioSource->SetLoop(false);
    }
    LoadClips();
    if (auto* hub = HEventSystem::Instance()) {
        // The callbacks capture a raw this. Passing this as the owner is what lets OnDestroy
        // remove them before the pointer dangles.
        hub->TableCued.Subscribe([this](const TableCue& cue) { OnTableCue(cue); }, this);
        hub->DialogShown.Subscribe([this](bool shown) { Play(shown ? "UI Open" : "UI Close"); }, this);
    }
}

void AudioManager::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the manager still in use.
    if (instance.Get() != this) return;
    instance.Reset();
    if (auto* hub = HEventSystem::Instance()) hub->UnsubscribeAll(this);
}

void AudioManager::OnTableCue(const TableCue& cue) {
    switch (cue.kind) {
    case TableCue::Kind::Picked: Play("CardPick_01"); break;
    case TableCue::Kind::Refused: Play("Error feedback"); break;
    case TableCue::Kind::Landed:
        if (Location::IsFoundation(cue.to)) PlayFoundation();
        else Play("CardDown_01");
        break;
    case TableCue::Kind::AutoLanded:
        // Every card auto-complete lays rings the series, unless the remote value turns it off.
        if (GameSession* session = GameSession::Find(); !session || session->AutoCompleteSound()) PlayFoundation();
        break;
    case TableCue::Kind::Dealt: Play("New Deal"); break;
    case TableCue::Kind::StockDealt: Play(cue.count == 1 ? "CardDraw1_01" : "CardDraw3_01"); break;
    case TableCue::Kind::Recycled: Play(cue.count == 1 ? "CardDraw1_01" : "Refill stock 2"); break;
    case TableCue::Kind::Undone: Play("Undo"); break;
    case TableCue::Kind::Turned: break; // the turn plays its own sound with its animation
    }
}

void AudioManager::LoadClips() {
    // The sounds are generated at build time; their folder joins the search path without loading
    // any theme's pictures.
    if (const auto dir = GameArt::GeneratedDir(); !dir.empty()) eng::Resources::AddSearchRoot(dir);
    sounds = eng::AudioClip::LoadFolder("sounds");
    if (sounds.empty()) eng::Log::Warning("Sound: no clips found under \"sounds\"; the game stays silent");
    FoundationSound.clear();
    // File numbers run from 01 to 13. A missing clip is skipped without a gap, so if 05 is absent,
    // index 4 holds 06.
    for (int n = 1; n <= kFoundationNotes; ++n)
        if (auto clip = eng::AudioClip::Load(fmt::format("sounds/Foundation_{:02}", n)))
            FoundationSound.push_back(std::move(clip));
    FoundationSoundIndex = 0;
    if (winAudioSource) winAudioSource->SetClip(eng::AudioClip::Load("sounds/Win"));
}

void AudioManager::Update() {
    const float dt = eng::Application::Get().GetTime().DeltaTime();
    // Both timers stop just past their caps, so they don't grow without end during a long idle
    // spell.
    if (FoundationSoundTime <= kQuickCap) FoundationSoundTime += dt;
    if (FoundationSoundResetTime <= kResetTime) FoundationSoundResetTime += dt;
}

bool AudioManager::IsAutoPlaying() {
    GameSession* states = GameSession::Find();
    return states && states->Game().isAutoPlay;
}

// An unknown name is logged and plays nothing; null entries in the list are passed over.
void AudioManager::Play(const std::string& sound) {
    if (!isSoundOn || IsAutoPlaying()) return;
    auto it = std::find_if(sounds.begin(), sounds.end(), [&](const eng::AudioClipPtr& clip) {
        return clip && EqualsIgnoringCase(clip->Name(), sound);
    });
    if (it == sounds.end()) {
        eng::Log::Warning("Sound: {} not found!", sound);
        return;
    }
    if (fxAudioSource) fxAudioSource->PlayOneShot(*it);
}

// Calls within 0.1 s return before the timers are reset, so they don't push the next note back:
// with cards at 0, 0.06 and 0.12 s, the first and third sound. With 13 clips the index climbs from
// 0 to 12, and the top note then repeats until 7 s pass without a note.
void AudioManager::PlayFoundation() {
    if (!isSoundOn || FoundationSoundTime < kMinGap) return;
    if (FoundationSoundResetTime >= kResetTime) FoundationSoundIndex = 0;
    FoundationSoundTime = 0.0f;
    FoundationSoundResetTime = 0.0f;
    if (FoundationSound.empty()) {
        eng::Log::Warning("Sound: the foundation series has no clips");
        return;
    }
    // The index is public and the list can be reloaded, so it is brought into range before use.
    // The empty check above keeps the upper bound from being -1.
    FoundationSoundIndex = std::clamp(FoundationSoundIndex, 0, int(FoundationSound.size()) - 1);
    if (fxAudioSource) fxAudioSource->PlayOneShot(FoundationSound[std::size_t(FoundationSoundIndex)]);
    FoundationSoundIndex = std::min(FoundationSoundIndex + 1, int(FoundationSound.size()) - 1);
}

void AudioManager::PlayWin() {
    if (!isSoundOn || !winAudioSource) return;
    if (!winAudioSource->Clip()) {
        eng::Log::Warning("Sound: Win not found!");
        return;
    }
    // A fade still running from the last win would stop this play at its end.
    eng::Tweens::Kill(winAudioSource);
    winAudioSource->SetLoop(false);
    // endWinSound fades the volume to 0, so it has to be restored before each play.
    winAudioSource->SetVolume(1.0f);
    winAudioSource->Play();
}

void AudioManager::endWinSound() {
    if (!winAudioSource) return;
    eng::Tweens::Kill(winAudioSource);
    // The fade ends later, when the source may already be gone; the Ref then yields null and the
    // stop is skipped.
    eng::Ref<eng::AudioSource> source(winAudioSource);
    winAudioSource->FadeVolume(0.0f, kWinFade)->OnComplete([source] {
        if (eng::AudioSource* s = source.Get()) s->Stop();
    });
}

void AudioManager::SoundEffect(bool on) { isSoundOn = on; }

// Music has no source of its own: the switch is accepted and changes nothing.
void AudioManager::Music(bool) {}
