#pragma once
// Loads a request from a file below the local base path (the data folder's copy of web files).
#include "assets/R2_Loader.h"

class R2_FileIOLoader : public R2_Loader {
public:
    std::string LoaderName() const override { return "FileIO"; }

protected:
    void Load() override;
};
