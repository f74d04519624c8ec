/*
 * Puts a yes/no message box in front of a deal when it would abandon a game with counted moves,
 * and otherwise runs the deal at once. Both paths go through one depth counter, so a deal that
 * reaches ConfirmNewDeal again is not asked about twice.
 */
#include "ui/NewDealConfirm.h"

#include "ui/UIManager.h"
#include "util/Existing.h"
#include "util/GameSession.h"

#include "engine/core/Log.h"

#include <memory>
#include <utility>

namespace {
// Above zero while a deal the player has already confirmed (or that needed no question) runs.
int g_dealing = 0;

void Deal(const std::function<void()>& deal) {
    ++g_dealing;
    // The destructor lowers the counter even when deal() throws; a count left above zero would
    // silence the question from then on.
    struct Leave {
        ~Leave() { --g_dealing; }
    } leave;
    deal();
}
} // namespace

bool NewDealNeedsConfirm() {
    GameSession* states = GameSession::Find();
    if (!states || g_dealing > 0) return false;
    const CurrentGameState& game = states->Game();
    return states->Profile().setting.AskNewDeal && game.isPlaying && game.Step > 0 && !game.isDone;
}

void ConfirmNewDeal(std::function<void()> deal) {
    if (!deal) return;
    UIManager* ui = Existing<UIManager>();
    if (!NewDealNeedsConfirm() || !ui) {
        Deal(deal);
        return;
    }
    eng::Log::Info("new deal: asking before the game in progress counts as lost");
    auto shared = std::make_shared<std::function<void()>>(std::move(deal));
    ui->ShowPopUp(
        "Popup_NewDeal_text", "Popup_NewDeal_title",
        [shared] {
            if (UIManager* manager = Existing<UIManager>()) manager->DoNoThing();
            Deal(*shared);
        },
        nullptr, "Popup_NewDeal_yes_text", "Popup_NewDeal_no_text", false);
}
