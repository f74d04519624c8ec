#pragma once
// The application's folders. Each can be overridden (command line, environment or a test)
// so that nothing ever writes outside a folder the caller chose.
//   data       persistent data: saved game, profile, preferences   (SOLITAIRE_DATA_DIR)
//   documents  user-visible documents: solver tool output          (SOLITAIRE_DOCUMENTS_DIR)
//   resources  built-in, read-only game data                       (SOLITAIRE_RESOURCES_DIR)
//   streaming  streaming assets shipped beside the program         (SOLITAIRE_STREAMING_DIR)
#include <filesystem>

namespace eng {

class Folders {
public:
    static const std::filesystem::path& Data();
    static const std::filesystem::path& Documents();
    static const std::filesystem::path& Resources();
    static const std::filesystem::path& Streaming();

    static void SetData(std::filesystem::path path);
    static void SetDocuments(std::filesystem::path path);
    static void SetResources(std::filesystem::path path);
    static void SetStreaming(std::filesystem::path path);

    // Forgets overrides so the next query reads the environment and defaults again.
    static void Reset();

    // Joins a relative path below a base folder; refuses (returns empty) anything that would
    // leave the folder: absolute paths, ".." segments.
    static std::filesystem::path SafeJoin(const std::filesystem::path& base, const std::filesystem::path& relative);
};

} // namespace eng
