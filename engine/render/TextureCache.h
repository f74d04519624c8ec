#pragma once
// Decoded pictures shared by their encoded bytes: the same file or bundle entry read again gives
// the texture already decoded instead of a second decode (a second dialog, a second run of the
// game in one process, a theme shown again). Keyed by the bytes themselves (length and a 64-bit
// hash), so a file or a bundle that changes is simply a new picture and needs no invalidation.
// Every texture still alive is found through a weak reference; beyond that the most recently
// used ones are kept, up to a budget of decoded bytes, so a picture dropped and asked for again
// soon is not decoded twice. Cached textures are shared: nobody draws into a loaded picture
// (composed images are made with Texture::FromPixels or Solid, which are never cached).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

class Texture;

class TextureCache {
public:
    static constexpr std::size_t kDefaultBudgetBytes = 64u * 1024u * 1024u; // a theme's card atlas and backgrounds

    // The process's cache (decoding needs no renderer, so neither does the cache).
    static TextureCache& Instance();

    // The texture decoded from `bytes`, decoding it with `decode` only when it is not known yet.
    // A failed decode (nullptr) is not remembered.
    std::shared_ptr<Texture> Get(std::string_view bytes, const std::function<std::shared_ptr<Texture>()>& decode);

    // Decoded pictures kept beyond those in use, in bytes of pixels (4 per pixel).
    void SetBudget(std::size_t bytes);
    std::size_t KeptBytes() const;
    // Drops everything (textures in use stay valid, they are only forgotten).
    void Clear();

    // Counters for tests and the cold-start figure.
    std::uint64_t Decodes() const { return m_decodes; }
    std::uint64_t Hits() const { return m_hits; }

private:
    struct Key {
        std::size_t size;
        std::uint64_t hash;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return std::size_t(k.hash ^ (k.size * 0x9E3779B97F4A7C15ull)); }
    };
    struct Entry {
        std::weak_ptr<Texture> texture;
        std::list<std::pair<Key, std::shared_ptr<Texture>>>::iterator kept; // or m_kept.end()
    };
    void Keep(const Key& key, const std::shared_ptr<Texture>& texture);
    void Trim();
    void Prune();

    mutable std::mutex m_mutex;
    std::unordered_map<Key, Entry, KeyHash> m_entries;
    std::list<std::pair<Key, std::shared_ptr<Texture>>> m_kept; // most recent first
    std::size_t m_keptBytes = 0;
    std::size_t m_budget = kDefaultBudgetBytes;
    std::uint64_t m_decodes = 0;
    std::uint64_t m_hits = 0;
};

} // namespace eng
