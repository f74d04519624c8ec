/*
 * Saves the current frame as a PNG from the backend's ReadPixels; a failed read is logged and
 * returns false.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"

namespace eng {

bool Renderer::SaveScreenshot(const std::filesystem::path& path) {
    auto pixels = ReadPixels();
    if (!pixels) {
        Log::Error("Cannot read the frame for '{}'", path.string());
        return false;
    }
    return pixels->SavePng(path);
}

} // namespace eng
