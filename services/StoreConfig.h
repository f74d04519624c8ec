#pragma once
// The app's outside identifiers (attribution, store, more-games page), kept as an enciphered text:
// libsodium's XChaCha20-Poly1305 with a key derived by Argon2id from a pass phrase. The text is
// deployment data (the file named in services.json); the pass phrase is a setting of the
// deployment, never in the code. Neither holds a secret: the cipher only keeps the identifiers
// from being edited unseen. Whatever does not decipher or does not check out leaves every field empty.
#include <optional>
#include <string>

struct AdsConfig {
    std::string AF_Android_Id;
    std::string AF_IOS_Id;
    std::string Rating_Android_Id;
    std::string Rating_IOS_Id;
    std::string MoreGameUrl_Android;
    std::string MoreGameUrl_IOS;

    const std::string& AF_ID() const { return AF_Android_Id; }
    const std::string& MoreGameUrl() const { return MoreGameUrl_Android; }
    // The fields of a JSON object; false (and nothing kept) when it is not one, a field is not a
    // short text, or an address is not http(s).
    bool FromJsonText(const std::string& text);
    std::string ToJsonText() const;
};

class StoreConfig {
public:
    static constexpr const char* Prefix = "SC1:";

    AdsConfig _adsConfig;
    bool inited = false;
    std::string adsConfigText;

    // The configuration of the running game (services.json's file and pass phrase), deciphered on first use.
    static StoreConfig& Current();
    static void Reset();
    const AdsConfig& adsConfig();

    // "SC1:" + base64(salt, nonce, cipher text with its tag).
    static std::string Encipher(const std::string& plain, const std::string& passPhrase);
    // nullopt (and `error`) for a wrong pass phrase, a damaged or foreign text.
    static std::optional<std::string> Decipher(const std::string& text, const std::string& passPhrase,
                                               std::string* error = nullptr);
};
