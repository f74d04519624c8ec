/*
 * Finds decoded textures again by a key made from their encoded bytes. m_entries reaches a texture
 * through a weak reference, while m_kept owns the recently used ones, newest at the front. Get
 * looks the key up, decodes on a miss and hands the result to Keep, which adds it or moves it
 * forward; Trim then evicts from the back. Keep, Trim and Prune take no lock themselves, so their
 * caller must hold m_mutex.
 */
#include "engine/render/TextureCache.h"

#include "engine/render/Texture.h"

namespace eng {

namespace {
std::size_t BytesOf(const Texture& t) { return std::size_t(t.Width()) * std::size_t(t.Height()) * 4u; }
} // namespace

TextureCache& TextureCache::Instance() {
    static TextureCache cache;
    return cache;
}

std::shared_ptr<Texture> TextureCache::Get(std::string_view bytes, const std::function<std::shared_ptr<Texture>()>& decode) {
    const Key key{bytes.size(), std::hash<std::string_view>{}(bytes)};
    {
        std::lock_guard lock(m_mutex);
        if (auto it = m_entries.find(key); it != m_entries.end()) {
            if (auto texture = it->second.texture.lock()) {
                ++m_hits;
                Keep(key, texture);
                return texture;
            }
        }
    }
    // Decoded outside the lock: a large picture takes milliseconds.
    auto texture = decode();
    if (!texture) return nullptr;
    std::lock_guard lock(m_mutex);
    ++m_decodes;
    Keep(key, texture);
    return texture;
}

void TextureCache::Keep(const Key& key, const std::shared_ptr<Texture>& texture) {
    // A `kept` equal to m_kept.end() means "not in the list". A list's end iterator survives
    // inserts, splices and erases, so the mark stays comparable.
    Entry& entry = m_entries.try_emplace(key, Entry{{}, m_kept.end()}).first->second;
    entry.texture = texture;
    if (entry.kept != m_kept.end()) {
        m_kept.splice(m_kept.begin(), m_kept, entry.kept); // now the most recent
        return;
    }
    m_kept.emplace_front(key, texture);
    entry.kept = m_kept.begin();
    m_keptBytes += BytesOf(*texture);
    Trim();
}

void TextureCache::Trim() {
    // The oldest go first; the one just used stays even when it alone is over the budget.
    while (m_keptBytes > m_budget && m_kept.size() > 1) {
        auto& [key, texture] = m_kept.back();
        m_keptBytes -= BytesOf(*texture);
        if (auto it = m_entries.find(key); it != m_entries.end()) it->second.kept = m_kept.end();
        m_kept.pop_back();
    }
    // Entries outlive eviction so that textures still in use can be found. With 10 kept, Prune
    // runs only above 84 entries, which spares a small map the full scan.
    if (m_entries.size() > 2 * m_kept.size() + 64) Prune();
}

void TextureCache::Prune() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.kept == m_kept.end() && it->second.texture.expired()) it = m_entries.erase(it);
        else ++it;
    }
}

void TextureCache::SetBudget(std::size_t bytes) {
    std::lock_guard lock(m_mutex);
    m_budget = bytes;
    Trim();
}

std::size_t TextureCache::KeptBytes() const {
    std::lock_guard lock(m_mutex);
    return m_keptBytes;
}

void TextureCache::Clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
    m_kept.clear();
    m_keptBytes = 0;
}

} // namespace eng
