#pragma once
// The kind of a BasicAnim.
enum class TweenType { Rotation = 0, Color = 1, Scale = 2, Move = 3, Spine = 4, Partical = 5, Punch = 6 };
