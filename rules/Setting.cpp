#include "rules/Setting.h"

#include <limits>

using namespace RecordJson;

Json ToJson(const Setting& setting) {
    Json j = Json::object();
    j["Music"] = setting.Music;
    j["Sound"] = setting.Sound;
    j["Noticification"] = setting.Noticification;
    j["LeftHand"] = setting.LeftHand;
    j["Draw1"] = setting.Draw1;
    j["ThemesPick"] = setting.ThemesPick;
    j["AvatarPick"] = setting.AvatarPick;
    j["TitlePick"] = setting.TitlePick;
    j["LanguagePick"] = static_cast<std::int32_t>(setting.LanguagePick);
    j["OrientationPick"] = setting.OrientationPick;
    j["AskNewDeal"] = setting.AskNewDeal;
    return j;
}

void FromJson(const Json& j, Setting& setting, JsonReadLog* log) {
    constexpr std::int32_t maxInt = std::numeric_limits<std::int32_t>::max();
    ReadBool(j, "Music", setting.Music, log);
    ReadBool(j, "Sound", setting.Sound, log);
    ReadBool(j, "Noticification", setting.Noticification, log);
    ReadBool(j, "LeftHand", setting.LeftHand, log);
    ReadBool(j, "Draw1", setting.Draw1, log);
    ReadIntInRange(j, "ThemesPick", setting.ThemesPick, 0, maxInt, log);
    ReadIntInRange(j, "AvatarPick", setting.AvatarPick, 0, maxInt, log);
    ReadIntInRange(j, "TitlePick", setting.TitlePick, 0, maxInt, log);
    ReadBool(j, "AskNewDeal", setting.AskNewDeal, log);
    ReadEnum(j, "LanguagePick", setting.LanguagePick, 0, 1, log);

    std::int32_t orientation = setting.OrientationPick;
    if (ReadInt(j, "OrientationPick", orientation, log)) {
        if (orientation == Setting::OrientationPortrait || orientation == Setting::OrientationLandscape ||
            orientation == Setting::OrientationAuto) {
            setting.OrientationPick = orientation;
        } else {
            Note(log, "OrientationPick", "unknown orientation code");
        }
    }
}
