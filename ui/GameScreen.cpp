/*
 * Maps a screen id to its enumerator's spelling through one switch, and gives the decimal number
 * for a value outside the enum, so the result is never empty.
 */
#include "ui/GameScreen.h"

std::string GameScreenName(GameScreen screen) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point to
    // a screen missing here; at run time it would come out as its number.
    switch (screen) {
    case GameScreen::Loading: return "Loading";
    case GameScreen::GamePlay: return "GamePlay";
    case GameScreen::DailyChallenge: return "DailyChallenge";
    case GameScreen::GameMode: return "GameMode";
    case GameScreen::Result: return "Result";
    case GameScreen::Settings: return "Settings";
    case GameScreen::Themes: return "Themes";
    case GameScreen::Statistic: return "Statistic";
    case GameScreen::Tutorial: return "Tutorial";
    case GameScreen::Leaderboard: return "Leaderboard";
    case GameScreen::HowtoWin: return "HowtoWin";
    case GameScreen::PopUp: return "PopUp";
    case GameScreen::Languages: return "Languages";
    case GameScreen::Menu: return "Menu";
    case GameScreen::none: return "none";
    case GameScreen::Profiles: return "Profiles";
    case GameScreen::Home: return "Home";
    case GameScreen::Rating: return "Rating";
    case GameScreen::Developer: return "Developer";
    }
    // A value read from outside (a save, a parameter) that names no screen.
    return std::to_string(static_cast<int>(screen));
}
