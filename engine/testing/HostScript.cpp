/*
 * Turns a text of player actions into a checked list of commands and plays that list against a
 * TestHost. Load reads the file and hands it to Parse, which splits each line into words and
 * checks the verb, the argument count and the numbers before it stores the command. Run relies on
 * those checks: it converts the same strings again and ignores the conversion results. Parsing
 * stops at the first bad line, playing at the first command that fails.
 */
#include "engine/testing/HostScript.h"

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/testing/TestHost.h"

#include <charconv>
#include <map>

namespace eng {
namespace {

// A quote opens a quoted word only where a word starts: a"b stays one word with the quote in it,
// while "a b"c gives two words, the second being c. An empty pair of quotes yields an empty word.
// On an unclosed quote ok turns false and the words found so far are returned.
std::vector<std::string> SplitWords(std::string_view line, bool& ok) {
    std::vector<std::string> words;
    ok = true;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        if (line[i] == '"') {
            const std::size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) {
                ok = false;
                return words;
            }
            words.emplace_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            std::size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
            words.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

// from_chars stops at the first character it cannot use, so the end pointer must also reach the
// end of the string: 12x sets out to 12 but still returns false.
bool ToInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// stof throws on text that is no number or is out of range, and the catch turns that into false.
// Comparing the used count refuses trailing text, so 1.5px fails.
bool ToFloat(const std::string& s, float& out) {
    try {
        std::size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

Vector2 PointOf(const HostScript::Command& c) {
    float x = 0, y = 0;
    ToFloat(c.args[0], x);
    ToFloat(c.args[1], y);
    return {x, y};
}

} // namespace

std::optional<HostScript> HostScript::Parse(std::string_view text, std::string* error) {
    // The argument counts each command takes (a point is two numbers, a path one word).
    static const std::map<std::string, std::pair<std::size_t, std::size_t>, std::less<>> arity{
        {"wait", {1, 1}},  {"settle", {0, 0}}, {"tap", {1, 2}},  {"press", {1, 2}},      {"move", {2, 2}},
        {"release", {0, 2}}, {"drag", {3, 3}}, {"dragto", {2, 2}}, {"back", {0, 0}}, {"key", {1, 1}}, {"screenshot", {1, 1}}};
    HostScript script;
    int lineNumber = 0;
    std::size_t start = 0;
    // The bound is <= so that an empty text, or the part after a final newline, is still read as
    // one empty line; start never exceeds the size when substr runs.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Drops the carriage return of CRLF files, which would otherwise stick to the last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        bool ok = true;
        auto words = SplitWords(line, ok);
        auto fail = [&](const std::string& why) {
            if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        };
        if (!ok) return fail("unclosed quote");
        if (words.empty() || words[0].starts_with("#")) {
            if (end >= text.size()) break;
            continue;
        }
        auto it = arity.find(words[0]);
        if (it == arity.end()) return fail("unknown command '" + words[0] + "'");
        const auto [least, most] = it->second;
        const std::size_t given = words.size() - 1;
        if (given < least || given > most) {
            const std::string count = least == most ? std::to_string(least)
                                                    : std::to_string(least) + " to " + std::to_string(most);
            return fail("'" + words[0] + "' takes " + count + " argument(s)");
        }
        Command c{words[0], {words.begin() + 1, words.end()}, lineNumber};
        int n = 0;
        float f = 0;
        // ToInt is tested first because n means nothing until it succeeds. A wait of 0 is accepted
        // and runs no frame.
        if (c.verb == "wait" && (!ToInt(c.args[0], n) || n < 0 || n > 100000)) return fail("bad frame count");
        if (c.verb == "drag" && (!ToFloat(c.args[1], f) || !ToFloat(c.args[2], f))) return fail("bad point");
        // Two arguments of tap, press and release, and those of move, are a point.
        if ((c.verb == "move" || c.args.size() == 2) && c.verb != "dragto" && c.verb != "drag" &&
            (!ToFloat(c.args[0], f) || !ToFloat(c.args[1], f)))
            return fail("bad point");
        // The arity table can only hold a range, here 0 to 2, so the count in between is refused
        // separately.
        if (c.verb == "release" && c.args.size() == 1) return fail("'release' takes no argument or a point");
        script.m_commands.push_back(std::move(c));
        if (end >= text.size()) break;
    }
    return script;
}

std::optional<HostScript> HostScript::Load(const std::filesystem::path& file, std::string* error) {
    auto text = FileIO::ReadText(file);
    if (!text) {
        if (error) *error = "cannot read '" + file.string() + "'";
        return std::nullopt;
    }
    return Parse(*text, error);
}

bool HostScript::Run(TestHost& host) const {
    for (const Command& c : m_commands) {
        bool ok = true;
        if (c.verb == "wait") {
            int n = 0;
            ToInt(c.args[0], n);
            host.Step(n);
        } else if (c.verb == "settle") {
            // A timeout does not stop the script: WaitUntilSettled logs a warning and the next
            // command runs.
            host.WaitUntilSettled();
        } else if (c.verb == "tap" && c.args.size() == 2) {
            ok = host.TapAt(PointOf(c));
        } else if (c.verb == "tap") {
            ok = host.Tap(c.args[0]);
        } else if (c.verb == "press") {
            // PressPointOf gives nullopt only when no object is found; a covered object still gets
            // a press, at its centre.
            std::optional<Vector2> at = c.args.size() == 2 ? std::optional<Vector2>(PointOf(c)) : host.PressPointOf(c.args[0]);
            if (at) host.Press(*at);
            else Log::Error("Script line {}: nothing to press at '{}'", c.line, c.args[0]);
            ok = at.has_value();
        } else if (c.verb == "move") {
            host.MoveTo(PointOf(c));
        } else if (c.verb == "release") {
            if (c.args.size() == 2) host.Release(PointOf(c));
            else host.Release();
        } else if (c.verb == "drag") {
            float x = 0, y = 0;
            ToFloat(c.args[1], x);
            ToFloat(c.args[2], y);
            ok = host.Drag(c.args[0], {x, y});
        } else if (c.verb == "dragto") {
            ok = host.DragTo(c.args[0], c.args[1]);
        } else if (c.verb == "back") {
            host.PressBack();
        } else if (c.verb == "key") {
            host.PressKey(c.args[0]);
        } else if (c.verb == "screenshot") {
            ok = host.SaveScreenshot(c.args[0]);
        }
        if (!ok) {
            Log::Error("Script line {}: '{}' failed", c.line, c.verb);
            return false;
        }
    }
    return true;
}

} // namespace eng
