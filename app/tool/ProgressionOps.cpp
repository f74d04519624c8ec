// The rules console's progression ops. Profiles and games travel in the JSON forms of the saved
// files and are read as the game reads them (checked field by field, put right with a log line on
// standard error); the answers come from the progression code itself, called here, never copied:
//   EndPlay           {"profile", "game", "today"?, "config"?, "firstMove"?, "isResume"?}
//                     -> {"profile", "game", "result"?}   (result: the won game's result dialog)
//   GetLevelInfo      {"profile"}                          -> {"level": [level, exp, span]}
//   CaculateOldLevel  {"exp"}                              -> {"level": [...]}
//   AddExp            {"profile"}                          -> {"profile", "lastLevel", "nextLevel",
//                                                              "levelChanged", "titleUnlocked"}
//   ChooseDeal        {"profile", "Draw1", "n"?, "coin"?, "config"?}
//                     -> {"n", "special", "specialMap", "target", "bucket"}, or for a special deal
//                        whose direction the coin decides and no "coin" given: {"n", "special",
//                        "choices": [the harder one, the easier one]}
//   DayIndex          {"date"}                             -> {"DayIndex"}
//   ContinueDay       {"profile", "Draw1", "won", "today"} -> {"day": "YYYY-MM-DD" or null}
// Dates are "YYYY-MM-DD". "config" is the deal-picking parameters in the remote value's form.
#include "app/tool/RulesRequest.h"

#include "progression/ConfigManager.h"
#include "progression/DailyRules.h"
#include "progression/DateTimeHelpers.h"
#include "progression/DealPicker.h"
#include "progression/EndOfGame.h"
#include "progression/EndPlayHooks.h"
#include "progression/Experience.h"
#include "progression/MapPickingConfig.h"
#include "rules/CurrentGameState.h"
#include "rules/PlayerStat.h"
#include "session/SavedFiles.h"

#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>

namespace tool::rules {
namespace {

using Date = std::chrono::year_month_day;

// The level and title tables as the game reads them, once per console.
const UserLevelConfig& Levels() {
    static const UserLevelConfig levels = ConfigManager::LoadLevelConfig();
    return levels;
}
const UserTitlesConfig& Titles() {
    static const UserTitlesConfig titles = ConfigManager::LoadTitlesConfig();
    return titles;
}

Json Text(const std::string& fileText) { return Json::parse(fileText); }

PlayerStat ReadProfile(const Json& request) {
    const Json& j = Field(request, "profile");
    PlayerStat stat;
    const SavedFiles::ParseResult read = SavedFiles::ReadPlayerStat(j, stat);
    if (!read.ok) throw RequestError{"invalid profile: " + read.error};
    if (!read.dropped.empty()) eng::Log::Warning("rules console: profile values ignored: {}", read.dropped);
    // As after loading the file: impossible level and title fields are put right (the console has
    // no avatar art, so the avatar pick is left as it is).
    for (const std::string& note : Experience::CheckProfile(stat, Levels(), Titles(), /*avatarCount=*/0))
        eng::Log::Warning("rules console: profile: {}", note);
    return stat;
}

CurrentGameState ReadGame(const Json& request) {
    CurrentGameState game;
    const SavedFiles::ParseResult read = SavedFiles::ReadCurrentGameState(Field(request, "game"), game);
    if (!read.error.empty()) throw RequestError{"invalid game: " + read.error};
    if (!read.dropped.empty()) eng::Log::Warning("rules console: game values ignored: {}", read.dropped);
    return game;
}

Date ReadDate(const Json& request, const char* key) {
    const Json& j = Field(request, key);
    int y = 0;
    unsigned m = 0;
    unsigned d = 0;
    char tail = 0;
    if (!j.is_string() || std::sscanf(j.get_ref<const std::string&>().c_str(), "%d-%u-%u%c", &y, &m, &d, &tail) != 3)
        throw RequestError{std::string("field \"") + key + "\" is not a date YYYY-MM-DD"};
    const Date date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
    if (!date.ok() || y < 1 || y > 9999) throw RequestError{std::string("field \"") + key + "\" is not a real day"};
    return date;
}

Json DateText(Date date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

Date SystemToday() { return Date{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())}; }

MapPickingConfig ReadConfig(const Json& request) {
    MapPickingConfig config;
    const auto it = request.find("config");
    if (it == request.end()) return config;
    std::string dropped;
    if (!it->is_object() || !config.Overlay(*it, &dropped))
        throw RequestError{"invalid config: " + (dropped.empty() ? std::string("not an object") : dropped)};
    return config;
}

// The console's stand-ins for the parts around the table: experience is added by the game's own
// rule with the game's tables; the result dialog's record is kept for the answer.
class ConsoleHooks : public EndPlayHooks {
public:
    void AddExp(PlayerStat& stat, const CurrentGameState&, LevelInfo& lastLevel, LevelInfo& nextLevel) override {
        const ExpChange change = Experience::AddExp(stat, Levels(), Titles());
        lastLevel = change.lastLevel;
        nextLevel = change.nextLevel;
    }
    void PlayWinCinematic(const WinUiData& data) override { result = data; }

    std::optional<WinUiData> result;
};

Json ResultJson(const WinUiData& data) {
    return Json{{"PlayTime", data.PlayTime},   {"Step", data.Step},           {"TotalScore", data.TotalScore},
                {"Score", data.Score},         {"lastLevel", data.lastLevel}, {"nextLevel", data.nextLevel},
                {"lastIsShowNotiProfile", data.lastIsShowNotiProfile}};
}

Json EndPlay(const Json& r) {
    PlayerStat stat = ReadProfile(r);
    CurrentGameState game = ReadGame(r);
    const MapPickingConfig config = ReadConfig(r);
    GameSessionFlags session;
    session.firstMove = Bool(r, "firstMove", true);
    session.isResume = Bool(r, "isResume", false);
    ConsoleHooks hooks;
    EndOfGame::Context context{stat, game, config, session, hooks,
                               r.contains("today") ? ReadDate(r, "today") : SystemToday()};
    EndOfGame::EndPlay(context);
    Json answer{{"profile", Text(SavedFiles::PlayerStatText(stat))},
                {"game", Text(SavedFiles::CurrentGameStateText(game))}};
    if (hooks.result) answer["result"] = ResultJson(*hooks.result);
    return answer;
}

Json ChoiceJson(const DealChoice& choice) {
    return Json{{"specialMap", choice.specialMap}, {"target", choice.target}, {"bucket", choice.bucket}};
}

Json ChooseDeal(const Json& r) {
    const PlayerStat stat = ReadProfile(r);
    const bool draw1 = Bool(r, "Draw1");
    const MapPickingConfig config = ReadConfig(r);
    const std::int32_t target = draw1 ? stat.Draw1RandomWinRate : stat.Draw3RandomWinRate;
    const std::int32_t played = draw1 ? stat.Draw1RandomGamePlayed : stat.Draw3RandomGamePlayed;
    // The next deal is counted game played + 1 (a deal after one that was played).
    const std::int32_t n = Int(r, "n", played < INT32_MAX ? played + 1 : played);
    Json answer{{"n", n}, {"special", DealPicker::IsSpecialDeal(n, config.O, config.B)}};
    if (DealPicker::NeedsCoin(target, n, config)) {
        const auto coin = r.find("coin");
        if (coin == r.end()) {
            answer["choices"] = Json::array({ChoiceJson(DealPicker::ChooseTarget(target, n, config, true)),
                                             ChoiceJson(DealPicker::ChooseTarget(target, n, config, false))});
            return answer;
        }
        if (!coin->is_string() || (*coin != "harder" && *coin != "easier"))
            throw RequestError{"field \"coin\" is not \"harder\" or \"easier\""};
        answer.update(ChoiceJson(DealPicker::ChooseTarget(target, n, config, *coin == "harder")));
        return answer;
    }
    answer.update(ChoiceJson(DealPicker::ChooseTarget(target, n, config, false)));
    return answer;
}

std::int64_t CheckedExp(const Json& r) {
    const int exp = Int(r, "exp");
    if (exp < 0) throw RequestError{"field \"exp\" is negative"};
    return exp;
}

} // namespace

void AddProgressionOps(Handlers& handlers) {
    handlers.emplace("EndPlay", EndPlay);
    handlers.emplace("GetLevelInfo", [](const Json& r) {
        return Json{{"level", Experience::GetLevelInfo(ReadProfile(r), Levels())}};
    });
    handlers.emplace("CaculateOldLevel",
                     [](const Json& r) { return Json{{"level", Levels().CaculateOldLevel(CheckedExp(r))}}; });
    handlers.emplace("AddExp", [](const Json& r) {
        PlayerStat stat = ReadProfile(r);
        const ExpChange change = Experience::AddExp(stat, Levels(), Titles());
        return Json{{"profile", Text(SavedFiles::PlayerStatText(stat))},
                    {"lastLevel", change.lastLevel},
                    {"nextLevel", change.nextLevel},
                    {"levelChanged", change.levelChanged},
                    {"titleUnlocked", change.titleUnlocked}};
    });
    handlers.emplace("ChooseDeal", ChooseDeal);
    handlers.emplace("DayIndex",
                     [](const Json& r) { return Json{{"DayIndex", DateTimeHelpers::DayIndex(ReadDate(r, "date"))}}; });
    handlers.emplace("ContinueDay", [](const Json& r) {
        const PlayerStat stat = ReadProfile(r);
        const auto day = DailyRules::ContinueDay(stat.dailyDatas, Bool(r, "Draw1"), ReadDate(r, "won"),
                                                 ReadDate(r, "today"));
        return Json{{"day", day ? DateText(*day) : Json(nullptr)}};
    });
}

} // namespace tool::rules
