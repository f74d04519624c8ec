#pragma once
// Every way of starting a new deal on purpose (the HUD's new game, the chooser's deals, the daily
// play, the replay, the new-game key) goes through here: a game with counted moves that is neither
// won nor finished would count as lost, so the player is asked first, unless the settings say
// not to ask. Dealing on from a finished game (the result screen) never asks.
#include <functional>

// True when starting a new deal now would abandon a game in progress and the player wants to be asked.
bool NewDealNeedsConfirm();

// Runs `deal` at once, or from the OK button of the message box "Popup_NewDeal_*" (its close
// button keeps the game). Calls made while a confirmed deal runs pass straight through, so a
// guarded caller may call another guarded one.
void ConfirmNewDeal(std::function<void()> deal);
