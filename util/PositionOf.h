#pragma once
// The world position of an object, or the origin when there is none (a card copy the pool did not
// give, a place the scene lacks): the table and the animations ask it of objects that may be gone.
#include "engine/core/Vector3.h"
#include "engine/scene/GameObject.h"

inline eng::Vector3 PositionOf(const eng::GameObject* go) { return go ? go->Transform()->Position() : eng::Vector3{}; }
