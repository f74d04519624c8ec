#pragma once
// A small script of player actions for the headless game and for tests, one command a line:
//   # comment
//   wait N                 run N frames
//   settle                 run frames until no tween runs and nothing the game registered as busy
//                          (flights, turns, hints, deals) is busy (at most 10 s)
//   tap PATH               press and release over the active object at PATH, where a press reaches
//                          it (the uncovered strip of a card under others: a run by its base card)
//   tap X Y                press and release at the screen point (X, Y), y up from the lower left
//   press PATH | press X Y hold the pointer down there (one frame)
//   move X Y               move the held pointer there in 12 frames
//   release [X Y]          let go (where the pointer is, or at the point)
//   drag PATH X Y          drag it to the screen point (X, Y)
//   dragto PATH TARGET     drag it so that it comes to rest on the object at TARGET
//   back                   the back key
//   key NAME               a key press by its name ("Space", "H", "Ctrl+Z"), one frame
//   screenshot FILE        write the current frame as PNG
// Paths are object paths as GameObject::Find takes them ("Canvas/Menu/Play"); a path with
// spaces may be written in double quotes.
#include "engine/core/Vector2.h"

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
