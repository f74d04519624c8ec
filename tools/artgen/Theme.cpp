#include "tools/artgen/Theme.h"

namespace artgen {

const std::vector<Theme>& Themes() {
    static const std::vector<Theme> themes = {
        {
            "Classic",
            Rgb::Hex(0xFCFCF8), Rgb::Hex(0x9AA39F), Rgb::Hex(0x1B1F2A), Rgb::Hex(0xD3263A), Rgb::Hex(0xE3A52B),
            Rgb::Hex(0x1F4FA3), Rgb::Hex(0x5C86D6), Rgb::Hex(0xF2F5FA), BackPattern::Lattice,
            Rgb::Hex(0x1C8A5A), Rgb::Hex(0x0A4A30), TablePattern::Weave,
            Rgb::Hex(0xF5B82E), Rgb::Hex(0xFFFFFF),
        },
        {
            "Midnight",
            Rgb::Hex(0xFBFAF6), Rgb::Hex(0x8C93A6), Rgb::Hex(0x1C2233), Rgb::Hex(0xD8323F), Rgb::Hex(0xE7B43C),
            Rgb::Hex(0xB3263A), Rgb::Hex(0xE2646F), Rgb::Hex(0xFBEFD9), BackPattern::Rings,
            Rgb::Hex(0x23407A), Rgb::Hex(0x0B1631), TablePattern::Dots,
            Rgb::Hex(0x3FC1C9), Rgb::Hex(0xF7F9FC),
        },
        {
            "Sunset",
            Rgb::Hex(0xFFFBF4), Rgb::Hex(0xA39A8E), Rgb::Hex(0x231B2E), Rgb::Hex(0xD02C4B), Rgb::Hex(0xDE9B2A),
            Rgb::Hex(0x1D7F7A), Rgb::Hex(0x4FBFB3), Rgb::Hex(0xFFF3DC), BackPattern::Chevrons,
            Rgb::Hex(0x7A3A78), Rgb::Hex(0x2B1233), TablePattern::Waves,
            Rgb::Hex(0xFF8A5B), Rgb::Hex(0xFFFDF8),
        },
    };
    return themes;
}

}  // namespace artgen
