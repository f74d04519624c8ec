#pragma once
// The global base paths of the loader. The first GetBasePath cleans them ('\\' to '/', blanks
// trimmed, a final '/'); `localPath` is taken below the data folder.
#include "assets/R2_CustomURL.h"

class R2_URLConfig : public R2_CustomURL {
public:
    bool validated = false;
    static bool loggedDefaultWebPath;

    std::string GetBasePath(R2_AssetLocation location) override;
    static std::string Clean(std::string path);
};
