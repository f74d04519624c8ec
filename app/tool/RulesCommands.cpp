// `solitaire-tool rules`: a JSON-lines console over the rules core, for tools and for checking
// the rules from outside. Each line of standard input is one request object {"op":..., ...};
// each gets exactly one compact JSON line on standard output, in order, flushed at once, so a
// caller can talk to it through a pipe one request at a time. A line that cannot be answered
// (not JSON, unknown op, missing or bad field, a desk that breaks the desk invariants) gets
// {"error":"..."} and the console goes on. Log lines go to standard error, never to the answers.
#include "app/tool/ToolCommands.h"
#include "app/tool/RulesRequest.h"

#include "rules/DeskCheck.h"
#include "rules/GamePlayTool.h"
#include "rules/GameRules.h"
#include "rules/LocationCodes.h"
#include "rules/RulesJson.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tool {
namespace {

using namespace tool::rules;

// A card in its JSON form, all four keys present and in range. The card need not lie on the
// desk: callers probe with cards taken as if elsewhere (a pile head looked at as a waste card).
CardData ReadCard(const Json& request, const char* key) {
    const Json& j = Field(request, key);
    const std::string where = std::string("card \"") + key + "\"";
    if (!j.is_object()) throw RequestError{where + " is not an object"};
    std::int32_t values[4] = {};
    const char* const keys[4] = {"ID", "status", "LocationCode", "index"};
    for (int k = 0; k < 4; ++k) {
        const auto it = j.find(keys[k]);
        if (it == j.end() || !RulesJson::ReadIntValue(*it, values[k]))
            throw RequestError{where + " needs an integer \"" + keys[k] + "\""};
    }
    if (!Cards::IsValidID(values[0])) throw RequestError{where + ": ID is not 0-51"};
    if (values[1] < 0 || values[1] > 5) throw RequestError{where + ": status is not 0-5"};
    if (values[2] < Location::None || values[2] > Location::Stock)
        throw RequestError{where + ": LocationCode is not -1-12"};
    if (values[3] < 0) throw RequestError{where + ": index is negative"};
    return CardData(values[0], static_cast<cardStatus>(values[1]), values[2], values[3]);
}

DeskData ReadDesk(const Json& request) {
    const Json& j = Field(request, "desk");
    if (!j.is_object()) throw RequestError{"invalid desk: not an object"};
    DeskData desk;
    from_json(j, desk);
    const std::string fault = DeskCheck::Check(desk);
    if (!fault.empty()) throw RequestError{"invalid desk: " + fault};
    return desk;
}

Json Moves(const std::vector<MoveData>& moves) {
    Json list = Json::array();
    for (const MoveData& m : moves) list.push_back(m);
    return list;
}

const Handlers& AllHandlers() {
    static const Handlers handlers = [] {
        Handlers all = {
            {"MakeDeskData",
             [](const Json& r) {
                 const Json& deck = Field(r, "deck");
                 std::vector<std::int32_t> code;
                 if (deck.is_array()) {
                     for (const Json& v : deck) {
                         std::int32_t id = 0;
                         if (!RulesJson::ReadIntValue(v, id)) throw RequestError{"\"deck\" holds a value that is not an integer"};
                         code.push_back(id);
                     }
                 } else {
                     throw RequestError{"\"deck\" is not an array"};
                 }
                 const std::string fault = GamePlayTool::CheckDeckCode(code);
                 if (!fault.empty()) throw RequestError{"invalid deck: " + fault};
                 return Json{{"desk", GamePlayTool::MakeDeskData(code)}};
             }},
            {"findMove",
             [](const Json& r) {
                 const DeskData desk = ReadDesk(r);
                 return Json{{"moves", Moves(GamePlayTool::findMove(ReadCard(r, "card"), desk))}};
             }},
            {"findAllMove",
             [](const Json& r) {
                 const DeskData desk = ReadDesk(r);
                 return Json{{"moves", Moves(GamePlayTool::findAllMove(desk, Bool(r, "isFoudationMoveDown")))}};
             }},
            {"findMoveFromFoudation",
             [](const Json& r) {
                 const DeskData desk = ReadDesk(r);
                 return Json{{"moves", Moves(GamePlayTool::findMoveFromFoudation(ReadCard(r, "card"), desk))}};
             }},
            {"findMoveClick",
             [](const Json& r) {
                 const DeskData desk = ReadDesk(r);
                 return Json{{"move", GamePlayTool::findMoveClick(ReadCard(r, "card"), desk)}};
             }},
            {"MoveDeskData",
             [](const Json& r) {
                 DeskData desk = ReadDesk(r);
                 const CardData from = ReadCard(r, "from");
                 const CardData to = ReadCard(r, "to");
                 // A record that does not match the desk leaves it unchanged (and is logged).
                 const MoveOutcome outcome = GameRules::MoveDeskData(desk, from, to, Bool(r, "Vegas", false));
                 return Json{{"desk", desk}, {"turned", outcome.turned}, {"points", outcome.points}};
             }},
            {"StockButtonClick",
             [](const Json& r) {
                 DeskData desk = ReadDesk(r);
                 const bool draw1 = Bool(r, "Draw1");
                 const bool vegas = Bool(r, "Vegas", false);
                 int rerollCount = Int(r, "RerollCount", 0);
                 int score = Int(r, "Score");
                 int step = Int(r, "Step");
                 const StockClickResult click =
                     GameRules::StockButtonClick(desk, draw1, vegas, /*isAutoPlay=*/false, rerollCount, score, step);
                 return Json{{"desk", desk},          {"RerollCount", rerollCount}, {"Score", score},
                             {"Step", step},          {"image", click.image},       {"stored", click.stored},
                             {"ignored", click.ignored}};
             }},
            {"Score",
             [](const Json& r) {
                 int score = Int(r, "Score");
                 GameRules::Score(Int(r, "FromLocationCode"), Int(r, "ToLocationCode"), Bool(r, "isOpenCardScore"),
                                  Bool(r, "Vegas", false), score);
                 return Json{{"Score", score}};
             }},
            {"IsSureWin",
             [](const Json& r) {
                 const DeskData desk = ReadDesk(r);
                 return Json{{"result", GamePlayTool::IsSureWin(desk, Bool(r, "isDraw1"), Bool(r, "Vegas", false))}};
             }},
            {"CheckisDone",
             [](const Json& r) {
                 const DeskData desk = ReadDesk(r);
                 return Json{{"result", GamePlayTool::CheckisDone(desk)}};
             }},
            {"GetHint",
             [](const Json& r) {
                 const DeskData desk = ReadDesk(r);
                 const std::vector<MoveData> hint =
                     GameRules::GetHint(desk, Bool(r, "Draw1"), Bool(r, "Vegas", false), Int(r, "RerollCount", 0));
                 // The game's answer has three forms: moves; an empty list (tap the stock); the no-move
                 // marker. Here the marker is no move at all: an empty list with "stock" false.
                 if (GameRules::IsNoMoveMarker(hint)) return Json{{"moves", Json::array()}, {"stock", false}};
                 return Json{{"moves", Moves(hint)}, {"stock", hint.empty()}};
             }},
            {"AutoCompleteStep",
             [](const Json& r) {
                 const DeskData desk = ReadDesk(r);
                 const AutoCompleteChoice step = GameRules::AutoCompleteStep(desk, Bool(r, "Draw1"), Bool(r, "Vegas", false),
                                                                             Int(r, "RerollCount", 0));
                 Json answer = Json::object();
                 answer["move"] = step.move ? Json(*step.move) : Json(nullptr);
                 answer["stock"] = !step.move && step.stock;
                 return answer;
             }},
        };
        AddProgressionOps(all);
        return all;
    }();
    return handlers;
}

Json ErrorAnswer(std::string message) { return Json{{"error", std::move(message)}}; }

Json Answer(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const Json request = Json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (request.is_discarded()) return ErrorAnswer("malformed line: not valid JSON");
    if (!request.is_object()) return ErrorAnswer("malformed line: not a JSON object");
    const auto op = request.find("op");
    if (op == request.end() || !op->is_string()) return ErrorAnswer("malformed line: no \"op\" text");
    const auto& handlers = AllHandlers();
    const auto handler = handlers.find(op->get_ref<const std::string&>());
    if (handler == handlers.end()) return ErrorAnswer("unknown op: " + op->get<std::string>());
    try {
        return handler->second(request);
    } catch (const RequestError& e) {
        return ErrorAnswer(e.message);
    } catch (const std::exception& e) {
        // A fault of ours; the console must still answer and go on.
        std::cerr << "rules console: op " << op->get<std::string>() << " failed: " << e.what() << '\n';
        return ErrorAnswer(std::string("internal error: ") + e.what());
    }
}

int RunConsole(std::istream& in, std::ostream& out) {
    std::string line;
    while (std::getline(in, line)) {
        out << Answer(line).dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
        out.flush();
    }
    return 0;
}

} // namespace

void RegisterRulesCommands(CLI::App& app, int& exitCode) {
    CLI::App* rules = app.add_subcommand(
        "rules", "JSON-lines rules console: one request object per line on stdin, one answer line on stdout");
    rules->callback([&exitCode] {
        UseBuiltResources();
        std::ios::sync_with_stdio(false);
        exitCode = RunConsole(std::cin, std::cout);
    });
}

} // namespace tool
