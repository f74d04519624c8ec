/*
 * Keeps one process-wide table of 32 layer names and turns names into numbers or mask bits.
 * Looking up an unknown name claims a free layer, so even building a mask can change the table.
 * The mutex covers search and claim together.
 */
#include "engine/physics2d/LayerMask.h"

#include "engine/core/Log.h"

#include <array>
#include <mutex>

namespace eng {
namespace {

struct LayerTable {
    std::array<std::string, 32> names{};
    LayerTable() {
        names[0] = "Default";
        names[5] = "UI";
    }
};

std::mutex g_mutex;
LayerTable& Table() {
    static LayerTable table;
    return table;
}

} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    std::lock_guard lock(g_mutex);
    auto& names = Table().names;
    for (int i = 0; i < 32; ++i) {
        if (names[static_cast<std::size_t>(i)] == name) return i;
    }
    // Layers 1 to 4, 6 and 7 are never handed out.
    for (int i = 8; i < 32; ++i) {
        if (names[static_cast<std::size_t>(i)].empty()) {
            names[static_cast<std::size_t>(i)] = std::string(name);
            return i;
        }
    }
    Log::Error("Physics: no free layer for \"{}\"", name);
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    std::lock_guard lock(g_mutex);
    return Table().names[static_cast<std::size_t>(layer)];
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    // "Default" and "UI" give 1 | 32 = 33; a name without a layer adds no bit.
    for (std::string_view name : names) mask |= Of(NameToLayer(name));
    return mask;
}

} // namespace eng
