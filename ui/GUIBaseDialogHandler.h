#pragma once
// The base of every screen class. GUIDialogBase calls its hooks at the four moments of a dialog's
// life; the base plays the open and close sounds, reports the screen flow and asks for the pause
// check. Subclasses call the base hook first.
#include "ui/GameScreen.h"

#include "engine/scene/Component.h"

#include <any>
#include <functional>
#include <string>

class GUIBaseDialogHandler : public eng::Component {
public:
    GameScreen gameScreen = GameScreen::none;
    GameScreen ParentScreen = GameScreen::none;

    // Where screen-flow reports go until the analytics front exists: an event name with one
    // parameter pair, and the screen recorded as current. Both log by default; tests replace them.
    struct ScreenFlow {
        std::function<void(const std::string& event, const std::string& name, const std::string& value)> send;
        std::function<void(GameScreen)> onChangeGameScreen;
    };
    static ScreenFlow& Analytics();
    // The screen last recorded as current.
    static GameScreen CurrentScreen();
    // Records `screen` as current without a show (the table, when play resumes from home).
    static void RecordCurrentScreen(GameScreen screen);

    // "scr_" + lower-case screen name + "_" + suffix ("scr_dailychallenge_show").
    static std::string ScreenAction(GameScreen screen, const std::string& suffix);

    virtual void OnStart() {}
    virtual void OnInit() {}
    virtual void OnBeginShow(const std::any& parameter);
    virtual void OnEndShow() {}
    virtual void OnBeginHide(const std::any& parameter);
    virtual void OnEndHide(bool isDestroy);

protected:
    void Awake() override { OnInit(); }
    void Start() override { OnStart(); }
};
