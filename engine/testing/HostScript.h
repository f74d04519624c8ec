#pragma once
// A small script of player actions for the headless game and for tests, one command a line:
//   # comment
//   wait N                 run N frames
//   settle                 run frames until no tween runs (at most 10 s)
//   tap PATH               press and release over the active object at PATH
//   drag PATH X Y          drag it to the screen point (X, Y), y up from the lower left
//   dragto PATH TARGET     drag it onto the object at TARGET
//   back                   the back key
//   screenshot FILE        write the current frame as PNG
// Paths are object paths as GameObject::Find takes them ("Canvas/Menu/Play"); a path with
// spaces may be written in double quotes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class TestHost;

class HostScript {
public:
    struct Command {
        std::string verb;
        std::vector<std::string> args;
        int line = 0;
    };

    // nullopt with the reason (line number included) in `error` for a malformed script.
    static std::optional<HostScript> Parse(std::string_view text, std::string* error = nullptr);
    static std::optional<HostScript> Load(const std::filesystem::path& file, std::string* error = nullptr);

    // Runs every command; stops at the first one that fails (logged) and returns false.
    bool Run(TestHost& host) const;
    const std::vector<Command>& Commands() const { return m_commands; }

private:
    std::vector<Command> m_commands;
};

} // namespace eng
