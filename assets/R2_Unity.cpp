/*
 * Picks the platform folder name at compile time; Android is tested before Linux because its
 * compilers define __linux__ too.
 */
#include "assets/R2_Unity.h"

const std::string& R2_Unity::PlatformName() {
    static const std::string name =
#if defined(__ANDROID__)
        "Android";
#elif defined(__EMSCRIPTEN__)
        "WebGL";
#elif defined(__APPLE__)
        "OSX";
#elif defined(_WIN32)
        "Windows";
#elif defined(__linux__)
        "Linux";
#else
        "";
#endif
    return name;
}
