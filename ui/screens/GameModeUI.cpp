/*
 * Runs the new-game chooser. On showing, the saved draw choice is put into the toggle group, whose
 * callback keeps isDraw1 and the caption in step. The deal buttons hand their work to
 * ConfirmNewDeal as a callback, which deals on the table and then closes the chooser through
 * HideAfterDeal. Closing by any other way leaves isCardsHidden as it was, and OnBeginHide uses it
 * to bring the cards back.
 */
#include "ui/screens/GameModeUI.h"

#include "session/GameStates.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "ui/HToggleGroup.h"
#include "ui/NewDealConfirm.h"
#include "ui/UIManager.h"
#include "ui/Xlabel.h"
#include "ui/screens/ScreenActions.h"
#include "ui/screens/ScreenWidgets.h"
#include "util/Existing.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
constexpr eng::Color kGreyInk{0.55f, 0.56f, 0.58f, 1.0f};

// Without a session this answers false, so replay stays enabled.
bool IsVegas() {
    const GameStates* states = Existing<GameStates>();
    return states && states->currentGameState.ModeStates == gamesModeState::Vegas;
}
} // namespace

void GameModeUI::OnInit() {
    GUIBaseDialogHandler::OnInit();
    if (HToggleGroup* group = drawHtoggleGroup.Get())
        group->ToggleClickAction.Subscribe([this](int index, bool isActionClick) {
            drawToggleClickAction(index, isActionClick);
        }, this);
}

// The group holds a callback with a raw pointer to this object, so it has to be dropped here.
void GameModeUI::OnDestroy() {
    if (HToggleGroup* group = drawHtoggleGroup.Get()) group->ToggleClickAction.UnsubscribeOwner(this);
}

void GameModeUI::OnBeginShow(const std::any& parameter) {
    GUIBaseDialogHandler::OnBeginShow(parameter);
    const GameStates* states = Existing<GameStates>();
    // Draw one is the choice when there is no session to ask.
    const bool draw1 = states ? states->playerStat.setting.Draw1 : true;
    if (HToggleGroup* group = drawHtoggleGroup.Get()) group->ToggleClick(draw1 ? 0 : 1, false, true);
    const bool vegas = IsVegas();
    if (eng::Button* replay = ReplayBnt.Get()) replay->SetInteractable(!vegas);
    if (eng::Image* image = ReplayBntImage.Get()) {
        // A missing sprite leaves the present picture in place; the tint below still tells the two
        // states apart.
        if (const auto& sprite = ButtonSprites[vegas ? 1 : 0]) image->SetSprite(sprite);
        image->SetColor(vegas ? ScreenWidgets::kButtonLightPlain : eng::Color::White());
    }
    if (eng::Text* text = ReplayBntText.Get()) text->SetColor(vegas ? kGreyInk : eng::Color::White());
}

void GameModeUI::OnBeginHide(const std::any& parameter) {
    GUIBaseDialogHandler::OnBeginHide(parameter);
    if (!isCardsHidden) return;
    // Closed without a deal: the game that was put away comes back as it was.
    isCardsHidden = false;
    if (GameManager* table = Existing<GameManager>())
        for (Card* card : table->cardsList)
            if (card) card->GetGameObject()->SetActive(true);
}

void GameModeUI::drawToggleClickAction(int index, bool isActionClick) {
    isDraw1 = index == 0;
    if (Xlabel* label = drawText.Get()) label->SetKey(isDraw1 ? "Gamemode_Draw1" : "Gamemode_Draw3");
    // The choice and the caption follow either kind of change, but the sound and the event belong
    // to a player's tap, not to the preset made on showing.
    if (!isActionClick) return;
    ScreenActions::PlaySound("Button");
    ScreenActions::SendButton(gameScreen, isDraw1 ? "_draw1_on" : "_draw3_on");
}

// The flag has to be cleared before the dialog is hidden, or OnBeginHide would switch on the cards
// of the new deal.
void GameModeUI::HideAfterDeal() {
    // The deal brought the cards back already.
    isCardsHidden = false;
    if (UIManager* ui = Existing<UIManager>()) ui->HideDialog(GameScreen::GameMode);
}

// The draw choice is read now, so a later change of the toggles does not alter the deal being
// confirmed. The chooser is held by a Ref because it may be gone when the callback runs. The
// journey text is kept as a bare pointer, so callers must pass a string that outlives the dialog,
// such as a literal.
void GameModeUI::Deal(int mode, const char* suffix, const char* journey) {
    ScreenActions::SendButton(gameScreen, suffix);
    const bool draw1 = isDraw1;
    eng::Ref<GameModeUI> self(this);
    ConfirmNewDeal([self, mode, draw1, journey] {
        ScreenActions::AddJourney(journey);
        if (GameManager* table = Existing<GameManager>())
            table->RandomDeal(static_cast<gamesModeState>(mode), draw1, false);
        if (GameModeUI* ui = self.Get()) ui->HideAfterDeal();
    });
}

void GameModeUI::OnRandomDealClick() {
    Deal(static_cast<int>(gamesModeState::Random), "_dealrandom", "gameplay_level_id_random");
}

void GameModeUI::OnWinningDealClick() {
    Deal(static_cast<int>(gamesModeState::Winning), "_dealwinning", "gameplay_level_id_winning");
}

void GameModeUI::OnVegasDealClick() {
    Deal(static_cast<int>(gamesModeState::Vegas), "_dealvegas", "gameplay_level_id_vegas");
}

void GameModeUI::OnDailyDealClick() {
    // The chooser stays open behind: the daily screen closes both when the player plays.
    if (UIManager* ui = Existing<UIManager>()) ui->ShowDialog(GameScreen::DailyChallenge, isDraw1);
}

void GameModeUI::OnReplayDealClick() {
    // Checked here as well as on the button, so a direct call cannot replay a Vegas deal either.
    if (IsVegas()) return;
    ScreenActions::SendButton(gameScreen, "_dealreplay");
    eng::Ref<GameModeUI> self(this);
    ConfirmNewDeal([self] {
        GameManager* table = Existing<GameManager>();
        GameStates* states = Existing<GameStates>();
        // Without a table or a session nothing is dealt or recorded, and the chooser stays open.
        if (!table || !states) return;
        table->ReplayDeal();
        switch (states->currentGameState.ModeStates) {
        case gamesModeState::Daily: ScreenActions::AddJourney("gameplay_level_id_replay_daily"); break;
        case gamesModeState::Winning: ScreenActions::AddJourney("gameplay_level_id_replay_winning"); break;
        // Random games, and modes not named above, are recorded as random replays.
        default: ScreenActions::AddJourney("gameplay_level_id_replay_random"); break;
        }
        if (GameModeUI* ui = self.Get()) ui->HideAfterDeal();
    });
}

void GameModeUI::OnBntCloseClick() {
    if (UIManager* ui = Existing<UIManager>()) ui->HideDialog(GameScreen::GameMode);
}
