#pragma once
namespace eng {
class Scene;
}

// Builds the table into the main scene: background, gameplay canvas (sorting order 10) with its
// bases, holders and animation layers, the card template and pool, the 52 card objects' owner
// GameManager, and the stock button.
class GameManager;

// Returns the controller (to bind it to the session's desk).
GameManager* BuildTable(eng::Scene& scene);
