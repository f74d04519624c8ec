// The bounded reader: every limit refuses with a reason, real documents pass unchanged, and the
// memory bombs (deep nesting, huge arrays, objects and strings) are refused inside a child process
// whose address space is capped, so an unbounded reader fails the test instead of the machine.
#include "engine/core/BoundedReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using eng::BoundedReader;
using eng::ReadLimits;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // ASan reserves terabytes of address space: no cap there
#else
constexpr bool kSanitized = false;
#endif

TEST(BoundedReader, RealDocumentsReadAsTheLibraryReadsThem) {
    const std::string text =
        R"({"a":[1,-2,3.5,true,null,"x\u00e9"],"b":{"c":{"d":[]}},"e":18446744073709551615,"a2":{}})";
    const auto parsed = BoundedReader::ParseJson(text);
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_EQ(*parsed.value, nlohmann::ordered_json::parse(text));
    EXPECT_EQ(parsed.value->dump(), nlohmann::ordered_json::parse(text).dump()) << "key order kept";

    // Duplicate keys: the last value at the first place, as the library does; also past the
    // size where objects keep an index.
    std::string wide = "{";
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        wide.append("\"k").append(n).append("\":").append(n).push_back(',');
    }
    wide += R"("k3":"again","k30":"again"})";
    const auto dup = BoundedReader::ParseJson(wide);
    ASSERT_TRUE(dup) << dup.error;
    EXPECT_EQ(*dup.value, nlohmann::ordered_json::parse(wide));
    EXPECT_EQ(dup.value->dump(), nlohmann::ordered_json::parse(wide).dump());
}

TEST(BoundedReader, EachLimitRefusesWithItsReason) {
    ReadLimits small;
    small.maxDepth = 4;
    small.maxElements = 10;
    small.maxContainerSize = 5;
    small.maxStringLength = 8;
    small.maxBytes = 200;
    struct Case {
        const char* name;
        std::string text;
        const char* reason;  // part of the error
    };
    const Case cases[] = {
        {"depth", "[[[[[1]]]]]", "nested deeper"},
        {"elements", "[[1,2],[3,4],[5,6],[7,8]]", "more than 10 values"},
        {"array members", "[1,2,3,4,5,6]", "more than 5 members"},
        {"object members", R"({"a":1,"b":2,"c":3,"d":4,"e":5,"f":6})", "more than 5 members"},
        {"string", R"(["123456789"])", "string longer"},
        {"key", R"({"123456789":1})", "key longer"},
        {"size", "[" + std::string(300, ' ') + "]", "too large"},
        {"syntax", "[1,", "not valid JSON"},
        {"trailing", "[1] [2]", "not valid JSON"},
        {"empty", "", "not valid JSON"},
    };
    for (const Case& c : cases) {
        const auto parsed = BoundedReader::ParseJson(c.text, small);
        EXPECT_FALSE(parsed) << c.name;
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << c.name << ": " << parsed.error;
    }
    // At the limits exactly, a document still reads.
    EXPECT_TRUE(BoundedReader::ParseJson("[[[[1]]]]", small));
    EXPECT_TRUE(BoundedReader::ParseJson(R"(["12345678",1,2,3,4])", small));
}

TEST(BoundedReader, FilesMissingTooLargeOrNotRegular) {
    const auto folder = std::filesystem::temp_directory_path() / ("bounded-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ReadLimits limits;
    limits.maxBytes = 10;
    EXPECT_EQ(BoundedReader::ReadText(folder / "none", limits).state, BoundedReader::FileState::Missing);
    EXPECT_EQ(BoundedReader::ReadText(folder, limits).state, BoundedReader::FileState::Unreadable);
    std::ofstream(folder / "big") << "01234567890";
    const auto big = BoundedReader::ReadText(folder / "big", limits);
    EXPECT_EQ(big.state, BoundedReader::FileState::Unreadable);
    EXPECT_NE(big.error.find("too large"), std::string::npos);
    std::ofstream(folder / "ok") << "[1,2]";
    const auto ok = BoundedReader::ReadJson(folder / "ok", limits);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok.value->size(), 2u);
    std::filesystem::remove_all(folder);
}

// Runs `body` in a child whose address space may grow by at most `headroom` bytes; the child's
// exit status is the test's verdict (0 = every expectation held).
void InCappedChild(std::size_t headroom, const std::function<bool()>& body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (!kSanitized) {
            std::ifstream statm("/proc/self/statm");
            std::size_t pages = 0;
            statm >> pages;
            const rlim_t cap = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + headroom;
            const rlimit limit{cap, cap};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(3);
        }
        bool ok = false;
        try {
            ok = body();
        } catch (...) {  // std::bad_alloc: the reader outgrew its memory
            ::_exit(2);
        }
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status) << " (out of memory?)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a bomb was read, 2: out of memory, 3: no cap";
}

TEST(BoundedReader, MemoryBombsAreRefusedWithinAFewTimesTheirSize) {
    constexpr std::size_t kBomb = 48u * 1024u * 1024u;
    ReadLimits limits = ReadLimits::SavedFile();
    limits.maxBytes = 64u * 1024u * 1024u;  // let the bombs past the size check: the rest must hold
    // The text itself, what the library's tokenizer copies of it, and a few times it for the tree.
    InCappedChild(6 * kBomb, [&] {
        std::string text;
        text.reserve(kBomb + 16);
        auto refused = [&](const char* what) {
            const auto parsed = BoundedReader::ParseJson(text, limits);
            if (parsed) std::fprintf(stderr, "%s was read\n", what);
            return !parsed;
        };
        bool ok = true;
        text.assign(kBomb, '[');
        ok &= refused("deep nesting");
        text.clear();
        while (text.size() < kBomb) text.append("{\"a\":");
        ok &= refused("deep objects");
        text = "[";
        while (text.size() < kBomb) text += "0,";
        text += "0]";
        ok &= refused("a huge array");
        text = "[";
        while (text.size() < kBomb) text += "[],";
        text += "[]]";
        ok &= refused("many empty arrays");
        text = "{";
        for (std::size_t i = 0; text.size() < kBomb; ++i) {
            text.push_back('"');
            text.append(std::to_string(i));
            text.append("\":{},");
        }
        text += "\"end\":0}";
        ok &= refused("a huge object");
        text = "[\"";
        text.append(kBomb, 'a');
        text += "\"]";
        ok &= refused("a huge string");
        return ok;
    });
}

} // namespace
