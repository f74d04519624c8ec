/*
 * Catches orientation codes 2 and 4, which the range 1 to 5 in Fields lets through, and offers
 * portrait instead.
 */
#include "rules/Setting.h"

void Setting::Check(Setting& self, RecordJson::JsonReadLog* log) {
    const std::int32_t o = self.OrientationPick;
    if (o != OrientationPortrait && o != OrientationLandscape && o != OrientationAuto)
        RecordJson::Reset(log, "OrientationPick", self.OrientationPick, Setting{}.OrientationPick,
                          "unknown orientation code");
}
