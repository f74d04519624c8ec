#pragma once
// The platform folder name of asset bundles on the server and in the built-in copies. Linux (the
// desktop build) is "Linux"; a platform with no name fails clearly instead of asking for "".
#include <string>

class R2_Unity {
public:
    static const std::string& PlatformName();
};
