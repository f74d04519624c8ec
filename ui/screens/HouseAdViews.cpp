/*
 * Builds one root canvas that holds a banner strip, a loading cover and an interstitial card, all
 * hidden at first, then shows and hides them on request. Build has to run before the rest: it
 * fills the refs that the other methods read, and while a ref is empty those methods do nothing or
 * answer false. A tap hides nothing by itself. It runs onBannerClick or onInterstitialClose, and
 * whoever set these must call the matching hide method. Layout is in canvas units on a height of
 * 1920, so ShowBanner converts the pixel height it is given.
 */
#include "ui/screens/HouseAdViews.h"

#include "assets/GameArt.h"
#include "services/BannerSafeArea.h"
#include "ui/UIManager.h"
#include "ui/Xlabel.h"
#include "util/Existing.h"

#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace {

const eng::Color kBannerBack = eng::Color::FromHex(0x14213D);
const eng::Color kBannerAccent = eng::Color::FromHex(0xFCA311);
const eng::Color kInk = eng::Color::FromHex(0xF4F1E6);
const eng::Color kDarkInk{0.16f, 0.17f, 0.2f, 1.0f};
const eng::Color kPanelPlain{0.97f, 0.96f, 0.93f, 1.0f};

// Size and position are in the parent's units. Callers that need other anchors set them afterwards
// and then give the position again, since an anchored position is measured from the anchors.
eng::GameObject* Child(eng::GameObject* parent, const char* name, eng::Vector2 size, eng::Vector2 at) {
    eng::GameObject* go = eng::GameObject::Create(name, parent);
    go->Transform()->SetSizeDelta(size);
    go->Transform()->SetAnchoredPosition(at);
    return go;
}

// The label comes back without a key, so the caller has to call SetKey, either at once for fixed
// texts or in the Show methods for texts that depend on the creative.
Xlabel* Label(eng::GameObject* go, float size, bool bold, eng::Color colour, eng::TextAnchor align) {
    auto* text = go->AddComponent<eng::Text>();
    text->SetFontSize(size);
    text->SetBold(bold);
    text->SetColor(colour);
    text->SetAlignment(align);
    text->SetWrap(true);
    return go->AddComponent<Xlabel>();
}

// The theme is read once, while building. `plain` colours the image only when the theme has no
// such sprite; a caller that wants the tint in both cases, as the star and the close disc do,
// calls SetColor on the result as well.
eng::Image* Art(eng::GameObject* go, const char* sprite, eng::Color plain, bool sliced = true) {
    auto* image = go->AddComponent<eng::Image>();
    if (auto art = GameArt::UiSprite(UIManager::CurrentTheme(), sprite)) {
        image->SetSprite(art);
        image->SetType(sliced ? eng::Image::Type::Sliced : eng::Image::Type::Simple);
    } else {
        image->SetColor(plain);
    }
    return image;
}

// The interstitial is laid for a 1920-high canvas in both orientations.
class AdsCanvasFitter : public eng::Component {
protected:
    void Update() override {
        // Puts the match back to the height whenever it reads anything else. Without this the
        // 1920-unit height that ShowBanner divides by would no longer hold. The comparison avoids
        // setting an unchanged value on each update.
        if (auto* canvas = GetGameObject()->GetComponent<eng::Canvas>(); canvas && canvas->MatchWidthOrHeight() != 1.0f)
            canvas->SetMatchWidthOrHeight(1.0f);
    }
};

} // namespace

float HouseAdViews::BannerHeightPixels(float dpi, bool tall) {
    // Written as a negated comparison so that a NaN density is caught along with zero and negative
    // ones; the result is then 0 pixels.
    if (!(dpi > 0.0f)) return 0.0f;
    // One dp is one pixel at 160 dpi. At 480 dpi the plain banner is 480 / 160 * 50 = 150 pixels,
    // the tall one 270.
    return dpi / 160.0f * (tall ? 90.0f : 50.0f);
}

// Meant to run once per object: a second call would make another root, and the refs would reach
// only the newer views. The click handlers capture `this`, so the object must stay alive and at
// the same address while the buttons can be tapped.
void HouseAdViews::Build(eng::GameObject* owner) {
    eng::GameObject* root = owner->GetScene()->CreateRoot("AdsCanvas");
    root->SetSortingOrder(SortingOrder);
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->SetMatchWidthOrHeight(1.0f);
    root->AddComponent<AdsCanvasFitter>();
    m_root = root;

    // The banner: a strip at the bottom of the safe area.
    eng::GameObject* holder = eng::GameObject::Create("BannerArea", root);
    holder->Transform()->StretchToParent();
    holder->AddComponent<BannerSafeArea>()->keepClearOfBanner = false;
    eng::GameObject* banner = eng::GameObject::Create("BannerAd", holder);
    // Anchored along the whole bottom edge, so a width delta of 0 means the full width of the
    // holder. The pivot at the bottom lets the strip grow upwards when ShowBanner changes its
    // height; the 90 here lasts until then.
    banner->Transform()->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    banner->Transform()->SetPivot({0.5f, 0.0f});
    banner->Transform()->SetSizeDelta({0.0f, 90.0f});
    auto* back = banner->AddComponent<eng::Image>();
    back->SetColor(kBannerBack);
    auto* bannerButton = banner->AddComponent<eng::Button>();
    bannerButton->SetTargetGraphic(back);
    bannerButton->OnClick().Subscribe([this] {
        if (onBannerClick) onBannerClick();
    });
    eng::GameObject* stripe = eng::GameObject::Create("Accent", banner);
    stripe->Transform()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    stripe->Transform()->SetPivot({0.5f, 1.0f});
    stripe->Transform()->SetSizeDelta({0.0f, 4.0f});
    stripe->AddComponent<eng::Image>()->SetColor(kBannerAccent);
    eng::GameObject* badge = eng::GameObject::Create("AdBadge", banner);
    badge->Transform()->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    badge->Transform()->SetSizeDelta({70.0f, 40.0f});
    badge->Transform()->SetAnchoredPosition({60.0f, 0.0f});
    badge->AddComponent<eng::Image>()->SetColor(kBannerAccent);
    Label(Child(badge, "Text", {70.0f, 40.0f}, {0.0f, 0.0f}), 26.0f, true, kBannerBack, eng::TextAnchor::MiddleCenter)
        ->SetKey("Ads_Badge");
    eng::GameObject* title = eng::GameObject::Create("Title", banner);
    title->Transform()->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // The title stretches with the banner and is 160 units narrower, moved 40 to the right. With a
    // centred pivot that leaves 80 + 40 = 120 units on the left for the badge and 80 - 40 = 40 on
    // the right.
    title->Transform()->SetSizeDelta({-160.0f, 0.0f});
    title->Transform()->SetAnchoredPosition({40.0f, 0.0f});
    m_bannerTitle = Label(title, 34.0f, true, kInk, eng::TextAnchor::MiddleLeft);
    banner->SetActive(false);
    m_banner = banner;

    // The cover shown just before an interstitial.
    eng::GameObject* cover = eng::GameObject::Create("AdLoading", root);
    cover->Transform()->StretchToParent();
    cover->AddComponent<eng::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.78f});
    Label(Child(cover, "Text", {900.0f, 120.0f}, {0.0f, 0.0f}), 52.0f, true, kInk, eng::TextAnchor::MiddleCenter)
        ->SetKey("Ads_Loading");
    cover->SetActive(false);
    m_cover = cover;

    // The interstitial: a full-screen veil and a promotion card.
    eng::GameObject* ad = eng::GameObject::Create("InterstitialAd", root);
    ad->Transform()->StretchToParent();
    ad->AddComponent<eng::Image>()->SetColor(kBannerBack);
    // Positions on the card count from its centre, so its edges lie at 590 above and below. The
    // play button at -430, 140 high, ends at -500 and leaves 90 units under it.
    eng::GameObject* card = Child(ad, "Card", {900.0f, 1180.0f}, {0.0f, 0.0f});
    Art(card, "panel", kPanelPlain);
    eng::GameObject* cardBadge = Child(card, "AdBadge", {120.0f, 56.0f}, {0.0f, 0.0f});
    // Moved from the centre to the card's top left corner, which is why the position is set a
    // second time: 110 to the right and 70 down from that corner.
    cardBadge->Transform()->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    cardBadge->Transform()->SetAnchoredPosition({110.0f, -70.0f});
    cardBadge->AddComponent<eng::Image>()->SetColor(kBannerAccent);
    Label(Child(cardBadge, "Text", {120.0f, 56.0f}, {0.0f, 0.0f}), 32.0f, true, kBannerBack,
          eng::TextAnchor::MiddleCenter)
        ->SetKey("Ads_Badge");
    eng::GameObject* star = Child(card, "Icon", {260.0f, 260.0f}, {0.0f, 250.0f});
    // Not sliced, as the icon is scaled as a whole. The colour is set again because Art leaves a
    // sprite it has found untinted.
    Art(star, "icon_star", kBannerAccent, false)->SetColor(kBannerAccent);
    m_adTitle = Label(Child(card, "Title", {780.0f, 150.0f}, {0.0f, 20.0f}), 66.0f, true, kDarkInk,
                      eng::TextAnchor::MiddleCenter);
    m_adText = Label(Child(card, "Text", {760.0f, 260.0f}, {0.0f, -170.0f}), 44.0f, false, kDarkInk,
                     eng::TextAnchor::MiddleCenter);
    eng::GameObject* play = Child(card, "btnPlayAd", {560.0f, 140.0f}, {0.0f, -430.0f});
    auto* playImage = Art(play, "button", kBannerAccent);
    auto* playButton = play->AddComponent<eng::Button>();
    playButton->SetTargetGraphic(playImage);
    Label(Child(play, "Text", {560.0f, 140.0f}, {0.0f, 0.0f}), 50.0f, true, eng::Color::White(),
          eng::TextAnchor::MiddleCenter)
        ->SetKey("Ads_Play");
    playButton->OnClick().Subscribe([this] {
        // Copied before the callback runs, so the choice of screen still belongs to the advert
        // that was tapped even if the callback leads to another ShowInterstitial.
        const int kind = m_kind;
        // The close comes before the dialog because this canvas lies in front of the dialogs; a
        // screen opened under a visible interstitial would be covered.
        if (onInterstitialClose) onInterstitialClose();
        // Kind 1 opens the themes and kind 2 the daily challenge. Any other value, the initial 0
        // included, falls to the choice of game mode.
        const GameScreen target = kind == 1 ? GameScreen::Themes : kind == 2 ? GameScreen::DailyChallenge : GameScreen::GameMode;
        if (auto* ui = Existing<UIManager>()) ui->ShowDialog(target);
    });
    eng::GameObject* close = Child(ad, "btnCloseAd", {130.0f, 130.0f}, {0.0f, 0.0f});
    close->Transform()->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    close->Transform()->SetAnchoredPosition({-100.0f, -100.0f});
    auto* disc = Art(close, "button_round", kPanelPlain, false);
    disc->SetColor(kPanelPlain);
    auto* closeButton = close->AddComponent<eng::Button>();
    closeButton->SetTargetGraphic(disc);
    eng::GameObject* icon = Child(close, "Icon", {64.0f, 64.0f}, {0.0f, 0.0f});
    auto* glyph = Art(icon, "icon_close", kDarkInk, false);
    glyph->SetColor(kDarkInk);
    // The cross lies on top of the disc, so it must let taps through to the disc, which is the
    // button's target.
    glyph->SetRaycastTarget(false);
    closeButton->OnClick().Subscribe([this] {
        if (onInterstitialClose) onInterstitialClose();
    });
    ad->SetActive(false);
    m_interstitial = ad;
}

void HouseAdViews::ShowBanner(const HouseAdService::Creative& creative, float heightPixels) {
    eng::GameObject* banner = m_banner.Get();
    if (!banner) return;
    const float h = static_cast<float>(eng::Application::Get().GetScreen().Height());
    // Pixels to canvas units: on a screen 2400 pixels high one unit is 1.25 pixels, so a height of
    // 150 becomes 120 units. A screen height of 0 gives 0 units instead of a division by zero.
    const float units = h > 0.0f ? heightPixels / (h / 1920.0f) : 0.0f;
    // At least one unit high, also when the density was unknown and the height came in as 0.
    banner->Transform()->SetSizeDelta({0.0f, std::max(units, 1.0f)});
    if (Xlabel* title = m_bannerTitle.Get()) title->SetKey(creative.titleKey);
    banner->SetActive(true);
}

void HouseAdViews::HideBanner() {
    if (eng::GameObject* banner = m_banner.Get()) banner->SetActive(false);
}

bool HouseAdViews::IsBannerShown() const { return m_banner.Get() && m_banner.Get()->ActiveSelf(); }

void HouseAdViews::ShowCover(bool show) {
    if (eng::GameObject* cover = m_cover.Get()) cover->SetActive(show);
}

bool HouseAdViews::IsCoverShown() const { return m_cover.Get() && m_cover.Get()->ActiveSelf(); }

void HouseAdViews::ShowInterstitial(const HouseAdService::Creative& creative) {
    eng::GameObject* ad = m_interstitial.Get();
    if (!ad) return;
    // Kept for the play button, which reads it only when tapped. The cover is not touched here;
    // the caller takes it away with ShowCover(false).
    m_kind = creative.kind;
    if (Xlabel* title = m_adTitle.Get()) title->SetKey(creative.titleKey);
    if (Xlabel* text = m_adText.Get()) text->SetKey(creative.textKey);
    ad->SetActive(true);
}

void HouseAdViews::HideInterstitial() {
    if (eng::GameObject* ad = m_interstitial.Get()) ad->SetActive(false);
}

bool HouseAdViews::IsInterstitialShown() const {
    return m_interstitial.Get() && m_interstitial.Get()->ActiveSelf();
}
