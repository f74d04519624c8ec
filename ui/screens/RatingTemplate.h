#pragma once
// "Dialogs/Rating": the common frame with the rating text, a row of five stars and the two
// buttons, driven by RatingUI.
namespace eng {
class GameObject;
}

void BuildRatingTemplate(eng::GameObject& root);
