#pragma once
// One dialog: loads its template on first use, runs its state machine (loaded, showing, shown,
// hiding, hidden), plays the show and hide animations of its content and calls its screen class
// (the handler found in the template) at the four moments of its life. UIManager alone calls
// Init, TryShow and Hide.
#include "ui/GUIAnimationFade.h"
#include "ui/GUIAnimationMove.h"
#include "ui/GUIAnimationScale.h"
#include "ui/GameScreen.h"

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace eng {
class CanvasGroup;
class GameObject;
class RectTransform;
} // namespace eng

class GUIBaseDialogHandler;

enum class GUIPanelHideAction : int { Disable = 0, Destroy = 1 };

class GUIDialogBase : public eng::Component {
public:
    enum Status : int { Unloaded = 0, Loaded = 1, Showing = 2, Shown = 3, Hiding = 4, Hidden = 5 };

    static constexpr const char* GUI_PATH_PREFAB = "Dialogs/";
    GameScreen dialogName = GameScreen::none;
    std::string dialogPrefab;
    std::string locationName = "UIContent";
    int layer = 0;
    GUIPanelHideAction hideAction = GUIPanelHideAction::Disable;
    float destroyTimeout = 120.0f;
    float showDelay = 0.0f;
    // Active flags of the dialog's objects by instance id, saved when a hide starts; absent until
    // the first hide.
    std::optional<std::unordered_map<std::uint64_t, bool>> activeSave;
    int status = Unloaded;
    bool isSetupLocation = false;
    eng::Vector2 vectorSetupLocation{};
    bool isFullScreen = false;
    eng::Ref<eng::GameObject> guiControlDlg;
    eng::Ref<eng::RectTransform> guiControlLocation;
    eng::Ref<GUIBaseDialogHandler> uiBaseDialogHandler;
    GUIAnimationMove moveShow;
    GUIAnimationScale scaleShow;
    GUIAnimationFade fadeShow;
    GUIAnimationMove moveHide;
    GUIAnimationScale scaleHide;
    GUIAnimationFade fadeHide;
    eng::Ref<eng::CanvasGroup> guiControlLocationCanvasGroup;

    // Loads the template when not loaded yet. False only when loading threw.
    bool Init();
    // Starts showing; false when the template could not be loaded (nothing changes then).
    bool TryShow(std::any parameter);
    void Hide(std::any parameter);
    // Marks the dialog hidden at once: flags saved, template deactivated.
    void InitialDefaulState();
    GUIBaseDialogHandler* GetDialogHandler() const;

    // The template path, "Dialogs/" + dialogPrefab.
    std::string TemplatePath() const { return std::string(GUI_PATH_PREFAB) + dialogPrefab; }

    virtual eng::GameObject* OnInit();
    virtual float OnBeginShow(const std::any& parameter);
    virtual void OnEndShow();
    virtual float OnBeginHide(const std::any& parameter);
    virtual void OnEndHide(bool isDestroy);

private:
    float ShowTweens();
    float HideTweens();
    // The content's resting place and how far it travels for a slide from `move`'s side.
    eng::Vector3 RestPosition() const;
    eng::Vector3 OffsetFor(EAnimationMove move) const;
    void KillContentTweens();
    void SaveActiveFlags();
    void RestoreActiveFlags();
    void CompleteHide();
    void StartShowSequence(std::any parameter);

    static eng::Routine ShowSequence(eng::Ref<GUIDialogBase> self, std::any parameter);
    static eng::Routine HideSequence(eng::Ref<GUIDialogBase> self, float wait);
    static eng::Routine DestroyAfterTimeout(eng::Ref<GUIDialogBase> self, float timeout);

    eng::RoutineHandle m_showRoutine;
    eng::RoutineHandle m_hideRoutine;
    eng::RoutineHandle m_destroyRoutine;
    eng::Vector3 m_restPosition{};
    bool m_hasRestPosition = false;
};
