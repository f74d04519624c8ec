#pragma once
// Loads a request from the built-in resources (the URL without its extension).
#include "assets/R2_Loader.h"

class R2_ResourcesLoader : public R2_Loader {
public:
    std::string LoaderName() const override { return "Resources"; }

protected:
    void Load() override;
};
