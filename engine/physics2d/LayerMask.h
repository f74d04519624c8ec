#pragma once
// Named physics layers (0..31) and masks of them. "Default" is layer 0 and "UI" layer 5; other
// names get the next free layer from 8 on the first time they are named, the same for the whole
// process, so a template and a query that say "Card" agree.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

class LayerMask {
public:
    static constexpr std::uint32_t Everything = 0xFFFFFFFFu;

    // The layer called `name` (registered if new); -1 for an empty name or when all 32 are taken.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" when none was given.
    static std::string LayerToName(int layer);
    // A mask with the named layers.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr std::uint32_t Of(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
};

} // namespace eng
