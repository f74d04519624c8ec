/*
 * Start checks the path, opens the stream and sizes the buffer; each later Update reads one slice
 * until the offset reaches the length. A failure ends the routine early with error set, and ending
 * runs End, which closes the stream and hands the routine to onEnd.
 */
#include "assets/R2_ReadAllBytesAsync.h"

#include "engine/core/Log.h"

void R2_ReadAllBytesAsync::Start() {
    std::error_code ec;
    if (path.empty()) {
        eng::Log::Warning("Path should not be null or empty!");
        error = "Path should not be null or empty!";
        EndRoutine();
        return;
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "File not exist: " + path.string();
        EndRoutine();
        return;
    }
    m_stream.open(path, std::ios::binary);
    const auto size = std::filesystem::file_size(path, ec);
    if (!m_stream || ec) {
        error = "Cannot open: " + path.string();
        EndRoutine();
        return;
    }
    length = static_cast<std::size_t>(size);
    bytes.resize(length);
}

void R2_ReadAllBytesAsync::Update() {
    if (_ended) return;
    // The last slice may be shorter: 5242880 bytes are read as 2097152, 2097152 and 1048576.
    const std::size_t slice = std::min(SliceBytes, length - offset);
    if (slice > 0) {
        m_stream.read(bytes.data() + offset, static_cast<std::streamsize>(slice));
        if (m_stream.gcount() != static_cast<std::streamsize>(slice)) {
            error = "Read error: " + path.string();
            EndRoutine();
            return;
        }
        offset += slice;
    }
    // An empty file reads nothing, reports 1 instead of dividing 0 by 0, and ends on its first
    // Update.
    if (onProgress) onProgress(length == 0 ? 1.0f : static_cast<float>(offset) / static_cast<float>(length));
    if (offset >= length) EndRoutine();
}

void R2_ReadAllBytesAsync::End() {
    m_stream.close();
    if (onEnd) onEnd(*this);
    onEnd = nullptr;
    onProgress = nullptr;
}
