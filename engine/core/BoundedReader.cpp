/*
 * Reads files and JSON text under limits on bytes, depth, element counts, string length and
 * estimated memory, and reports a refusal in the result. ReadText turns a path into text and a
 * state. ParseJson feeds text to a builder that receives the parser's events, grows the tree in
 * place and returns false at the first limit passed, which stops the parser. ReadJson chains the
 * two, and ParseOrDiscard turns a failure into a discarded value for callers that want a plain
 * JSON value.
 */
#include "engine/core/BoundedReader.h"

#include <fstream>
#include <memory>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {
namespace fs = std::filesystem;
using ordered_json = nlohmann::ordered_json;

namespace {

// Builds the tree like nlohmann's own DOM parser, but counts as it goes and stops at the first
// limit passed: a file of fifty million "[" costs the depth limit, not gigabytes.
class BoundedBuilder {
public:
    // The memory budget grows with the text, plus a floor that gives tiny texts room: with a
    // factor of 10, 1,000 bytes allow 10,000 + 65,536 = 75,536. The limits are kept by reference
    // and must outlive the builder.
    BoundedBuilder(const ReadLimits& limits, std::size_t textSize)
        : m_limits(limits), m_budget(limits.memoryFactor * textSize + kBudgetFloor) {}

    bool null() { return Value(ordered_json(nullptr)); }
    bool boolean(bool v) { return Value(ordered_json(v)); }
    bool number_integer(ordered_json::number_integer_t v) { return Value(ordered_json(v)); }
    bool number_unsigned(ordered_json::number_unsigned_t v) { return Value(ordered_json(v)); }
    bool number_float(ordered_json::number_float_t v, const ordered_json::string_t&) { return Value(ordered_json(v)); }
    bool string(ordered_json::string_t& v) {
        // Checked before the move, while the string still has its length.
        if (!CheckString(v, "string")) return false;
        return Value(ordered_json(std::move(v)));
    }
    bool binary(ordered_json::binary_t&) { return Fail("binary values are not JSON text"); }

    bool start_object(std::size_t) { return Open(ordered_json::object()); }
    bool key(ordered_json::string_t& k) {
        if (!CheckString(k, "key")) return false;
        // The key waits here for its value. When that value is a container, Open inserts it under
        // this key before the inner keys overwrite the member.
        m_key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(ordered_json::array()); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        // An error already recorded is kept, so the first cause is the one reported.
        if (m_error.empty()) m_error = "not valid JSON at byte " + std::to_string(position) + ": " + e.what();
        return false;
    }

    ordered_json TakeRoot() { return std::move(m_root); }
    const std::string& Error() const { return m_error; }

private:
    static constexpr std::size_t kBudgetFloor = 64 * 1024;
    // Rough heap cost of the tree's parts (GCC's layouts): a value, a container's own block, an
    // object member's key beside its value.
    static constexpr std::size_t kValueCost = sizeof(ordered_json);
    static constexpr std::size_t kContainerCost = 32;
    static constexpr std::size_t kMemberCost = sizeof(std::string);
    static constexpr std::size_t kSmallString = 15;  // held inside std::string itself
    // Objects up to this size find duplicate keys by a scan; larger ones keep an index, so a
    // hostile object of 100,000 keys is not quadratic.
    static constexpr std::size_t kScanLimit = 16;

    struct Frame {
        // Points into the parent container's storage. It stays valid because only the innermost
        // open container grows; the parent gets its next member after this frame is popped.
        ordered_json* node;
        // Maps keys to positions, not addresses, so it survives the member list being reallocated.
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
    };

    bool Fail(std::string why) {
        if (m_error.empty()) m_error = std::move(why);
        return false;
    }

    bool Charge(std::size_t bytes) {
        // The count only goes up: a value replaced through a duplicate key stays charged.
        m_used += bytes;
        if (m_used > m_budget)
            return Fail("the parsed text would take more than " + std::to_string(m_budget) + " bytes of memory");
        return true;
    }

    // A 15-byte string adds nothing, a 16-byte one adds 17 with its terminator.
    static std::size_t StringCost(const std::string& s) { return s.size() > kSmallString ? s.size() + 1 : 0; }

    bool CheckString(const std::string& s, const char* what) {
        if (s.size() > m_limits.maxStringLength)
            return Fail(std::string("a ") + what + " longer than " + std::to_string(m_limits.maxStringLength) +
                        " bytes");
        return Charge(StringCost(s));
    }

    // Places `value` in the current container (or as the root) and returns where it now lives.
    ordered_json* Insert(ordered_json&& value) {
        // Containers count as values too. With a limit of 3, the fourth value is refused before it
        // is stored.
        if (++m_elements > m_limits.maxElements) {
            Fail("more than " + std::to_string(m_limits.maxElements) + " values");
            return nullptr;
        }
        if (!Charge(kValueCost)) return nullptr;
        if (m_stack.empty()) {
            // The stack is empty again once a root container has closed, so a flag is needed to
            // tell a second root from the first.
            if (m_hasRoot) {
                Fail("more than one value");
                return nullptr;
            }
            m_hasRoot = true;
            m_root = std::move(value);
            return &m_root;
        }
        Frame& top = m_stack.back();
        // Tested before the key is looked up, so a full object refuses even a repeated key that
        // would not make it larger.
        if (top.node->size() >= m_limits.maxContainerSize) {
            Fail("an array or object of more than " + std::to_string(m_limits.maxContainerSize) + " members");
            return nullptr;
        }
        if (top.node->is_array()) {
            auto& array = top.node->get_ref<ordered_json::array_t&>();
            array.push_back(std::move(value));
            return &array.back();
        }
        return InsertMember(top, std::move(value));
    }

    // Duplicate keys: the last value wins at the first one's place, as the library's own parser does.
    ordered_json* InsertMember(Frame& top, ordered_json&& value) {
        // The ordered object is a vector of pairs underneath. Working on that vector lets
        // emplace_back append directly, without the key search that the object's own emplace makes
        // on each insertion.
        auto& members = static_cast<ordered_json::object_t::Container&>(top.node->get_ref<ordered_json::object_t&>());
        if (top.index) {
            // Records the position the new member is about to take. If the charge below fails, the
            // entry points at nothing, but the failure ends the parse and the index is not used
            // again.
            auto [it, added] = top.index->try_emplace(m_key, members.size());
            if (!added) {
                members[it->second].second = std::move(value);
                return &members[it->second].second;
            }
        } else {
            for (auto& member : members) {
                if (member.first == m_key) {
                    member.second = std::move(value);
                    return &member.second;
                }
            }
        }
        // Only a new key pays for a member; the characters of the key were charged when it was
        // read.
        if (!Charge(kMemberCost)) return nullptr;
        members.emplace_back(m_key, std::move(value));
        // The sixteenth member triggers the index, which takes in the existing keys, so the
        // seventeenth key is the first found by hash.
        if (!top.index && members.size() >= kScanLimit) {
            top.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
            for (std::size_t i = 0; i < members.size(); ++i) top.index->emplace(members[i].first, i);
        }
        return &members.back().second;
    }

    bool Value(ordered_json&& value) { return Insert(std::move(value)) != nullptr; }

    bool Open(ordered_json&& container) {
        // The stack holds the containers still open: with a limit of 2, the third bracket of "[[["
        // finds two entries and is refused.
        if (m_stack.size() >= m_limits.maxDepth)
            return Fail("nested deeper than " + std::to_string(m_limits.maxDepth) + " levels");
        if (!Charge(kContainerCost)) return false;
        // The empty container is inserted first and filled where it lies. Pushing it before the
        // insertion would make it its own parent.
        ordered_json* node = Insert(std::move(container));
        if (!node) return false;
        m_stack.push_back({node, nullptr});
        return true;
    }

    bool Close() {
        // The parent becomes the insertion target again, and the closed object's key index is
        // freed with its frame.
        m_stack.pop_back();
        return true;
    }

    const ReadLimits& m_limits;
    const std::size_t m_budget;
    std::size_t m_used = 0;
    std::size_t m_elements = 0;
    std::vector<Frame> m_stack;
    ordered_json m_root;
    bool m_hasRoot = false;
    std::string m_key;
    std::string m_error;
};

} // namespace

BoundedReader::Text BoundedReader::ReadText(const fs::path& path, const ReadLimits& limits) {
    Text result;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Tested before ec, because status can set an error code for an absent path as well.
    if (status.type() == fs::file_type::not_found) return result;
    // From here each early return means unreadable; the state changes to Read only once the whole
    // text is in and within the limit.
    result.state = FileState::Unreadable;
    if (ec) {
        result.error = "cannot be inspected: " + ec.message();
        return result;
    }
    // Directories, pipes and devices have no dependable size to check. status follows links, so a
    // link to a regular file passes.
    if (status.type() != fs::file_type::regular) {
        result.error = "not a regular file";
        return result;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        result.error = "cannot be inspected: " + ec.message();
        return result;
    }
    // Refused before the buffer is allocated, so an oversized file costs no memory.
    if (size > limits.maxBytes) {
        result.error = "too large (" + std::to_string(size) + " bytes, at most " + std::to_string(limits.maxBytes) +
                       " are read)";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = "cannot be opened";
        return result;
    }
    // Read one byte past the limit: a file that grows while it is read is still refused.
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A short read sets the end and fail flags and is the normal case here, so only bad() counts
    // as an error.
    if (in.bad()) {
        result.error = "cannot be read";
        return result;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    // A 10-byte file is asked for 11 bytes, gives 10 and ends the stream, which skips this loop.
    // If it grew, the buffer fills, the stream stays good and reading goes on, at most one chunk
    // past the limit.
    while (in && text.size() <= limits.maxBytes) {  // grew since the size was taken
        char chunk[4096];
        in.read(chunk, sizeof chunk);
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (text.size() > limits.maxBytes) {
        result.error = "too large (more than " + std::to_string(limits.maxBytes) + " bytes)";
        return result;
    }
    result.state = FileState::Read;
    result.text = std::move(text);
    return result;
}

BoundedReader::Json BoundedReader::ParseJson(std::string_view text, const ReadLimits& limits) {
    Json result;
    // Repeated here because text can also arrive directly, without passing through ReadText.
    if (text.size() > limits.maxBytes) {
        result.error = "too large (" + std::to_string(text.size()) + " bytes)";
        return result;
    }
    BoundedBuilder builder(limits, text.size());
    // The parser is strict by default, so anything but whitespace after the value is an error.
    const bool ok = ordered_json::sax_parse(text.begin(), text.end(), &builder);
    if (!ok || !builder.Error().empty()) {
        result.error = builder.Error().empty() ? "not valid JSON" : builder.Error();
        return result;
    }
    result.value = builder.TakeRoot();
    return result;
}

BoundedReader::Json BoundedReader::ReadJson(const fs::path& path, const ReadLimits& limits) {
    Text text = ReadText(path, limits);
    if (text.state != FileState::Read) {
        Json result;
        result.state = text.state;
        // ReadText gives a missing file no message, so one is supplied here.
        result.error = text.state == FileState::Missing ? "missing" : text.error;
        return result;
    }
    return ParseJson(text.text, limits);
}

nlohmann::ordered_json BoundedReader::ParseOrDiscard(std::string_view text, const ReadLimits& limits,
                                                    std::string* error) {
    Json parsed = ParseJson(text, limits);
    if (parsed) return std::move(*parsed.value);
    if (error) *error = std::move(parsed.error);
    // A discarded value differs from null, which is what the valid text "null" parses to. On
    // success the caller's error string is left as it was.
    return ordered_json(ordered_json::value_t::discarded);
}

} // namespace eng
