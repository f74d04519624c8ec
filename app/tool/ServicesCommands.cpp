// solitaire-tool events FILE...: a summary of the game's analytics log (events per name, sessions,
// events per day); solitaire-tool store-config seal|open: the enciphered store configuration.
#include "app/tool/ToolCommands.h"

#include "services/EventsSummary.h"
#include "services/StoreConfig.h"

#include "engine/core/FileIO.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

namespace tool {

namespace {

// Two subcommands read files and report through standard output, standard error and the exit code.
// The events command feeds its log files into one summary and prints it at the end. The
// store-config command needs a pass phrase from the environment, where an unset variable and an
// empty one count alike, and then either validates and enciphers a JSON configuration or deciphers
// one and prints it. A failure prints a message, sets a nonzero code and leaves the callback
// early.
std::string PassPhrase() {
    const char* value = std::getenv("SOLITAIRE_STORE_CONFIG_PASS_PHRASE");
    return value ? value : "";
}

} // namespace

void RegisterServicesCommands(CLI::App& app, int& exitCode) {
    auto* events = app.add_subcommand("events", "Summarises analytics logs (JSON lines): events per name, sessions, days");
    // Shared ownership lets the option targets outlive this function, since parsing and the
    // callback come later. exitCode is held by reference and must outlive parsing as well.
    auto files = std::make_shared<std::vector<std::string>>();
    auto json = std::make_shared<bool>(false);
    events->add_option("FILE", *files, "analytics log files (analytics.jsonl and its rotated copies)")->required();
    events->add_flag("--json", *json, "print the summary as one JSON object");
    events->callback([files, json, &exitCode] {
        EventsSummary summary;
        // One summary takes in the files in the order given. An unreadable file ends the command
        // before anything is printed: with a good first file and a missing second, the output is
        // empty and the code is 1.
        for (const std::string& file : *files) {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                std::cerr << "events: cannot read " << file << "\n";
                exitCode = 1;
                return;
            }
            summary.Read(in);
        }
        // The JSON form needs its newline added here, while the text form is printed as ToText
        // returns it.
        std::cout << (*json ? summary.ToJson().dump() + "\n" : summary.ToText());
        exitCode = 0;
    });

    auto* store = app.add_subcommand("store-config",
                                     "Enciphers (seal IN OUT) or checks (open IN) the store configuration; the pass "
                                     "phrase comes from SOLITAIRE_STORE_CONFIG_PASS_PHRASE");
    auto action = std::make_shared<std::string>();
    auto in = std::make_shared<std::string>();
    auto out = std::make_shared<std::string>();
    // Since other words are refused during parsing, the callback can treat whatever is not "seal"
    // as "open".
    store->add_option("ACTION", *action, "seal or open")->required()->check(CLI::IsMember({"seal", "open"}));
    store->add_option("IN", *in, "input file")->required();
    // Not marked required because open has no use for it; seal tests for an empty path itself.
    store->add_option("OUT", *out, "output file (seal)");
    store->callback([action, in, out, &exitCode] {
        const std::string pass = PassPhrase();
        // Tested before the input is read, and reported as 2 to tell a missing setting from the
        // file and content failures, which give 1.
        if (pass.empty()) {
            std::cerr << "store-config: set SOLITAIRE_STORE_CONFIG_PASS_PHRASE\n";
            exitCode = 2;
            return;
        }
        auto text = eng::FileIO::ReadText(*in);
        if (!text) {
            std::cerr << "store-config: cannot read " << *in << "\n";
            exitCode = 1;
            return;
        }
        if (*action == "seal") {
            AdsConfig config;
            // Parsing first keeps text that is not a configuration from being enciphered. What
            // gets sealed is the parsed configuration written out again, not the input's own
            // bytes.
            if (!config.FromJsonText(*text)) {
                std::cerr << "store-config: " << *in << " is not a store configuration (JSON object of texts)\n";
                exitCode = 1;
                return;
            }
            // An empty output path stops the test before enciphering or writing, and shares its
            // message with a failed write.
            if (out->empty() || !eng::FileIO::WriteAtomic(*out, StoreConfig::Encipher(config.ToJsonText(), pass) + "\n")) {
                std::cerr << "store-config: cannot write the output file\n";
                exitCode = 1;
                return;
            }
            exitCode = 0;
            return;
        }
        std::string error;
        auto plain = StoreConfig::Decipher(*text, pass, &error);
        AdsConfig config;
        // The null test must come first, as the parse dereferences plain. The message follows the
        // same split: Decipher's own error when there is no text, a fixed one when the text does
        // not parse.
        if (!plain || !config.FromJsonText(*plain)) {
            std::cerr << "store-config: " << (plain ? "not a valid store configuration" : error) << "\n";
            exitCode = 1;
            return;
        }
        std::cout << config.ToJsonText() << "\n";
        exitCode = 0;
    });
}

} // namespace tool
