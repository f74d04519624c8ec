#pragma once
// The platform services of the main scene: a "Services" root holding the analytics front
// (TrackingLog, TrackingHelper), sign-in and cloud profile (LeaderboardManager), adverts
// (AdsManager, with its views on their own canvas), the rating prompt (RatingManager) and the
// reminders (LocalPushManager), and ServicesBoot, which starts them at the moments the game
// reaches: the pacing rules once the remote configuration is in, the silent sign-in once the boot
// screen is gone, and the deal's one interruption (rating, then a reminder, then an interstitial).
namespace eng {
class Scene;
}

void BuildServices(eng::Scene& scene);
