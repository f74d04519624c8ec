/*
 * Runs a dialog through loading, showing, hiding and a possible later unload, with status deciding
 * what each step may do. TryShow loads the template when needed; a coroutine then calls the
 * screen's begin hook, starts the tweens, waits for the longest and calls the end hook. Hide
 * mirrors this. A dialog can vanish or change state during a wait, so the coroutines hold it by
 * Ref and check again afterwards. activeSave carries the objects' active flags from a hide to the
 * next show.
 */
#include "ui/GUIDialogBase.h"

#include "ui/GUIBaseDialogHandler.h"
#include "ui/UIManager.h"
#include "util/Existing.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "util/MonoSingleton.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <typeinfo>

namespace {

// All direct children are compared before the search goes deeper, so a direct child wins over a
// nested object of the same name. The parent itself is not compared.
eng::GameObject* FindByName(eng::GameObject* parent, const std::string& name) {
    for (const auto& child : parent->Children())
        if (child->Name() == name && !child->IsDestroying()) return child.get();
    for (const auto& child : parent->Children())
        if (eng::GameObject* found = FindByName(child.get(), name)) return found;
    return nullptr;
}

void ForEachObject(eng::GameObject* root, const std::function<void(eng::GameObject*)>& action) {
    action(root);
    for (const auto& child : root->Children()) ForEachObject(child.get(), action);
}

// A screen class is game code: whatever it throws is logged, and the dialog goes on with its
// state machine, so a faulty screen can never leave a half-open dialog in front of the player.
template <typename F>
void Guarded(const char* where, GameScreen dialog, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        eng::Log::Error("Dialog {}: {} failed - {}", GameScreenName(dialog), where, e.what());
    } catch (...) {
        eng::Log::Error("Dialog {}: {} failed", GameScreenName(dialog), where);
    }
}

} // namespace

bool GUIDialogBase::Init() {
    // A template destroyed from outside counts as not loaded: the next show loads it again.
    if (status > Unloaded && !guiControlDlg.IsUsable()) {
        status = Unloaded;
        // The saved flags name objects that are gone. If kept, they would make RestoreActiveFlags
        // switch on every object of the new template, since an unknown id counts as active.
        activeSave.reset();
    }
    // This comparison needs Unloaded to come before the loaded states in the enum.
    if (status > Unloaded) return true;
    status = Unloaded;
    try {
        eng::GameObject* root = OnInit();
        guiControlDlg = root;
        // A null root is not an error here: Init returns true and status stays Unloaded, which
        // TryShow then answers with false.
        status = root ? Loaded : Unloaded;
        return true;
    } catch (const std::exception& e) {
        eng::Log::Error("Init GUI panel - Init {}Exception - {}", MonoSingletonDetail::FullTypeName(typeid(*this)),
                        e.what());
        return false;
    }
}

eng::GameObject* GUIDialogBase::OnInit() {
    const std::string path = TemplatePath();
    // No template yet is a normal state for a screen still to come; UIManager reports it.
    if (dialogPrefab.empty() || !eng::Templates::Exists(path)) return nullptr;

    eng::GameObject* self = GetGameObject();
    eng::SceneManager& scenes = eng::Application::Get().Scenes();
    const bool wasBuilding = scenes.IsBuilding();
    // Marks where the template's objects begin, so a failed build removes only its own: with 2
    // children before and 3 after, only index 2 goes.
    const int childrenBefore = self->ChildCount();
    eng::GameObject* root = nullptr;
    try {
        root = eng::Templates::Instantiate(path, self);
    } catch (const std::exception& e) {
        // The builder stopped half-way: its half-made object is switched off (so nothing in it
        // wakes up) and thrown away, and the build the engine had begun is closed.
        for (int i = self->ChildCount() - 1; i >= childrenBefore; --i) {
            eng::GameObject* partial = self->GetChild(i);
            partial->SetActive(false);
            eng::Object::Destroy(partial);
        }
        // Inside an outer build, a single EndBuild leaves the outer one open for its owner. With
        // none open before, every build still open is closed.
        if (wasBuilding)
            scenes.EndBuild();
        else
            while (scenes.IsBuilding()) scenes.EndBuild();
        eng::Log::Error("Error:{}", e.what());
        return nullptr;
    }
    if (!root) return nullptr;
    root->SetName(dialogPrefab);

    if (eng::GameObject* content = FindByName(root, locationName)) {
        guiControlLocation = content->Transform();
        eng::CanvasGroup* group = content->GetComponent<eng::CanvasGroup>();
        // Fades work on the group's opacity, so a template without a group gets one.
        if (!group) group = content->AddComponent<eng::CanvasGroup>();
        guiControlLocationCanvasGroup = group;
        // Taken at load, before any slide moves the content; read later, it could be a place
        // half-way through a tween.
        m_restPosition = content->Transform()->LocalPosition();
        m_hasRestPosition = true;
        // The content has its own switch besides the root's: on a first show it stays off through
        // showDelay until ShowTweens has set its start values.
        content->SetActive(false);
    }
    uiBaseDialogHandler = self->GetComponentInChildren<GUIBaseDialogHandler>(true);
    if (isFullScreen) {
        eng::RectTransform* rt = root->Transform();
        // Anchors at opposite corners with no size delta make the root fill its parent, whatever
        // size the template gave it.
        rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rt->SetSizeDelta({0.0f, 0.0f});
        rt->SetAnchoredPosition({0.0f, 0.0f});
    }
    // A loaded dialog stays out of sight (and out of the way of taps) until it is shown.
    root->SetActive(false);
    return root;
}

bool GUIDialogBase::TryShow(std::any parameter) {
    if (status == Unloaded || !guiControlDlg.IsUsable()) Init();
    switch (status) {
    case Hiding:
        // A show that interrupts a hide cancels the wait but still runs the end hook, so the
        // screen sees its hide finished before the next begin. The case then goes on as Hidden.
        StopRoutine(m_hideRoutine);
        OnEndHide(hideAction == GUIPanelHideAction::Destroy);
        status = Hidden;
        [[fallthrough]];
    case Loaded:
    case Hidden:
        // A timer left running could expire during a later hidden spell and unload the template
        // before that hide's own timeout.
        StopRoutine(m_destroyRoutine);
        status = Showing;
        RestoreActiveFlags();
        // The saved flags may hold the root as off, for instance when InitialDefaulState saved
        // them right after loading, so it is switched on after the restore.
        if (eng::GameObject* root = guiControlDlg.Get()) root->SetActive(true);
        StartShowSequence(std::move(parameter));
        return true;
    case Showing:
    case Shown:
        // A visible dialog runs its begin hook and tweens again with the new parameter, without
        // reloading or restoring flags.
        StartShowSequence(std::move(parameter));
        return true;
    default:
        return false;
    }
}

void GUIDialogBase::StartShowSequence(std::any parameter) {
    StopRoutine(m_showRoutine);
    if (!IsActiveAndEnabled()) {
        // No frame loop reaches a switched-off dialog: show it in one go rather than never.
        eng::Log::Warning("Dialog {} is switched off; shown without its animation", GameScreenName(dialogName));
        OnBeginShow(parameter);
        // OnBeginShow has just started the tweens, so they must be killed before the final values
        // are set, or they would pull the content away again.
        KillContentTweens();
        if (eng::RectTransform* content = guiControlLocation.Get()) {
            content->SetLocalScale({1.0f, 1.0f, 1.0f});
            content->SetLocalPosition(RestPosition());
        }
        if (eng::CanvasGroup* group = guiControlLocationCanvasGroup.Get()) group->SetAlpha(1.0f);
        // The begin hook may itself have called Hide, which already ran the end hook; the test
        // prevents a second call.
        if (status == Showing) {
            OnEndShow();
            status = Shown;
        }
        return;
    }
    m_showRoutine = StartRoutine(ShowSequence(eng::Ref<GUIDialogBase>(this), std::move(parameter)));
}

eng::Routine GUIDialogBase::ShowSequence(eng::Ref<GUIDialogBase> self, std::any parameter) {
    if (self->showDelay > 0.0f) {
        co_await eng::WaitSeconds(self->showDelay);
        if (!self) co_return;
    }
    if (self->isSetupLocation) {
        if (eng::RectTransform* content = self->guiControlLocation.Get())
            content->SetLocalPosition({self->vectorSetupLocation.x, self->vectorSetupLocation.y, 0.0f});
    }
    const float t = self->OnBeginShow(parameter);
    // Even with nothing to animate, one frame passes between the begin and end hooks.
    if (t > 0.0f)
        co_await eng::WaitSeconds(t);
    else
        co_await eng::NextFrame();
    if (!self) co_return;
    // A show repeated on a dialog already Shown skips this part, so its end hook does not run
    // again. The same holds if a hide has taken over.
    if (self->status == Showing) {
        self->OnEndShow();
        self->status = Shown;
    }
}

float GUIDialogBase::OnBeginShow(const std::any& parameter) {
    if (GUIBaseDialogHandler* handler = uiBaseDialogHandler.Get())
        Guarded("OnBeginShow", dialogName, [&] { handler->OnBeginShow(parameter); });
    // The pause rule holds for every dialog, also one whose template carries no screen class.
    if (UIManager* ui = Existing<UIManager>()) ui->CheckPauseGame();
    // The screen's hook comes first, so on a first show it can fill the content before ShowTweens
    // switches it on.
    return ShowTweens();
}

void GUIDialogBase::OnEndShow() {
    if (GUIBaseDialogHandler* handler = uiBaseDialogHandler.Get())
        Guarded("OnEndShow", dialogName, [&] { handler->OnEndShow(); });
}

float GUIDialogBase::OnBeginHide(const std::any& parameter) {
    if (GUIBaseDialogHandler* handler = uiBaseDialogHandler.Get())
        Guarded("OnBeginHide", dialogName, [&] { handler->OnBeginHide(parameter); });
    return HideTweens();
}

void GUIDialogBase::OnEndHide(bool isDestroy) {
    if (GUIBaseDialogHandler* handler = uiBaseDialogHandler.Get())
        Guarded("OnEndHide", dialogName, [&] { handler->OnEndHide(isDestroy); });
    if (UIManager* ui = Existing<UIManager>()) ui->CheckPauseGame();
}

eng::Vector3 GUIDialogBase::RestPosition() const {
    // A configured location overrides the template's own position, for the slides as well as for
    // the resting place.
    if (isSetupLocation) return {vectorSetupLocation.x, vectorSetupLocation.y, 0.0f};
    return m_restPosition;
}

eng::Vector3 GUIDialogBase::OffsetFor(EAnimationMove move) const {
    // One whole dialog area to the side: the content starts (or ends) just out of sight.
    eng::Vector2 area{1080.0f, 1920.0f};
    if (eng::RectTransform* rt = GetTransform()) {
        const eng::Vector2 size = rt->Size();
        // The fixed area stands in until the dialog has a real size in both directions.
        if (size.x > 0.0f && size.y > 0.0f) area = size;
    }
    switch (move) {
    // In and Out share an offset because it is measured from the resting place, as a start for
    // shows and an end for hides. In an area 1080 wide, left is x = -1080.
    case EAnimationMove::InLeft:
    case EAnimationMove::OutLeft: return {-area.x, 0.0f, 0.0f};
    case EAnimationMove::InRight:
    case EAnimationMove::OutRight: return {area.x, 0.0f, 0.0f};
    case EAnimationMove::InTop:
    case EAnimationMove::OutTop: return {0.0f, area.y, 0.0f};
    case EAnimationMove::InBot:
    case EAnimationMove::OutBot: return {0.0f, -area.y, 0.0f};
    case EAnimationMove::None: break;
    }
    return {};
}

void GUIDialogBase::KillContentTweens() {
    // Two kills are needed: scales and slides run on the content, fades on its group.
    if (eng::RectTransform* content = guiControlLocation.Get()) eng::Tweens::Kill(content->GetGameObject());
    if (eng::CanvasGroup* group = guiControlLocationCanvasGroup.Get()) eng::Tweens::Kill(group);
}

float GUIDialogBase::ShowTweens() {
    eng::RectTransform* content = guiControlLocation.Get();
    if (!content) return 0.0f;
    eng::CanvasGroup* group = guiControlLocationCanvasGroup.Get();
    // Tweens left over from a hide would work against the new ones on the same values.
    KillContentTweens();
    float t = 0.0f;

    // Every kind starts from its own start value, and a kind that is not animated starts from
    // the resting value, whatever the last hide left behind: the content always ends in place,
    // at full size and fully opaque, also for a slide alone.
    if (scaleShow.isScale) {
        content->SetLocalScale({scaleShow.from, scaleShow.from, 1.0f});
        eng::Tweens::Scale(content, eng::Vector3{scaleShow.to, scaleShow.to, 1.0f}, scaleShow.time)
            ->SetEase(scaleShow.ease);
        // The tweens run side by side, so the wait is the longest time, not the sum: a scale of
        // 0.22 and a fade of 0.16 give 0.22.
        t = std::max(scaleShow.time, 0.0f);
    } else {
        content->SetLocalScale({1.0f, 1.0f, 1.0f});
    }

    if (group) {
        if (fadeShow.isFade) {
            group->SetAlpha(0.0f);
            eng::Tweens::FadeAlpha(group, 1.0f, fadeShow.time)->SetEase(fadeShow.ease);
            t = std::max(t, fadeShow.time);
        } else {
            group->SetAlpha(1.0f);
        }
    }

    const eng::Vector3 rest = RestPosition();
    if (moveShow.move != EAnimationMove::None) {
        content->SetLocalPosition(rest + OffsetFor(moveShow.move));
        eng::Tweens::MoveLocal(content, rest, moveShow.time)->SetEase(moveShow.ease);
        t = std::max(t, moveShow.time);
    } else {
        content->SetLocalPosition(rest);
    }

    // Switched on last, when all start values are set, so a first show never flashes the content
    // in its final place.
    content->GetGameObject()->SetActive(true);
    return t;
}

float GUIDialogBase::HideTweens() {
    eng::RectTransform* content = guiControlLocation.Get();
    if (!content) return 0.0f;
    eng::CanvasGroup* group = guiControlLocationCanvasGroup.Get();
    KillContentTweens();
    float t = 0.0f;

    if (scaleHide.isScale) {
        // Unlike a show, an animated hide sets no start value: it runs from wherever the content
        // stands, so hiding half-way through a show does not jump.
        eng::Tweens::Scale(content, eng::Vector3{scaleHide.to, scaleHide.to, 1.0f}, scaleHide.time)
            ->SetEase(scaleHide.ease);
        t = std::max(scaleHide.time, 0.0f);
    } else if (scaleShow.isScale) {
        // A scale animated only on show goes straight to that show's start value and adds nothing
        // to the wait; the fade below does the same.
        content->SetLocalScale({scaleShow.from, scaleShow.from, 1.0f});
    }

    if (group) {
        if (fadeHide.isFade) {
            eng::Tweens::FadeAlpha(group, 0.0f, fadeHide.time)->SetEase(fadeHide.ease);
            t = std::max(t, fadeHide.time);
        } else if (fadeShow.isFade) {
            group->SetAlpha(0.0f);
        }
    }

    if (moveHide.move != EAnimationMove::None) {
        eng::Tweens::MoveLocal(content, RestPosition() + OffsetFor(moveHide.move), moveHide.time)
            ->SetEase(moveHide.ease);
        t = std::max(t, moveHide.time);
    }
    return t;
}

void GUIDialogBase::Hide(std::any parameter) {
    if (!GetGameObject() || GetGameObject()->IsDestroying()) return;
    // Anything not on screen is left alone, so a second Hide during a running one does nothing.
    if (status != Showing && status != Shown) return;
    if (status == Showing) {
        StopRoutine(m_showRoutine);
        // Hiding during a show closes the show first, so the screen gets its end-show hook before
        // its begin-hide hook.
        OnEndShow();
        status = Shown;
    }
    status = Hiding;
    // Saved before the begin-hide hook, so objects it switches off come back on the next show.
    SaveActiveFlags();
    const float t = OnBeginHide(parameter);
    // A switched-off dialog gets no frames to wait in, so its hide finishes at once.
    if (t > 0.0f && IsActiveAndEnabled())
        m_hideRoutine = StartRoutine(HideSequence(eng::Ref<GUIDialogBase>(this), t));
    else
        CompleteHide();
}

eng::Routine GUIDialogBase::HideSequence(eng::Ref<GUIDialogBase> self, float wait) {
    co_await eng::WaitSeconds(wait);
    if (self) self->CompleteHide();
}

void GUIDialogBase::CompleteHide() {
    // A show in between has taken the dialog over.
    if (status != Hiding) return;
    const bool destroy = hideAction == GUIPanelHideAction::Destroy;
    // The end hook runs while the root is still active and status is still Hiding.
    OnEndHide(destroy);
    if (eng::GameObject* root = guiControlDlg.Get()) root->SetActive(false);
    status = Hidden;
    // The unload timer needs a running coroutine; on a switched-off dialog the template simply
    // stays loaded.
    if (destroy && IsActiveAndEnabled())
        m_destroyRoutine = StartRoutine(DestroyAfterTimeout(eng::Ref<GUIDialogBase>(this), destroyTimeout));
}

eng::Routine GUIDialogBase::DestroyAfterTimeout(eng::Ref<GUIDialogBase> self, float timeout) {
    co_await eng::WaitSeconds(timeout);
    // Only a dialog still hidden is unloaded.
    if (!self || self->status != Hidden) co_return;
    if (eng::GameObject* root = self->guiControlDlg.Get()) eng::Object::Destroy(root);
    // Every reference into the template is dropped along with the saved flags, and status returns
    // to Unloaded, so the next show loads a fresh copy.
    self->guiControlDlg.Reset();
    self->guiControlLocation.Reset();
    self->guiControlLocationCanvasGroup.Reset();
    self->uiBaseDialogHandler.Reset();
    self->activeSave.reset();
    self->m_hasRestPosition = false;
    self->status = Unloaded;
}

void GUIDialogBase::InitialDefaulState() {
    // Hidden, not hiding: no hide is under way, so the next show starts cleanly.
    if (!guiControlDlg.IsUsable()) return;
    status = Hidden;
    // Saved before the root goes off, so the flags describe the dialog as it was until now.
    SaveActiveFlags();
    guiControlDlg->SetActive(false);
}

GUIBaseDialogHandler* GUIDialogBase::GetDialogHandler() const { return uiBaseDialogHandler.Get(); }

void GUIDialogBase::SaveActiveFlags() {
    // Starts from an empty map, so ids from an earlier hide do not linger. The walk begins at the
    // dialog's own object, above the template root.
    activeSave.emplace();
    ForEachObject(GetGameObject(), [this](eng::GameObject* go) { (*activeSave)[go->InstanceId()] = go->ActiveSelf(); });
}

void GUIDialogBase::RestoreActiveFlags() {
    // Before the first save the flags stay as the template set them.
    if (!activeSave) return;
    ForEachObject(GetGameObject(), [this](eng::GameObject* go) {
        auto it = activeSave->find(go->InstanceId());
        // An object added since the save has no entry and is switched on.
        go->SetActive(it == activeSave->end() ? true : it->second);
    });
}
