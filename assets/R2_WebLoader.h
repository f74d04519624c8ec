#pragma once
// Loads a request from the web. Downloads of one URL are shared by every request asking for it
// while the download is alive (a weak cache on the service).
#include "assets/R2_Loader.h"

class R2_WWW;

class R2_WebLoader : public R2_Loader {
public:
    std::shared_ptr<R2_WWW> www;

    std::string LoaderName() const override { return "Web"; }
    void Update() override;

protected:
    void Load() override;
};
