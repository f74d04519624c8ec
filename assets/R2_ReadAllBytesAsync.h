#pragma once
// Reads a file in slices of 2 MiB per frame, so a large cached bundle never stalls one frame.
#include "assets/R2_Routine.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

class R2_ReadAllBytesAsync : public R2_Routine {
public:
    static constexpr std::size_t SliceBytes = 2097152;

    std::filesystem::path path;
    std::size_t offset = 0;
    std::size_t length = 0;
    std::string bytes;
    std::string error;
    std::function<void(float)> onProgress;
    std::function<void(R2_ReadAllBytesAsync&)> onEnd;

    explicit R2_ReadAllBytesAsync(std::filesystem::path file) : path(std::move(file)) {}

    void Start() override;
    void Update() override;
    std::string Text() const override { return "R2_ReadAllBytesAsync " + path.string(); }

protected:
    void End() override;

private:
    std::ifstream m_stream;
};
