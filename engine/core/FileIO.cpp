#include "engine/core/FileIO.h"

#include "engine/core/BoundedReader.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace eng {
namespace fs = std::filesystem;

std::optional<std::string> FileIO::ReadText(const fs::path& path, std::uintmax_t maxBytes) {
    ReadLimits limits;
    limits.maxBytes = maxBytes;
    BoundedReader::Text text = BoundedReader::ReadText(path, limits);
    if (text.state == BoundedReader::FileState::Read) return std::move(text.text);
    if (text.state == BoundedReader::FileState::Unreadable)
        Log::Warning("File '{}' not read: {}", path.string(), text.error);
    return std::nullopt;
}

bool FileIO::WriteAtomic(const fs::path& path, std::string_view contents) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    const fs::path temp = fs::path(path.string() + ".tmp");

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Cannot write '{}': {}", temp.string(), std::strerror(errno));
        return false;
    }
    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error("Cannot write '{}': {}", temp.string(), std::strerror(errno));
            ::close(fd);
            fs::remove(temp, ec);
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        Log::Error("Cannot flush '{}': {}", temp.string(), std::strerror(errno));
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, path, ec);
    if (ec) {
        Log::Error("Cannot replace '{}': {}", path.string(), ec.message());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool FileIO::KeepAsideCorrupt(const fs::path& path, std::string_view reason) {
    const fs::path aside = fs::path(path.string() + ".corrupt");
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Error("Unreadable file '{}' ({}); could not keep it aside: {}", path.string(), reason, ec.message());
        return false;
    }
    Log::Warning("Unreadable file '{}' ({}); kept aside as '{}'", path.string(), reason, aside.string());
    return true;
}

} // namespace eng
