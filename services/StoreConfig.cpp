/*
 * Turns an enciphered text into the app's outside identifiers and back. adsConfig() runs the
 * reading path once per StoreConfig: it takes the text from adsConfigText or else from the
 * configured file, Decipher authenticates and opens it, and AdsConfig::FromJsonText accepts the
 * record whole or not at all. Encipher makes the text that Decipher reads, so the two must agree
 * on prefix, byte layout, additional data and key settings. A text that does not decipher or parse
 * is logged and leaves the identifiers as they were.
 */
#include "services/StoreConfig.h"

#include "services/ServicesSettings.h"

#include "engine/core/BoundedReader.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>
#include <sodium.h>

#include <memory>
#include <vector>

namespace {

// Authenticated together with the cipher text but not stored in it. Changing it makes texts
// enciphered before the change fail to open.
constexpr char kAdditionalData[] = "solitaire-store-config-v1";
constexpr std::size_t kMaxText = 16 * 1024;

bool Ready() {
    // sodium_init returns 0 on success, 1 when already started and -1 on failure. The static keeps
    // the first result, so a failed start is not tried again.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

// The salt makes one pass phrase give a different key for each text. The two limits are not stored
// in the text, so changing them locks out existing texts. Argon2id can also fail for want of
// memory, which returns false.
bool DeriveKey(const std::string& passPhrase, const unsigned char* salt, unsigned char* key) {
    return crypto_pwhash(key, crypto_aead_xchacha20poly1305_ietf_KEYBYTES, passPhrase.data(), passPhrase.size(), salt,
                         crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                         crypto_pwhash_ALG_ARGON2ID13) == 0;
}

// Reset() empties this holder and the next Current() refills it, so a reference from Current()
// must not be kept across a Reset().
std::unique_ptr<StoreConfig>& Instance() {
    static std::unique_ptr<StoreConfig> config;
    return config;
}

} // namespace

bool AdsConfig::FromJsonText(const std::string& text) {
    const auto j = nlohmann::json(eng::BoundedReader::ParseOrDiscard(text));
    if (j.is_discarded() || !j.is_object()) return false;
    // Fields are gathered here and moved into place after the last check, so a rejected record
    // leaves the earlier values untouched.
    AdsConfig read;
    const std::pair<const char*, std::string*> fields[] = {
        {"AF_Android_Id", &read.AF_Android_Id},       {"AF_IOS_Id", &read.AF_IOS_Id},
        {"Rating_Android_Id", &read.Rating_Android_Id}, {"Rating_IOS_Id", &read.Rating_IOS_Id},
        {"MoreGameUrl_Android", &read.MoreGameUrl_Android}, {"MoreGameUrl_IOS", &read.MoreGameUrl_IOS}};
    for (const auto& [key, out] : fields) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        // A missing key was skipped above and stays empty, but a null, a number or a text over 512
        // bytes rejects the whole record.
        if (!it->is_string() || it->get<std::string>().size() > 512) return false;
        *out = it->get<std::string>();
    }
    for (const std::string* url : {&read.MoreGameUrl_Android, &read.MoreGameUrl_IOS})
        if (!url->empty() && !ServicesSettings::IsWebAddress(*url)) return false;
    *this = std::move(read);
    return true;
}

std::string AdsConfig::ToJsonText() const {
    nlohmann::ordered_json j;
    j["AF_Android_Id"] = AF_Android_Id;
    j["AF_IOS_Id"] = AF_IOS_Id;
    j["Rating_Android_Id"] = Rating_Android_Id;
    j["Rating_IOS_Id"] = Rating_IOS_Id;
    j["MoreGameUrl_Android"] = MoreGameUrl_Android;
    j["MoreGameUrl_IOS"] = MoreGameUrl_IOS;
    return j.dump();
}

std::string StoreConfig::Encipher(const std::string& plain, const std::string& passPhrase) {
    if (!Ready()) return {};
    // Layout is salt, nonce, cipher text, tag. Ten plain bytes need 16 + 24 + 10 + 16 = 66 bytes.
    std::vector<unsigned char> blob(crypto_pwhash_SALTBYTES + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES +
                                    plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES);
    unsigned char* salt = blob.data();
    unsigned char* nonce = salt + crypto_pwhash_SALTBYTES;
    unsigned char* cipher = nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    randombytes_buf(salt, crypto_pwhash_SALTBYTES);
    randombytes_buf(nonce, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
    unsigned char key[crypto_aead_xchacha20poly1305_ietf_KEYBYTES];
    // Failure is an empty string; a successful result is never empty because it starts with the
    // prefix.
    if (!DeriveKey(passPhrase, salt, key)) return {};
    unsigned long long cipherLength = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(cipher, &cipherLength, reinterpret_cast<const unsigned char*>(plain.data()),
                                               plain.size(), reinterpret_cast<const unsigned char*>(kAdditionalData),
                                               sizeof kAdditionalData - 1, nullptr, nonce, key);
    sodium_memzero(key, sizeof key);
    // The encoded length counts the closing NUL: 66 bytes give 88 characters plus one. The resize
    // below cuts the NUL off again.
    std::string out(sodium_base64_ENCODED_LEN(blob.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), blob.data(), blob.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(std::char_traits<char>::length(out.c_str()));
    return Prefix + out;
}

std::optional<std::string> StoreConfig::Decipher(const std::string& rawText, const std::string& passPhrase,
                                                 std::string* error) {
    auto fail = [error](const char* why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!Ready()) return fail("the cipher library did not start");
    std::string text = rawText;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    if (text.size() > kMaxText || text.rfind(Prefix, 0) != 0) return fail("not an enciphered store configuration");
    const std::string body = text.substr(std::char_traits<char>::length(Prefix));
    if (body.empty()) return fail("damaged text");
    std::vector<unsigned char> blob(body.size());
    std::size_t length = 0;
    // With no end pointer passed, libsodium rejects characters left over after the base64, so
    // trailing rubbish counts as damage.
    if (sodium_base642bin(blob.data(), blob.size(), body.data(), body.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return fail("damaged text");
    const std::size_t head = crypto_pwhash_SALTBYTES + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    // An empty plain text still takes 56 bytes. Without this check the subtractions below could
    // wrap round to huge sizes.
    if (length < head + crypto_aead_xchacha20poly1305_ietf_ABYTES) return fail("damaged text");
    const unsigned char* salt = blob.data();
    const unsigned char* nonce = salt + crypto_pwhash_SALTBYTES;
    const unsigned char* cipher = nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    const std::size_t cipherLength = length - head;
    unsigned char key[crypto_aead_xchacha20poly1305_ietf_KEYBYTES];
    if (!DeriveKey(passPhrase, salt, key)) return fail("the key could not be derived");
    std::string plain(cipherLength - crypto_aead_xchacha20poly1305_ietf_ABYTES, '\0');
    unsigned long long plainLength = 0;
    const int rc = crypto_aead_xchacha20poly1305_ietf_decrypt(
        reinterpret_cast<unsigned char*>(plain.data()), &plainLength, nullptr, cipher, cipherLength,
        reinterpret_cast<const unsigned char*>(kAdditionalData), sizeof kAdditionalData - 1, nonce, key);
    sodium_memzero(key, sizeof key);
    if (rc != 0) return fail("wrong pass phrase or altered text");
    plain.resize(plainLength);
    return plain;
}

StoreConfig& StoreConfig::Current() {
    auto& config = Instance();
    if (!config) config = std::make_unique<StoreConfig>();
    return *config;
}

void StoreConfig::Reset() { Instance().reset(); }

const AdsConfig& StoreConfig::adsConfig() {
    if (inited) return _adsConfig;
    // Set before the work, so a failure is neither retried nor logged again. An adsConfigText
    // assigned after the first call has no effect until Reset() makes a new object.
    inited = true;
    const ServicesSettings& settings = ServicesSettings::Current();
    if (adsConfigText.empty() && !settings.storeConfigFile.empty()) {
        const auto path = ServicesSettings::DataFile(settings.storeConfigFile);
        if (auto text = path.empty() ? std::nullopt : eng::FileIO::ReadText(path)) adsConfigText = *text;
        else eng::Log::Warning("StoreConfig: cannot read \"{}\"; no store identifiers", settings.storeConfigFile);
    }
    if (adsConfigText.empty()) return _adsConfig;
    if (settings.storeConfigPassPhrase.empty()) {
        eng::Log::Warning("StoreConfig: no pass phrase is set (store_config.pass_phrase); no store identifiers");
        return _adsConfig;
    }
    std::string error;
    auto plain = Decipher(adsConfigText, settings.storeConfigPassPhrase, &error);
    if (!plain) {
        eng::Log::Warning("StoreConfig: the store configuration cannot be deciphered ({}); no store identifiers", error);
        return _adsConfig;
    }
    if (!_adsConfig.FromJsonText(*plain))
        eng::Log::Warning("StoreConfig: the deciphered store configuration is not a valid record; no store identifiers");
    return _adsConfig;
}
