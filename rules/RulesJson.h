#pragma once
// JSON forms of the rule records: objects keyed by field name in declared order, compact. Each
// record's field list (RecordFields.h) drives both directions; reading is lenient (a missing key
// or a value of the wrong type keeps the record's current value, unknown keys are ignored) and
// never throws. Text goes through the bounded reader, so a hostile file is refused, not obeyed.
#include "engine/core/BoundedReader.h"
#include "engine/core/JsonInteger.h"
#include "rules/CardData.h"
#include "rules/CardDataList.h"
#include "rules/ChallengeCardInfo.h"
#include "rules/DeskData.h"
#include "rules/MoveData.h"
#include "rules/RecordFields.h"
#include "rules/intList.h"
#include "rules/stringList.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace RulesJson {

// Reads an int32 from a JSON value when it is an integral number in range.
template <class J>
bool ReadIntValue(const J& v, std::int32_t& out) {
    return eng::ReadIntegerValue(v, out);
}

// Compact text with keys in declared order.
template <RecordJson::Record T>
std::string ToText(const T& record) {
    return RecordJson::ToText(record);
}

// Parses `text` (within the data-file limits) and reads it leniently into `record`, which keeps
// what the text lacks. False, with a reason in `error`, when the text is not a JSON object.
template <RecordJson::Record T>
bool FromText(std::string_view text, T& record, std::string* error = nullptr) {
    auto parsed = eng::BoundedReader::ParseJson(text, eng::ReadLimits::DataFile());
    if (!parsed) {
        if (error) *error = parsed.error;
        return false;
    }
    if (!parsed.value->is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    RecordJson::Read(*parsed.value, record);
    return true;
}

} // namespace RulesJson

// nlohmann's conversions (`json j = desk;`, `from_json(j, desk)`), for code that builds larger
// documents around the records. ADL finds them in the records' namespaces.
template <RecordJson::Record R>
void to_json(RecordJson::Json& j, const R& record) {
    j = RecordJson::ToJson(record);
}
template <RecordJson::Record R>
void from_json(const RecordJson::Json& j, R& record) {
    RecordJson::Read(j, record);
}

namespace Merolk::Solitaire::Gameplay::Cards::CardInfo {
inline void to_json(RecordJson::Json& j, const CardData& c) { j = RecordJson::ToJson(c); }
inline void from_json(const RecordJson::Json& j, CardData& c) { RecordJson::Read(j, c); }
} // namespace Merolk::Solitaire::Gameplay::Cards::CardInfo
