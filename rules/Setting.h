#pragma once
// The player's settings, saved inside the profile.
#include "rules/RecordFields.h"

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
    // The hint shows the next move of a winning line found by the exact solver.
    bool ExactHint = true;
    // Shows under the top bar whether the desk can still be won (each verdict counts as a hint).
    bool WinnableIndicator = false;

    // Picks outside what the game can show (an unknown language or orientation code, a negative
    // theme, avatar or title) keep their current value.
    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        using RecordJson::Count;
        v("Music", self.Music);
        v("Sound", self.Sound);
        v("Noticification", self.Noticification);
        v("LeftHand", self.LeftHand);
        v("Draw1", self.Draw1);
        v("ThemesPick", self.ThemesPick, Count);
        v("AvatarPick", self.AvatarPick, Count);
        v("TitlePick", self.TitlePick, Count);
        v("LanguagePick", self.LanguagePick, RecordJson::Range{0, 1});
        v("OrientationPick", self.OrientationPick, RecordJson::Range{OrientationPortrait, OrientationAuto});
        v("AskNewDeal", self.AskNewDeal);
        v("ExactHint", self.ExactHint);
        v("WinnableIndicator", self.WinnableIndicator);
    }
    // Only the three orientation codes.
    static void Check(Setting& self, RecordJson::JsonReadLog* log);

    bool operator==(const Setting&) const = default;
};
