#pragma once
// Which way the game is laid out now, asked without knowing who decides it: the orientation
// manager answers, so the dialog framework below it never includes it.
#include "util/Existing.h"

class LayoutOrientation {
public:
    virtual ~LayoutOrientation() = default;
    virtual bool IsPortraitLayout() const = 0;
    // The one in the loaded scenes, or nullptr.
    static const LayoutOrientation* Find() { return Existing<LayoutOrientation>(); }
};
