/*
 * Keeps tuning values as text in a source and converts them when they are read, falling back to
 * the key's default when the text does not convert. A fetch runs as a chain of four source calls,
 * each started by the completion of the one before, and ends by copying some values into plain
 * fields and answering the waiting callbacks. Those fields change only at that point, while the
 * keyed getters ask the source on each call. Update() must keep running for the source's
 * completions to be delivered.
 */
#include "progression/RemoteConfig.h"

#include "engine/core/BoundedReader.h"
#include "engine/core/FloatChars.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "rules/PlayerStat.h"
#include "services/LocalRemoteConfigSource.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// This interval is in milliseconds (10 seconds), while the cache age below is in seconds (86400,
// one day).
constexpr std::int64_t MinimumFetchIntervalMs = 10000;
constexpr std::int64_t CacheAgeSeconds = 24 * 60 * 60;
// Durations beyond this are surely a typo in the console; they would freeze the table.
constexpr double MaxCardDuration = 5.0;

std::optional<std::int64_t> ParseLong(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (*begin == '+') ++begin;  // from_chars takes no plus sign
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Requiring the parse to stop at the end rejects "12abc" and "1.5"; a number too large for 64
    // bits fails through `ec`.
    if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
    return value;
}

std::optional<double> ParseDouble(const std::string& text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (*begin == '+') ++begin;
    auto [ptr, ec] = eng::RealFromChars(begin, end, value);
    // Text such as "inf" or "nan" can parse as a real number, so finiteness is tested separately;
    // the range checks in ReadFields count on it.
    if (ec != std::errc() || ptr != end || begin == end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::vector<std::int32_t>> ParseIntList(const std::string& text) {
    std::vector<std::int32_t> list;
    std::size_t start = 0;
    // The `<=` gives the text after a last comma its own turn: "0,2" ends after two entries, but
    // "0," yields an empty second entry and fails as a whole, as does an empty text.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        std::string part = text.substr(start, comma - start);
        // Spaces around an entry are a harmless slip of the console; anything else is not.
        const auto first = part.find_first_not_of(' ');
        const auto last = part.find_last_not_of(' ');
        part = first == std::string::npos ? std::string() : part.substr(first, last - first + 1);
        auto v = ParseLong(part);
        if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        list.push_back(static_cast<std::int32_t>(*v));
        start = comma + 1;
    }
    return list;
}

std::optional<std::int32_t> TruncToInt(double value) {
    const double cut = std::trunc(value);
    // The range is tested before the cast because converting a real number that does not fit is
    // undefined. The fraction is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (cut < std::numeric_limits<std::int32_t>::min() || cut > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(cut);
}

} // namespace

const std::vector<std::pair<std::string, std::string>>& RemoteConfig::Defaults() {
    // The deal-picking default is built from the member initialisers of MapPickingConfig, so it
    // follows them. The card durations and the two ratting values are repeated as initialisers in
    // the header and have to be changed in both places.
    static const std::vector<std::pair<std::string, std::string>> defaults{
        {"minimum_app_version", "2.1.0"},
        {"first_install_themes", "0"},
        {"map_picking_config", MapPickingConfig().ToText()},
        {"first_install_cinematic_sequence1", "0,2"},
        {"auto_complete_sound", "1"},
        {"card_flip_duration", "0.125"},
        {"card_move_duration", "0.18"},
        {"first_install_orientation", "0"},
        {"ad_flow_config",
         R"({"startShowBanner":0,"startShowInterstitial_pause_game":0,"interstitialAdConfigs":[{"startShow":0,"interval":2}]})"},
        {"ratting_interval", "5"},
        {"ratting_start", "2"},
        {"interstitial_interval", "119"},
    };
    return defaults;
}

RemoteConfig::RemoteConfig() : RemoteConfig(std::make_unique<LocalRemoteConfigSource>()) {}

RemoteConfig::RemoteConfig(std::unique_ptr<RemoteConfigSource> source) : m_source(std::move(source)) {
    // A null source is replaced here, so m_source can be used without a test everywhere else.
    if (!m_source) m_source = std::make_unique<LocalRemoteConfigSource>();
    // Reads before the first fetch already see the defaults.
    m_source->SetDefaults(Defaults(), nullptr);
}

// The typed null pointer selects the constructor that takes a source, which then creates the local
// one.
RemoteConfig::RemoteConfig(eng::Application& app) : RemoteConfig(std::unique_ptr<RemoteConfigSource>()) {
    m_app = &app;
    // The web layer delivers at order 1000 of the input phase; its completions reach us the same frame.
    m_systemId = app.Systems().Add(eng::FramePhase::Input, "remote config", [this](eng::Application&) { Update(); }, 1001);
}

RemoteConfig::~RemoteConfig() {
    // The registered system captures `this`, so it must be gone before the object is. Without an
    // application nothing was registered.
    if (m_app) m_app->Systems().Remove(m_systemId);
}

void RemoteConfig::FetchDataAsync(std::function<void()> callback) {
    m_callbacks.push_back(std::move(callback));
    // A second request while the chain runs waits for the same end: no caller is left waiting.
    if (m_fetching) return;
    // Both flags change before the first source call, so a request made from inside the chain
    // joins it instead of starting a second one.
    m_fetching = true;
    m_done = false;
    eng::Log::Info("Ovov RemoteConfig: FetchDataAsync : ");
    eng::Log::Info("Ovov RemoteConfig: SetDefaultsAsync : ");
    m_source->SetDefaults(Defaults(), [this](bool) {
        eng::Log::Info("Ovov RemoteConfig: SetConfigSettingsAsync : ");
        m_source->SetConfigSettings(0, MinimumFetchIntervalMs, [this](bool) {
            eng::Log::Info("Ovov RemoteConfig: FetchAsync : ");
            m_source->FetchAsync(CacheAgeSeconds, [this](bool fetched) {
                if (!fetched) eng::Log::Info("RemoteConfig: nothing fetched; the last activated values stay");
                eng::Log::Info("Ovov RemoteConfig: ActivateAsync : ");
                m_source->ActivateAsync([this](bool) {
                    // The fields are filled before any callback runs, so callbacks already see the
                    // new values.
                    ReadFields();
                    m_fetching = false;
                    m_done = true;
                    // The list is moved out and m_fetching is already false, so a callback may
                    // call FetchDataAsync again: that starts a new chain and adds to m_callbacks
                    // without disturbing this loop.
                    auto callbacks = std::move(m_callbacks);
                    m_callbacks.clear();
                    for (auto& cb : callbacks)
                        if (cb) cb();
                });
            });
        });
    });
}

void RemoteConfig::Update() { m_source->Update(); }

void RemoteConfig::ReadFields() {
    auto duration = [this](const std::string& key, float& field) {
        const double value = GetDouble(key);
        // GetDouble has already replaced text that is not a number; this catches numbers outside 0
        // to 5, both ends allowed. A flip duration of "7" falls back to the default 0.125, and if
        // the source holds no default the field keeps its value.
        if (value < 0.0 || value > MaxCardDuration) {
            const double fallback = ParseDouble(m_source->GetDefault(key).value_or("")).value_or(field);
            eng::Log::Warning("RemoteConfig: \"{}\" = {} is not a usable duration; using {}", key, value, fallback);
            field = static_cast<float>(fallback);
            return;
        }
        field = static_cast<float>(value);
    };
    duration("card_flip_duration", CardFlipDuration);
    duration("card_move_duration", CardMoveDuration);

    auto cutInt = [this](const std::string& key, std::int32_t& field) {
        // Reading through GetDouble accepts a fraction, which GetInt would refuse: "5.7" becomes
        // 5. A value such as "3000000000" does not fit and takes the default.
        if (auto v = TruncToInt(GetDouble(key))) {
            field = *v;
            return;
        }
        eng::Log::Warning("RemoteConfig: \"{}\" does not fit a whole number; using the default", key);
        if (auto d = ParseDouble(m_source->GetDefault(key).value_or(""))) {
            if (auto v = TruncToInt(*d)) field = *v;
        }
    };
    cutInt("ratting_interval", ratting_interval);
    cutInt("ratting_start", ratting_start);

    // Over the current values: a bad key (or a document that is not JSON) keeps what it had.
    std::string dropped;
    if (!mapPickingConfig.OverlayText(GetString("map_picking_config"), &dropped))
        eng::Log::Warning("RemoteConfig: \"map_picking_config\": {}; those values keep their defaults", dropped);
}

std::pair<std::string, std::string> RemoteConfig::ValueAndDefault(const std::string& key) const {
    std::string fallback;
    // The source's own default wins over the built-in table. A key known to neither gives two
    // empty strings, which the typed getters turn into 0, an empty list or a null document.
    if (auto d = m_source->GetDefault(key)) fallback = *d;
    else if (auto it = std::find_if(Defaults().begin(), Defaults().end(), [&](const auto& p) { return p.first == key; });
             it != Defaults().end())
        fallback = it->second;
    std::string value = fallback;
    // A value that is present but empty still replaces the default here: GetString returns it
    // empty, while GetLong and GetDouble fail to convert it and fall back.
    if (auto v = m_source->GetValue(key)) value = *v;
    return {value, fallback};
}

std::string RemoteConfig::GetString(const std::string& key) const { return ValueAndDefault(key).first; }

std::int64_t RemoteConfig::GetLong(const std::string& key) const {
    const auto [text, fallback] = ValueAndDefault(key);
    if (auto v = ParseLong(text)) return *v;
    eng::Log::Warning("RemoteConfig: \"{}\" = \"{}\" is not a whole number; using the default \"{}\"", key, text,
                      fallback);
    return ParseLong(fallback).value_or(0);
}

std::int32_t RemoteConfig::GetInt(const std::string& key) const {
    const std::int64_t v = GetLong(key);
    // GetLong has dealt with text that is not a number, so only the size is left to check:
    // "3000000000" is a valid long but too large here. The default gets the same check and ends at
    // 0 if it fails too.
    if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(v);
    const auto fallback = ValueAndDefault(key).second;
    eng::Log::Warning("RemoteConfig: \"{}\" = {} is out of range; using the default \"{}\"", key, v, fallback);
    const std::int64_t d = ParseLong(fallback).value_or(0);
    return d >= std::numeric_limits<std::int32_t>::min() && d <= std::numeric_limits<std::int32_t>::max()
               ? static_cast<std::int32_t>(d)
               : 0;
}

double RemoteConfig::GetDouble(const std::string& key) const {
    const auto [text, fallback] = ValueAndDefault(key);
    if (auto v = ParseDouble(text)) return *v;
    eng::Log::Warning("RemoteConfig: \"{}\" = \"{}\" is not a number; using the default \"{}\"", key, text, fallback);
    return ParseDouble(fallback).value_or(0.0);
}

std::vector<std::int32_t> RemoteConfig::GetIntList(const std::string& key) const {
    const auto [text, fallback] = ValueAndDefault(key);
    if (auto v = ParseIntList(text)) return *v;
    eng::Log::Warning("RemoteConfig: \"{}\" = \"{}\" is not a list of whole numbers; using the default \"{}\"", key,
                      text, fallback);
    return ParseIntList(fallback).value_or(std::vector<std::int32_t>{});
}

nlohmann::ordered_json RemoteConfig::GetJson(const std::string& key) const {
    const auto [text, fallback] = ValueAndDefault(key);
    std::string why;
    auto j = eng::BoundedReader::ParseOrDiscard(text, eng::ReadLimits::DataFile(), &why);
    if (!j.is_discarded()) return j;
    eng::Log::Warning("RemoteConfig: \"{}\" is not usable JSON ({}); using the default", key, why);
    j = eng::BoundedReader::ParseOrDiscard(fallback);
    return j.is_discarded() ? nlohmann::ordered_json() : j;
}

void RemoteConfig::ApplyFirstInstall(PlayerStat& stat) const {
    // Theme and orientation are read from the source at this moment, but the win-rate target comes
    // from the mapPickingConfig field, which holds its initial P of 60 until a fetch has finished.
    // Call this after the fetch if fetched parameters are to count.
    const std::int32_t theme = GetInt("first_install_themes");
    if (theme >= 0) {
        stat.setting.ThemesPick = theme;
    } else {
        eng::Log::Warning("RemoteConfig: \"first_install_themes\" = {} is not a theme; keeping theme {}", theme,
                          stat.setting.ThemesPick);
    }
    switch (GetInt("first_install_orientation")) {
    case 0: stat.setting.OrientationPick = Setting::OrientationPortrait; break;
    case 1: stat.setting.OrientationPick = Setting::OrientationLandscape; break;
    // A number other than 0 or 1 selects the automatic orientation without a warning.
    default: stat.setting.OrientationPick = Setting::OrientationAuto; break;
    }
    const std::int32_t target = std::clamp(mapPickingConfig.P, 0, 99);
    stat.Draw1RandomWinRate = target;
    stat.Draw3RandomWinRate = target;
}

int RemoteConfig::CompareVersions(const std::string& a, const std::string& b) {
    auto split = [](const std::string& v) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (true) {
            const std::size_t dot = v.find('.', start);
            parts.push_back(v.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        return parts;
    };
    auto lower = [](std::string s) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative char
        // values.
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    auto isNumber = [](const std::string& s) {
        // Eighteen digits always fit a long long, so std::stoll below cannot throw; longer runs of
        // digits are compared as text.
        return !s.empty() && s.size() <= 18 && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
    };
    const auto pa = split(a);
    const auto pb = split(b);
    const std::size_t n = std::max(pa.size(), pb.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Padding with "0" makes "2.1" equal to "2.1.0".
        const std::string x = i < pa.size() ? pa[i] : "0";
        const std::string y = i < pb.size() ? pb[i] : "0";
        // Both parts must be numbers for a numeric comparison, which puts 10 above 9. If either is
        // not, both are compared as text, so "1b" ranks above "1".
        if (isNumber(x) && isNumber(y)) {
            const long long nx = std::stoll(x);
            const long long ny = std::stoll(y);
            if (nx != ny) return nx < ny ? -1 : 1;
            continue;
        }
        const int c = lower(x).compare(lower(y));
        if (c != 0) return c < 0 ? -1 : 1;
    }
    return 0;
}

bool RemoteConfig::IsUpdateRequired(const std::string& appVersion) const {
    // An equal version passes. Against the default minimum "2.1.0", "2.0.9" is too old because its
    // second part, 0, is below 1.
    const bool required = CompareVersions(appVersion, minimum_app_version()) < 0;
    if (required) eng::Log::Error("force update");
    return required;
}

void RemoteConfig::exportMapPickingConfig() const {
    eng::Log::Info("RemoteConfig: map_picking_config = {}", mapPickingConfig.ToText());
}
