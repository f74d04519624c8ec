#pragma once
// The session's calls into the interface that need the localization manager. Kept in their own
// file so the session's records and the interface's headers never meet in one translation unit.
#include <functional>
#include <string>

namespace SessionLinks {
// Loads the texts of `language` (0 English, 1 Vietnamese).
void LoadLanguage(int language);
// The forced-update pop-up: title, text and one button by text key; the back key cannot close it.
void ShowUpdatePopup(std::function<void()> onYes);
} // namespace SessionLinks
