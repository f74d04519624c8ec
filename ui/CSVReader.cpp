/*
 * Turns table text into rows of typed cells. Read cuts the text into lines and the lines into
 * fields, then cleans each field and types it: integer first, real number next, text last. The
 * pieces in between are views into the caller's text and live only as long as it does, while the
 * returned rows own their strings.
 */
#include "ui/CSVReader.h"

#include "engine/core/FloatChars.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Surrounding white space and one leading '+' are allowed, as number parsers of most platforms
// allow them; everything else must be the number.
std::string_view NumberBody(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    // from_chars accepts '-' but not '+', so the plus is dropped here. It stays when a second sign
    // follows, or "+-5" would read as -5; a lone "+" stays too and fails as a number.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

bool ParseInt(std::string_view s, std::int32_t& out) {
    s = NumberBody(s);
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Both tests count: ec catches a missing number or one beyond 32 bits, and end catches
    // leftovers such as "12px", where parsing stops after 12.
    return ec == std::errc() && end == s.data() + s.size();
}

bool ParseFloat(std::string_view s, float& out) {
    s = NumberBody(s);
    if (s.empty()) return false;
    // Only digits, one point, a sign and an exponent: "inf", "nan" and hex stay text.
    for (char c : s) {
        const bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!ok) return false;
    }
    const auto [end, ec] = eng::RealFromChars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

} // namespace

std::vector<std::string_view> CSVReader::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(text.substr(start, i - start));
            // CR LF and LF CR are one break each; a lone CR or LF is one too.
            const char other = c == '\r' ? '\n' : '\r';
            // Only the opposite character joins the break, so two LF in a row stay two breaks with
            // an empty line between them.
            i += (i + 1 < text.size() && text[i + 1] == other) ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    // The remainder is added even when empty, so there is at least one line, and a text ending in
    // a break yields a last empty line that Read skips.
    lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string_view> CSVReader::SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, comma - start));
        // After a trailing comma start equals the line's length, which substr still accepts: "a,"
        // gives "a" and an empty field.
        start = comma + 1;
    }
}

std::string CSVReader::CleanField(std::string_view field) {
    while (!field.empty() && field.front() == '"') field.remove_prefix(1);
    while (!field.empty() && field.back() == '"') field.remove_suffix(1);
    std::string out;
    out.reserve(field.size());
    for (char c : field)
        if (c != '\\') out.push_back(c);
    return out;
}

CSVReader::Value CSVReader::ParseValue(const std::string& field) {
    std::int32_t n = 0;
    // 2147483648 is one past the largest 32-bit integer, so it fails here and becomes a float
    // below.
    if (ParseInt(field, n)) return n;
    float f = 0;
    if (ParseFloat(field, f)) return f;
    // Only the number tests trim white space; text keeps its own.
    return field;
}

std::string CSVReader::ToText(const Value& value) {
    if (const auto* n = std::get_if<std::int32_t>(&value)) return fmt::format("{}", *n);
    if (const auto* f = std::get_if<float>(&value)) return fmt::format("{}", *f);
    return std::get<std::string>(value);
}

bool CSVReader::TryGetText(const Row& row, const std::string& column, std::string& out) {
    const auto it = row.find(column);
    if (it == row.end()) return false;
    out = ToText(it->second);
    return true;
}

std::vector<CSVReader::Row> CSVReader::Read(std::string_view text, const eng::ReadLimits& limits, std::string* error) {
    std::vector<Row> rows;
    if (text.size() > limits.maxBytes) {
        if (error) *error = "too large (" + std::to_string(text.size()) + " bytes)";
        return rows;
    }
    const std::vector<std::string_view> lines = SplitLines(text);
    // A header alone, or an empty text, gives no rows and no error.
    if (lines.size() <= 1) return rows;
    const std::vector<std::string_view> header = SplitFields(lines[0]);
    // Every row holds its own copy of the column names: a long header over many short rows would
    // cost far more than the text, so the copies are counted against the bounded reader's budget.
    const std::size_t budget = limits.memoryFactor * text.size() + 64 * 1024;
    std::size_t used = 0;
    std::size_t cells = 0;
    // Clearing the rows before returning gives the caller a whole table or none, never the part
    // read so far.
    auto refuse = [&](std::string why) {
        if (error) *error = std::move(why);
        rows.clear();
        return rows;
    };
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> fields = SplitFields(lines[i]);
        // Skipped lines leave before the checks below, so they do not count towards the row limit.
        if (fields.empty() || fields[0].empty()) continue;
        if (rows.size() >= limits.maxContainerSize) return refuse("more than " + std::to_string(limits.maxContainerSize) + " rows");
        Row row;
        for (std::size_t j = 0; j < header.size() && j < fields.size(); ++j) {
            if (fields[j].size() > limits.maxStringLength || header[j].size() > limits.maxStringLength)
                return refuse("a cell longer than " + std::to_string(limits.maxStringLength) + " bytes");
            // The raw length is charged, which cleaning can only shorten. Column "en" with the
            // field "Play" costs 2 + 4 + 96 = 102.
            used += header[j].size() + fields[j].size() + 96;  // the strings and the map node
            if (++cells > limits.maxElements || used > budget) return refuse("the table would take too much memory");
            // When two columns share a name, the later field replaces the earlier one. Names are
            // taken uncleaned, so quotes in the header stay part of them.
            row[std::string(header[j])] = ParseValue(CleanField(fields[j]));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}
