#pragma once
// The win show: when a game is won the 52 cards, all on the foundations, put on one of seven
// cinematics (classic, line, rotate, and the clubs, heart, spade and diamond shapes) before the
// result screen. The end of the game sets ShowWinPopup and calls Play(); the result screen shows
// after a fixed delay while the show goes on behind it, and raises NotifyEndCinematic when it
// begins to hide, which ends the show.
//
// Input: the show takes the "cinematic" input hold at Play and gives it back when the result
// screen is shown (or when the show is torn down without one), never anybody else's hold.
#include "presentation/BasicCinematicPosData.h"
#include "util/MonoSingleton.h"

#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Event.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Canvas;
class GameObject;
class SplineCurve;
} // namespace eng
namespace Merolk::PrefabPool::Player {
class MrkPrefabPool;
}
class AnimationManager;
class Card;
class GameplayUI;

class CinematicTool : public MonoSingleton<CinematicTool> {
public:
    static constexpr int kCinematicCount = 7;
    static constexpr const char* kClassicCurveTemplate = "Prefabs/ClassicBGCurve";
    static constexpr const char* kSequenceKey = "first_install_cinematic_sequence1";
    static constexpr const char* kSequenceIndexKey = "first_install_cinematic_sequence_index";
    static constexpr const char* kInputOwner = "cinematic";

    // Scene parts, made by the builder (presentation/CinematicScene).
    GameplayUI* gameplayUI = nullptr;
    // The show's own canvas, above the HUD and below the dialogs, and the root of its holders
    // (fitted to screens narrower than 9:16 by a UIMatchHeightHelper).
    eng::Canvas* CinematicCanvas = nullptr;
    eng::GameObject* CinematicRoot = nullptr;
    // Developer override of the cinematic index (the developer panel's field); none in play.
    std::optional<int> test;
    eng::GameObject* PlayHolder = nullptr; // the classic show's cards
    eng::GameObject* CardHolder = nullptr; // the line and suit shows' cards
    std::function<void()> ShowWinPopup;
    eng::Event<> NotifyEndCinematic;
    Merolk::PrefabPool::Player::MrkPrefabPool* cinematicPrefabPool = nullptr;
    eng::SplineCurve* ClassicBGCurve = nullptr; // the template's curve (its object names the pool)
    float ClassicCinematicDelay = 0.6f;
    std::array<eng::Vector3, 2> CardStartPos{}; // line show: 0 red lane, 1 black lane
    std::array<eng::Vector3, 2> CardEndPos{};
    eng::GameObject* RotateCenter = nullptr;
    float moveSpeed = 0.0f;
    float moveDistance = 900.0f;
    float RotateSpeed = -40.0f;
    // Suit curves: 0 diamond, 1 clubs, 2 heart, 3 spade (each with a BasicCinematicInfo).
    std::array<eng::SplineCurve*, 4> BasicBGCurve{};
    int cardDoneMove = 0;
    eng::GameObject* ghostCard = nullptr;
    std::vector<eng::SequencePtr> tweenSequences;
    std::vector<eng::GameObject*> runtimeBGCurve;
    std::array<std::function<void()>, kCinematicCount> cinematicAction;
    eng::RoutineHandle delayShowWinPopupCoroutine;
    BasicCinematicPosData basicCinematicPosData;
    // The lists of basicCinematicPosData in the order of BasicBGCurve (diamond, clubs, heart, spade).
    std::array<const std::vector<eng::Vector2>*, 4> listbasicCinematicPos{};
    float basicCinematicdelay = 0.0f;
    float basicCinematicduration1 = 0.0f;
    float basicCinematicduration2 = 0.0f;
    float basicCinematicFadeOutTime = 0.0f;
    int basicCinematicDone = 0;
    eng::SequencePtr basicCinematicfirstSquence;

    // Chooses a cinematic for this win and starts it.
    void Play();
    // Reload the point lists for the screen's shape; a pending result screen shows at once.
    void OnResolutionChange();
    void OnOrientationHaveChanged();

    void ClassicCinematic();
    void LineCinemaic();
    void RotateCinematic();
    void clubsCinematic();
    void heartCinematic();
    void spadeCinematic();
    void diamondCinematic();

    // Developer controls: sample the suit curves into the point lists and write them to the data
    // folder; read them back from there.
    void GenList();
    void Getlistdata();

    // The choice of Play, as a pure function: the developer override, else the remote sequence at
    // the stored index (which then grows by one), else `randomIndex`; clamped to 0-6; classic
    // becomes rotate in landscape. `nextStoredIndex` is set when the stored index is to change.
    static int ChooseIndex(std::optional<int> override, const std::vector<int>& sequence, int storedIndex,
                           int randomIndex, bool portrait, std::optional<int>& nextStoredIndex);
    // Where card `counter` (0-51) of a suit show starts on a list of `points` points: the first card
    // at the end of the path, each later one 1/52 of the path earlier.
    static int FollowStartIndex(int points, int counter);
    // The resource of the point lists for a screen shape ("CinematicData/higher9x16", ...).
    static std::string PointListResource(float aspect, bool portrait);

    // The running show's index, or -1.
    int RunningIndex() const { return m_running; }
    bool IsResultPending() const { return static_cast<bool>(ShowWinPopup); }
    // The cards of the four foundations, each from the top (the king) down: the show's cast.
    std::vector<Card*> FoundationCards(int foundation) const;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void LoadPointLists();
    void BuildSuitCurves();
    void StartResultDelay(float seconds);
    void ShowResultNow();
    void BeginShow(int index, std::function<void()> end);
    void EndShow(bool deactivateCards);
    void SuitCinematic(int suit);
    void DeactivateCards(bool resetTransforms);
    bool DealRunning() const;
    void PlaceLanes();
    void FitCanvas();

    eng::Routine ResultDelayRoutine(float seconds);
    eng::Routine ClassicRoutine();
    eng::Routine FoundationRide(int foundation);
    eng::Routine LineRoutine();
    eng::Routine RotateRoutine();
    eng::Routine SuitRoutine(int suit);
    eng::Routine FollowSequence(eng::Ref<Card> card, int suit, int counter);
    eng::Routine GenListRoutine();

    void endClassicCinematic();
    void endLineCinematic();
    void endRotateCinematic();
    void endBasicCinematic();

    int m_running = -1;
    // Looked up once: the show asks it every frame whether a deal has taken the cards back.
    mutable eng::Ref<AnimationManager> m_animation;
    int m_suit = -1;
    bool m_ending = false;
    std::string m_pointListResource;
};
