// The table layout of the table controller: pile spacings and their compression (and, for a pile
// too long even then, its cards' size), the places of the piles, foundations, waste and stock in
// portrait and landscape and for either hand, the room the landscape bars leave when they slide
// away, the background, and the re-lay after a turn of the device or a change of the window's size.
#include "assets/GameArt.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "rules/LocationCodes.h"
#include "table/Card.h"
#include "table/CardLayoutGroup.h"
#include "table/GameManager.h"
#include "ui/HEventSystem.h"
#include "util/GameObjectUtils.h"
#include "util/GameSession.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTableauWidth = 1080.0f;
constexpr float kSlot = kTableauWidth / 7.0f; // one pile column
constexpr float kCardW = CardLayoutGroup::kCardSize.x;
constexpr float kCardH = CardLayoutGroup::kCardSize.y;
constexpr float kKeepForTopCard = 230.0f;     // room for a pile's top card and the margin
constexpr float kPileMargin = kKeepForTopCard - kCardH;
// A long pile shrinks no further than this; past it the pile would rather run off the screen
// than become unreadable.
constexpr float kMinPileScale = 0.5f;
constexpr float kLandscapeColumnGap = 22.0f;  // between cards of the landscape side columns
// Landscape: the HUD's bars lie over the top and the bottom of the screen. While they are slid
// away the table keeps only a thin strip at the top, where the tab that brings them back sits.
constexpr float kLandscapeTop = 140.0f;
constexpr float kLandscapeBottom = 160.0f;
constexpr float kLandscapeTopBarsAway = 44.0f;
constexpr float kLandscapeBottomBarsAway = 0.0f;

// Places an object's centre at (x, y) measured right and down from the upper-left corner of its
// parent's rect.
void PlaceAt(eng::GameObject* go, float x, float y) {
    if (!go) return;
    auto* t = go->Transform();
    t->SetAnchors({0, 1}, {0, 1});
    t->SetPivot({0.5f, 0.5f});
    t->SetAnchoredPosition({x, -y});
}

void Rebuild(eng::GameObject* go) {
    if (!go) return;
    if (auto* l = go->GetComponent<CardLayoutGroup>()) l->ForceRebuild();
}

} // namespace

bool GameManager::IsPortrait() const {
    eng::Application* app = eng::Application::Current();
    if (!app) return true;
    return app->GetScreen().Height() >= app->GetScreen().Width();
}

// --- spacing ----------------------------------------------------------------------------------

void GameManager::SetOnePilePadding(int i) {
    if (i < 0 || i >= int(PileList.size()) || std::size_t(i) >= CurrentShowPaddingtop.size()) return;
    float H = gameplaySize.y - 10.0f;
    // In portrait the banner's room, which the HUD keeps as the mask's lower edge, is not ours.
    if (isPortraitLayout && GamePlayMask && GamePlayCanvas) {
        const float bottom = GamePlayMask->Transform()->WorldRect().y - GamePlayCanvas->GetTransform()->WorldRect().y;
        const float scale = GamePlayCanvas->ScaleFactor();
        if (scale > 0.0f && bottom > 0.0f) H -= bottom / scale;
    }
    const auto& pile = PileList[std::size_t(i)];
    int down = 0, up = 0;
    for (std::size_t j = 0; j + 1 < pile.size(); ++j) {
        if (pile[j]->cardData.status == cardStatus::unshowedInPlie) ++down;
        else ++up;
    }
    int spacing = BaseShowPaddingtop;
    if (up > 0) {
        // Never tighter than a face's corner index, so every covered card still shows its rank
        // and suit; a pile that does not fit even so shrinks its cards below.
        const float least = std::max(float(UnshowPaddingtop), CardLayoutGroup::kCornerIndexHeight);
        const float v = (H - kKeepForTopCard - float(down * UnshowPaddingtop)) / float(up);
        spacing = static_cast<int>(std::clamp(v, least, std::max(least, float(BaseShowPaddingtop))));
    }
    CurrentShowPaddingtop[std::size_t(i)] = spacing;
    // From the pile's top edge to its top card's lower edge, at full size.
    const float length = float(down * UnshowPaddingtop + up * spacing) + kCardH;
    const float room = H - kPileMargin;
    float scale = 1.0f;
    if (room > 0.0f && length > room) scale = std::max(kMinPileScale, room / length);
    if (std::size_t(i) < CurrentPileScale.size()) CurrentPileScale[std::size_t(i)] = scale;
}

void GameManager::SetAllPilesPadding() {
    for (int i = 0; i < Location::PileCount; ++i) SetOnePilePadding(i);
}

void GameManager::UpdateCardLayout(bool isAnim) {
    UnshowPaddingtop = (GameObjectUtils::CameraAspect() < 0.625f && isPortraitLayout) ? 31 : 15;
    if (CurrentShowPaddingtop.size() != std::size_t(Location::PileCount))
        CurrentShowPaddingtop.assign(Location::PileCount, BaseShowPaddingtop);
    if (CurrentPileScale.size() != std::size_t(Location::PileCount)) CurrentPileScale.assign(Location::PileCount, 1.0f);
    SetAllPilesPadding();
    for (int k = 0; k < int(PilesLayout.size()); ++k) PlacePile(k);
    if (auto* hub = HEventSystem::Instance()) hub->OnUpdateCardLayout.Raise(isAnim);
    if (!isAnim) {
        for (eng::GameObject* base : PilesLayout) Rebuild(base);
    }
    Rebuild(WasteLayout);
    Rebuild(WasteHolder);
    Rebuild(StocksHolder);
    for (eng::GameObject* base : FoundationsLayout) Rebuild(base);
}

void GameManager::PlacePile(int pile) {
    if (pile < 0 || std::size_t(pile) >= PilesLayout.size() || !PilesLayout[std::size_t(pile)]) return;
    const float s = std::size_t(pile) < CurrentPileScale.size() ? CurrentPileScale[std::size_t(pile)] : 1.0f;
    eng::GameObject* base = PilesLayout[std::size_t(pile)];
    base->Transform()->SetLocalScale({s, s, 1.0f});
    // The cards hang from the base: a shrunk pile keeps its top edge on the row.
    PlaceAt(base, kSlot * (float(pile) + 0.5f), kCardH * 0.5f * s);
}

eng::Routine GameManager::PileRebuildLater(int pile) {
    co_await eng::NextFrame{};
    if (pile >= 0 && std::size_t(pile) < PilesLayout.size()) Rebuild(PilesLayout[std::size_t(pile)]);
}

// --- waste fan --------------------------------------------------------------------------------

void GameManager::GetWastePos() {
    if (fakecard.size() < 3 || !WasteLayout) return;
    eng::GameObject* holder = WasteLayout;
    for (eng::GameObject* f : fakecard) {
        f->SetParent(holder, false);
        if (Card* c = f->GetComponent<Card>()) c->OnChangeCardLayout(cardStatus::inWaste);
        holder = f;
    }
    Rebuild(WasteLayout);
    for (std::size_t k = 0; k < 3; ++k) {
        const eng::Vector3 p = fakecard[k]->Transform()->Position();
        wastePos[k] = {p.x, p.y};
    }
    for (eng::GameObject* f : fakecard) f->SetParent(fakecardHolder, false);
}

// --- hand mode --------------------------------------------------------------------------------

void GameManager::ChangeHandMode(bool isLeftHanded) {
    isLeftHandLayout = isLeftHanded;
    if (!gameplayTranform) return;
    const eng::Vector2 size = gameplayTranform->Transform()->Size();
    const float W = size.x;
    const float left = (W - kTableauWidth) * 0.5f; // the tableau stays centred and in order
    auto slotX = [left](int k) { return left + kSlot * (float(k) + 0.5f); };

    if (isPortraitLayout) {
        const float rowY = 20.0f + kCardH * 0.5f;
        // Right hand: foundations on the left, stock at the right edge with the fan before it.
        // Left hand: the mirror for the top row; the piles keep their order.
        const int firstFoundation = isLeftHanded ? 3 : 0;
        const int stockSlot = isLeftHanded ? 0 : 6;
        const int fanSlot = isLeftHanded ? 1 : 4;
        for (std::size_t k = 0; k < FoundationsLayout.size(); ++k)
            PlaceAt(FoundationsLayout[k], slotX(firstFoundation + int(k)), rowY);
        PlaceAt(StockBtImage, slotX(stockSlot), rowY);
        PlaceAt(StocksHolder, slotX(stockSlot), rowY);
        if (StockBtShadow) PlaceAt(StockBtShadow, slotX(stockSlot) + 4.0f, rowY + 6.0f);
        PlaceAt(WasteLayout, slotX(fanSlot), rowY);
        PlaceAt(WasteHolder, slotX(fanSlot), rowY);
    } else {
        // Side columns around the tableau: foundations on one side, stock over the waste on the
        // other (right hand: stock and waste on the right).
        const float sideL = left * 0.5f;
        const float sideR = left + kTableauWidth + (W - left - kTableauWidth) * 0.5f;
        const float foundX = isLeftHanded ? sideR : sideL;
        const float wasteX = isLeftHanded ? sideL : sideR;
        const float top = kLandscapeTop - 10.0f + kCardH * 0.5f;
        for (std::size_t k = 0; k < FoundationsLayout.size(); ++k) {
            float x = foundX, y = top + float(k) * (kCardH + kLandscapeColumnGap);
            if (landscapeFoundationColumns == 2) {
                x = foundX + (k % 2 == 0 ? -1.0f : 1.0f) * (kCardW + 16.0f) * 0.5f;
                y = top + float(k / 2) * (kCardH + kLandscapeColumnGap);
            }
            PlaceAt(FoundationsLayout[k], x, y);
        }
        PlaceAt(StockBtImage, wasteX, top);
        PlaceAt(StocksHolder, wasteX, top);
        if (StockBtShadow) PlaceAt(StockBtShadow, wasteX + 4.0f, top + 6.0f);
        const float fanTop = top + kCardH + 30.0f;
        PlaceAt(WasteLayout, wasteX, fanTop);
        PlaceAt(WasteHolder, wasteX, fanTop);
    }
    UpdateCardLayout(false);
    GetWastePos();
}

// --- orientation and screen size --------------------------------------------------------------

void GameManager::OnOrientationHaveChanged() {
    if (m_orientationRoutine.IsRunning()) StopRoutine(m_orientationRoutine);
    if (!GetGameObject() || !GetGameObject()->ActiveInHierarchy()) return;
    const bool portrait = IsPortrait();
    // The canvases take their new fit at once; the table is measured two frames later, when
    // they and the safe area have their new sizes.
    if (GamePlayCanvas) {
        GamePlayCanvas->SetReferenceResolution(portrait ? eng::Vector2{1080, 1920} : eng::Vector2{1920, 1080});
        GamePlayCanvas->SetMatchWidthOrHeight(portrait ? 0.0f : 0.4f);
    }
    if (BackgroundCanvas) {
        BackgroundCanvas->SetReferenceResolution(portrait ? eng::Vector2{1080, 1920} : eng::Vector2{1920, 1080});
        BackgroundCanvas->SetMatchWidthOrHeight(portrait ? 1.0f : 0.0f);
    }
    m_orientationRoutine = StartRoutine(OrientationRoutine());
}

void GameManager::FitLandscapeHeight(float seconds) {
    if (!gameplayTranform) return;
    const float top = landscapeBarsShown ? kLandscapeTop : kLandscapeTopBarsAway;
    const float bottom = landscapeBarsShown ? kLandscapeBottom : kLandscapeBottomBarsAway;
    gameplaySize.y = m_landscapeHeight - top - bottom;
    // The side columns and the piles row are laid out below the bars' room; the whole table
    // moves up into it.
    auto* table = gameplayTranform->Transform();
    const float y = -10.0f + (kLandscapeTop - top);
    eng::Tweens::Kill(table);
    if (seconds <= 0.0f) {
        table->SetAnchoredPosition({0.0f, y});
        return;
    }
    eng::Ref<GameManager> self(this);
    // The waste fan's slots are screen positions: measured again where the table comes to rest.
    eng::Tweens::MoveAnchoredY(table, y, seconds)->OnComplete([self] {
        if (self) self->GetWastePos();
    });
}

void GameManager::SetLandscapeBarsShown(bool shown, float seconds) {
    if (landscapeBarsShown == shown) return;
    landscapeBarsShown = shown;
    if (isPortraitLayout || m_landscapeHeight <= 0.0f) return;
    FitLandscapeHeight(seconds);
    UpdateCardLayout(seconds > 0.0f);
    if (seconds <= 0.0f) GetWastePos();
}

eng::Routine GameManager::OrientationRoutine() {
    co_await eng::NextFrame{};
    co_await eng::NextFrame{};
    ApplyScreenLayout();
}

void GameManager::ApplyScreenLayout() {
    eng::Application* app = eng::Application::Current();
    if (!app || !gameplayTranform || !GamePlayCanvas) return;
    const eng::Screen& screen = app->GetScreen();
    const eng::Vector2 pixels{float(screen.Width()), float(screen.Height())};
    GameObjectUtils::ResetCameraAspect();
    const bool portrait = IsPortrait();
    isPortraitLayout = portrait;
    GamePlayCanvas->Apply(pixels);
    if (BackgroundCanvas) BackgroundCanvas->Apply(pixels);

    const eng::Vector2 canvas = GamePlayCanvas->GetTransform()->Size();
    const eng::Rect safe = screen.SafeArea();
    const float safeW = pixels.x > 0 ? safe.width / pixels.x : 1.0f;
    const float safeH = pixels.y > 0 ? safe.height / pixels.y : 1.0f;
    const float aspect = std::max(0.01f, GameObjectUtils::CameraAspect());
    auto* table = gameplayTranform->Transform();
    table->SetAnchors({0, 0}, {1, 1});
    table->SetPivot({0.5f, 1.0f});
    if (portrait) {
        eng::Tweens::Kill(table); // a slide of the landscape bars' room still running
        const float k = 0.5625f / aspect;
        const float y = k * -155.0f;
        table->SetSizeDelta({0.0f, y});
        table->SetAnchoredPosition({0.0f, y});
        gameplaySize = {canvas.x * safeW, canvas.y * safeH + y - k * 200.0f - 240.0f};
        PlaceAt(TableauRectTransform, 0.0f, 0.0f);
        if (TableauRectTransform) {
            auto* t = TableauRectTransform->Transform();
            t->SetPivot({0.0f, 1.0f});
            t->SetSizeDelta({kTableauWidth, kCardH});
            t->SetAnchoredPosition({(canvas.x - kTableauWidth) * 0.5f, -240.0f});
        }
    } else {
        table->SetSizeDelta({0.0f, -10.0f});
        m_landscapeHeight = canvas.y * safeH;
        gameplaySize.x = canvas.x * safeW;
        FitLandscapeHeight(0.0f);
        // Measured with the bars in view, so the foundations do not rearrange when they slide.
        landscapeFoundationColumns = m_landscapeHeight - kLandscapeTop - kLandscapeBottom - 10.0f >= 918.0f ? 1 : 2;
        if (TableauRectTransform) {
            auto* t = TableauRectTransform->Transform();
            t->SetAnchors({0, 1}, {0, 1});
            t->SetPivot({0.0f, 1.0f});
            t->SetSizeDelta({kTableauWidth, kCardH});
            t->SetAnchoredPosition({(canvas.x - kTableauWidth) * 0.5f, -(kLandscapeTop - 10.0f)});
        }
    }

    // The background covers the whole screen, keeping its proportions.
    if (BackgroundImage) {
        const eng::Vector2 bgCanvas = BackgroundCanvas ? BackgroundCanvas->GetTransform()->Size() : canvas;
        const float a = portrait ? 1080.0f / 1920.0f : 1920.0f / 1080.0f;
        eng::Vector2 s = bgCanvas;
        if (bgCanvas.x / std::max(1.0f, bgCanvas.y) > a) s.y = bgCanvas.x / a;
        else s.x = bgCanvas.y * a;
        auto* t = BackgroundImage->GetTransform();
        t->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        t->SetPivot({0.5f, 0.5f});
        t->SetSizeDelta(s);
        t->SetAnchoredPosition({});
    }

    UpdateCardLayout(false);
    ChangeHandMode(GameSession::Current()->Profile().setting.LeftHand);
}
