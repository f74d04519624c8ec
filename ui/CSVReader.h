#pragma once
// The reader of the game's comma-separated tables (the localization table, the titles table).
//
// The format is deliberately simple and is kept as it is because the tables are written for it:
//  - lines end with CR LF, LF CR, LF or CR; the first line names the columns;
//  - fields are split at every comma (quotes do not protect commas; a text writes "<comma>",
//    which the localization turns back into ",");
//  - a line whose first field is empty (an empty line too) is skipped;
//  - leading and trailing double quotes are stripped from each field, then every backslash;
//  - a field that reads as a 32-bit integer becomes that integer, else one that reads as a
//    finite real number becomes that number, else it stays text ("007" comes back as 7, "1.50"
//    as 1.5: tables write such texts some other way);
//  - fields past the header's columns are ignored; a short line leaves its missing columns absent.
// It reads no files: callers hand it the text (eng::Resources::LoadText).
#include "engine/core/BoundedReader.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class CSVReader {
public:
    // One field: a whole number, a real number or text.
    using Value = std::variant<std::int32_t, float, std::string>;
    // Column name -> field.
    using Row = std::map<std::string, Value>;

    // Bounded like every file from outside (rows, cells, cell length, memory): past a limit the
    // result is empty and `error` says why.
    static std::vector<Row> Read(std::string_view text, const eng::ReadLimits& limits = eng::ReadLimits::DataFile(),
                                 std::string* error = nullptr);

    // The field as text: numbers in their shortest decimal form (7, 1.5).
    static std::string ToText(const Value& value);
    // The field of `column` as text into `out`; false (and `out` untouched) when the row lacks it.
    static bool TryGetText(const Row& row, const std::string& column, std::string& out);

    // The pieces of the format, for callers and tests.
    static std::vector<std::string_view> SplitLines(std::string_view text);
    static std::vector<std::string_view> SplitFields(std::string_view line);
    static std::string CleanField(std::string_view field);
    static Value ParseValue(const std::string& field);
};
