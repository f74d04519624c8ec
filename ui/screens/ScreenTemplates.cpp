/*
 * Maps dialog paths to the functions that build them and hands each pair to eng::Templates.
 * Registration stores builders and creates no screen; a builder later receives the root object
 * that it has to fill. The path is the lookup key and need not resemble the builder's name:
 * "Dialogs/Tutorial" is served by BuildHowToPlayTemplate.
 */
#include "ui/screens/ScreenTemplates.h"

#include "ui/screens/DailyTemplate.h"
#include "ui/screens/GameModeTemplate.h"
#include "ui/screens/HomeTemplate.h"
#include "ui/screens/HowToPlayTemplate.h"
#include "ui/screens/LanguagesTemplate.h"
#include "ui/screens/LeaderboardTemplate.h"
#include "ui/screens/MenuTemplate.h"
#include "ui/screens/PopUpTemplate.h"
#include "ui/screens/ProfilesTemplate.h"
#include "ui/screens/RatingTemplate.h"
#include "ui/screens/SettingTemplate.h"
#include "ui/screens/StatisticTemplate.h"
#include "ui/screens/ResultTemplate.h"
#include "ui/screens/ThemesTemplate.h"

#include "engine/scene/Templates.h"

namespace {

// Holds a string literal and a plain function pointer, so the table can be constexpr and its paths
// outlive registration.
struct ScreenTemplate {
    const char* path;
    void (*build)(eng::GameObject& root);
};

// One line per screen. Registering again replaces a builder, so the latest list always wins.
constexpr ScreenTemplate kScreenTemplates[] = {
    {"Dialogs/PopUp", BuildPopUpTemplate},
    {"Dialogs/Home", BuildHomeTemplate},
    {"Dialogs/Menu", BuildMenuTemplate},
    {"Dialogs/GameMode", BuildGameModeTemplate},
    {"Dialogs/Settings", BuildSettingTemplate},
    {"Dialogs/Languages", BuildLanguagesTemplate},
    {"Dialogs/Tutorial", BuildHowToPlayTemplate},
    {"Dialogs/Result", BuildResultTemplate},
    {"Dialogs/Rating", BuildRatingTemplate},
    {"Dialogs/Leaderboard", BuildLeaderboardTemplate},
    {"Dialogs/Themes", BuildThemesTemplate},
    {"Dialogs/DailyChallenge", BuildDailyTemplate},
    {"Dialogs/Statistic", BuildStatisticTemplate},
    {"Dialogs/Profiles", BuildProfilesTemplate},
};

} // namespace

// The table has no effect until this runs.
void RegisterScreenTemplates() {
    for (const ScreenTemplate& entry : kScreenTemplates) eng::Templates::Register(entry.path, entry.build);
}
