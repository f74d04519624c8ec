#pragma once
// Where a card lies: 0-6 tableau piles, 7-10 foundations, 11 the waste, 12 the stock.
// -1 is only ever the target of the "no move found" answer.

namespace Location {

inline constexpr int PileCount = 7;
inline constexpr int FoundationCount = 4;
inline constexpr int FirstPile = 0;
inline constexpr int LastPile = 6;
inline constexpr int FirstFoundation = 7;
inline constexpr int LastFoundation = 10;
inline constexpr int Waste = 11;
inline constexpr int Stock = 12;
inline constexpr int None = -1;

constexpr bool IsPile(int code) { return code >= FirstPile && code <= LastPile; }
constexpr bool IsFoundation(int code) { return code >= FirstFoundation && code <= LastFoundation; }

} // namespace Location
