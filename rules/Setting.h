#pragma once
// The player's settings, saved inside the profile.
#include "rules/RecordJson.h"

#include <cstdint>

enum class Language : std::int32_t { English = 0, Vietnamese = 1 };

class Setting {
public:
    // Screen orientation codes of OrientationPick.
    static constexpr std::int32_t OrientationPortrait = 1;
    static constexpr std::int32_t OrientationLandscape = 3;
    static constexpr std::int32_t OrientationAuto = 5;  // follow the device

    bool Music = true;
    bool Sound = true;
    bool Noticification = false;
    bool LeftHand = false;
    bool Draw1 = true;  // draw-one (true) or draw-three (false)
    std::int32_t ThemesPick = 0;
    std::int32_t AvatarPick = 0;
    std::int32_t TitlePick = 0;
    Language LanguagePick = Language::English;
    std::int32_t OrientationPick = OrientationPortrait;
    // Ask before a new deal abandons a game with counted moves (it would count as lost).
    bool AskNewDeal = true;

    bool operator==(const Setting&) const = default;
};

RecordJson::Json ToJson(const Setting& setting);
// Picks outside what the game can show (an unknown language or orientation code, a negative
// theme, avatar or title) keep their current value.
void FromJson(const RecordJson::Json& j, Setting& setting, RecordJson::JsonReadLog* log = nullptr);
