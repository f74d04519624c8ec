#pragma once
// The scene the game shows until the table exists: a felt background, cards from an atlas
// built at run time, text in English and Vietnamese with the four suits, a button that counts
// taps, and a card that keeps turning over (a looping tween).
namespace solitaire {

class PlaceholderScene {
public:
    static constexpr const char* kName = "Placeholder";
    // Registers the scene builder under kName.
    static void Register();
};

} // namespace solitaire
