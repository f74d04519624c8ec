/*
 * Opens TrueType fonts on demand and keeps the open fonts and the strings drawn with them in one
 * shared state behind a mutex. Get looks in the font cache first, then has Locate go through the
 * folders SearchPaths lists, and remembers a family that failed so the log names it once. Render
 * likewise looks in the string cache before it draws a new texture. Folders have to be added
 * before a family is first asked for: a failed family is not searched again until ClearCache.
 */
#include "engine/render/Font.h"

#include "engine/core/Folders.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

namespace eng {
namespace fs = std::filesystem;
namespace {

struct CachedText {
    std::shared_ptr<Texture> texture;
    std::uint64_t lastUse = 0;
};

struct FontState {
    // Recursive because Get holds it while Locate calls SearchPaths, which locks it again; a plain
    // mutex would deadlock there.
    std::recursive_mutex mutex;
    std::vector<fs::path> extraPaths;
    std::map<std::pair<std::string, int>, std::shared_ptr<Font>> fonts;
    // By family alone, not size: a family that failed at one size is refused at other sizes too,
    // unless that size is already cached.
    std::set<std::string> reportedMissing;
    std::map<std::string, CachedText> texts;
    // Grows by one on each cache hit and each new string, so the entry with the smallest lastUse
    // is the one unused for longest.
    std::uint64_t useCounter = 0;
};

FontState& State() {
    static FontState state;
    return state;
}

constexpr std::size_t kMaxCachedTexts = 512;

bool EnsureTtf() {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() != 0) {
        Log::Error("Cannot start the font library: {}", TTF_GetError());
        return false;
    }
    return true;
}

} // namespace

Font::~Font() {
    // A caller's shared_ptr can keep a Font alive after the font library has quit, and closing it
    // then would be invalid.
    if (m_font && TTF_WasInit() > 0) TTF_CloseFont(static_cast<TTF_Font*>(m_font));
}

void Font::AddSearchPath(fs::path folder) {
    std::lock_guard lock(State().mutex);
    State().extraPaths.push_back(std::move(folder));
}

std::vector<fs::path> Font::SearchPaths() {
    std::lock_guard lock(State().mutex);
    std::vector<fs::path> paths = State().extraPaths;
    paths.push_back(Folders::Resources() / "fonts");
    if (const char* env = std::getenv("SOLITAIRE_FONT_PATH"); env && *env) {
        std::stringstream list(env);
        std::string item;
        // Empty items are skipped, so "/a::/b" adds only /a and /b.
        while (std::getline(list, item, ':'))
            if (!item.empty()) paths.emplace_back(item);
    }
    // The folder where Debian's fonts-dejavu-core puts the fonts.
    paths.emplace_back("/usr/share/fonts/truetype/dejavu");
    return paths;
}

fs::path Font::Locate(std::string_view family) {
    // Folder order wins over extension: an .otf in the first folder is taken before a .ttf in the
    // second. The error_code overload makes a folder that cannot be read count as a miss instead
    // of throwing.
    for (const fs::path& folder : SearchPaths()) {
        for (const char* ext : {".ttf", ".otf"}) {
            fs::path candidate = folder / (std::string(family) + ext);
            std::error_code ec;
            if (fs::is_regular_file(candidate, ec)) return candidate;
        }
    }
    return {};
}

std::shared_ptr<Font> Font::Get(std::string_view family, int pixelSize) {
    // Sizes of zero and below share the cache entry of size 1.
    if (pixelSize <= 0) pixelSize = 1;
    FontState& state = State();
    std::lock_guard lock(state.mutex);
    const auto key = std::make_pair(std::string(family), pixelSize);
    if (auto it = state.fonts.find(key); it != state.fonts.end()) return it->second;
    if (state.reportedMissing.count(key.first)) return nullptr;
    if (!EnsureTtf()) return nullptr;
    const fs::path file = Locate(family);
    if (file.empty()) {
        state.reportedMissing.insert(key.first);
        Log::Error("Font '{}' not found in the font search path", family);
        return nullptr;
    }
    TTF_Font* ttf = TTF_OpenFont(file.c_str(), pixelSize);
    if (!ttf) {
        state.reportedMissing.insert(key.first);
        Log::Error("Cannot open font '{}': {}", file.string(), TTF_GetError());
        return nullptr;
    }
    // The constructor is private, so std::make_shared cannot reach it. As Get builds a Font only
    // after a successful open, m_font is set in every Font it hands out.
    std::shared_ptr<Font> font(new Font());
    font->m_font = ttf;
    font->m_family = key.first;
    font->m_size = pixelSize;
    state.fonts[key] = font;
    return font;
}

void Font::ClearCache() {
    FontState& state = State();
    std::lock_guard lock(state.mutex);
    state.texts.clear();
    state.fonts.clear();
    state.reportedMissing.clear();
}

int Font::LineHeight() const { return TTF_FontLineSkip(static_cast<TTF_Font*>(m_font)); }
int Font::Ascent() const { return TTF_FontAscent(static_cast<TTF_Font*>(m_font)); }

Vector2 Font::Measure(std::string_view utf8) const {
    std::lock_guard lock(State().mutex);
    int w = 0, h = 0;
    // SDL_ttf wants a terminated string, which a string_view does not promise.
    const std::string text(utf8);
    if (TTF_SizeUTF8(static_cast<TTF_Font*>(m_font), text.c_str(), &w, &h) != 0) return {};
    return {float(w), float(h)};
}

bool Font::HasGlyph(char32_t codePoint) const {
    return TTF_GlyphIsProvided32(static_cast<TTF_Font*>(m_font), static_cast<Uint32>(codePoint)) != 0;
}

std::shared_ptr<Texture> Font::Render(std::string_view utf8, int wrapWidth, TextAlign align, bool bold) const {
    if (utf8.empty()) return nullptr;
    FontState& state = State();
    std::lock_guard lock(state.mutex);
    // Everything that changes the pixels is in the key, as in "DejaVuSans|24|0|0|0|Score". The
    // text comes last, so a '|' inside it cannot be taken for a field.
    std::string key = fmt::format("{}|{}|{}|{}|{}|", m_family, m_size, wrapWidth, static_cast<int>(align), bold ? 1 : 0);
    key.append(utf8);
    if (auto it = state.texts.find(key); it != state.texts.end()) {
        it->second.lastUse = ++state.useCounter;
        return it->second.texture;
    }
    auto* ttf = static_cast<TTF_Font*>(m_font);
    TTF_SetFontStyle(ttf, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontWrappedAlign(ttf, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                 : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                             : TTF_WRAPPED_ALIGN_LEFT);
    const std::string text(utf8);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(ttf, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                          static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0));
    // The TTF_Font is shared by all users of this family and size. Without the reset, Measure
    // would return bold widths after a bold Render.
    TTF_SetFontStyle(ttf, TTF_STYLE_NORMAL);
    if (!surface) {
        Log::Warning("Cannot render text '{}': {}", text.substr(0, 40), TTF_GetError());
        return nullptr;
    }
    auto texture = Texture::Adopt(surface, "text");
    // A full cache loses its least recently used string, found by a linear scan over 512 entries.
    // Erasing drops only the cache's share; a caller still holding that texture keeps it.
    if (state.texts.size() >= kMaxCachedTexts) {
        auto oldest = state.texts.begin();
        for (auto it = state.texts.begin(); it != state.texts.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        state.texts.erase(oldest);
    }
    state.texts[key] = {texture, ++state.useCounter};
    return texture;
}

} // namespace eng
