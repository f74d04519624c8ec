/*
 * Holds the built-in table of colour themes, each a plain record of colours and pattern choices
 * with no drawing code. The table is built once, on the first call, and callers share it by
 * reference. Position in the list matters: the tutorial renderer takes the first entry with
 * front(), so whatever stands first sets the look of those pictures.
 */
#include "tools/artgen/Theme.h"

namespace artgen {

// Hands out a reference to one shared list that lives until the program ends, so callers may keep
// references to single themes, as RenderTutorialPages does with the first.
const std::vector<Theme>& Themes() {
    // Each entry is filled by position, in the order the fields are declared in Theme. Most
    // neighbours share the type Rgb, so two swapped colours still compile and show up only in the
    // pictures; the pattern enums are the only values the compiler checks by type. In "Classic",
    // for example, the fourth colour, 0xD3263A, lands in red and the fifth, 0xE3A52B, in gold.
    // Adding or moving a field means editing every entry.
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
        {
            "Ocean",
            Rgb::Hex(0xFBFCFD), Rgb::Hex(0x8FA0A8), Rgb::Hex(0x14202B), Rgb::Hex(0xD22D3D), Rgb::Hex(0xE0A830),
            Rgb::Hex(0x123A5C), Rgb::Hex(0x3E8FC0), Rgb::Hex(0xE9F6FC), BackPattern::Scales,
            Rgb::Hex(0x15707F), Rgb::Hex(0x062C38), TablePattern::Waves,
            Rgb::Hex(0x4FD1C5), Rgb::Hex(0xF6FBFC),
        },
        {
            "Ruby",
            Rgb::Hex(0xFFFCF7), Rgb::Hex(0xA89A90), Rgb::Hex(0x1D1A1F), Rgb::Hex(0xCF2336), Rgb::Hex(0xE3B04B),
            Rgb::Hex(0x2A1B1F), Rgb::Hex(0xC9973F), Rgb::Hex(0xF4D68C), BackPattern::Diamonds,
            Rgb::Hex(0x8C1F32), Rgb::Hex(0x3A0A14), TablePattern::Grid,
            Rgb::Hex(0xF2C14E), Rgb::Hex(0xFFFBF5),
        },
        {
            "Slate",
            Rgb::Hex(0xFCFCFB), Rgb::Hex(0x9A9C9F), Rgb::Hex(0x1A1D22), Rgb::Hex(0xD3283B), Rgb::Hex(0xE39B2B),
            Rgb::Hex(0xD9622B), Rgb::Hex(0xF4A06B), Rgb::Hex(0xFFF1E6), BackPattern::Lattice,
            Rgb::Hex(0x4A5560), Rgb::Hex(0x1B2127), TablePattern::Dots,
            Rgb::Hex(0xFF9448), Rgb::Hex(0xFAFAFA),
        },
        {
            "Meadow",
            Rgb::Hex(0xFFFEF8), Rgb::Hex(0x9FA38F), Rgb::Hex(0x1E2318), Rgb::Hex(0xCC2B36), Rgb::Hex(0xD99A22),
            Rgb::Hex(0x2F6B3A), Rgb::Hex(0x8CC46A), Rgb::Hex(0xF3F7E4), BackPattern::Chevrons,
            Rgb::Hex(0x6C8A2E), Rgb::Hex(0x27370D), TablePattern::Rays,
            Rgb::Hex(0xC6E05A), Rgb::Hex(0xFDFEF7),
        },
        {
            "Royal",
            Rgb::Hex(0xFDFBFF), Rgb::Hex(0x9D96AC), Rgb::Hex(0x1C1830), Rgb::Hex(0xD42A48), Rgb::Hex(0xE9B949),
            Rgb::Hex(0x4B2A84), Rgb::Hex(0xB08AE8), Rgb::Hex(0xF6EEFF), BackPattern::Scales,
            Rgb::Hex(0x3B2C7A), Rgb::Hex(0x140E33), TablePattern::Weave,
            Rgb::Hex(0xB48CFF), Rgb::Hex(0xFCFAFF),
        },
    };
    // The list is never empty, which front() in the tutorial code depends on.
    return themes;
}

}  // namespace artgen
