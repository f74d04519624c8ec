/*
 * Turns a page of recent games into bar heights and dot positions, then applies them to image
 * slots that already exist. Bars does the arithmetic without touching the scene, and Show scales
 * its fractions by chartHeight.
 */
#include "ui/screens/RecentGamesChart.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace {
const eng::Color kWon{0.18f, 0.6f, 0.36f, 1.0f};
const eng::Color kLost{0.62f, 0.64f, 0.68f, 1.0f};
} // namespace

std::vector<RecentGamesChart::Bar> RecentGamesChart::Bars(const std::vector<RecentGame>& games) {
    // Starting from zero makes an empty list or all-zero values give a top of 0, which the
    // divisions below check for.
    std::int32_t topScore = 0;
    std::int32_t topTime = 0;
    for (const auto& g : games) {
        topScore = std::max(topScore, g.score);
        topTime = std::max(topTime, g.time);
    }
    std::vector<Bar> out;
    out.reserve(games.size());
    for (const auto& g : games) {
        Bar bar;
        bar.won = g.won;
        // Scores 200, 50 and 5 give 1.0, 0.25 and, as 0.025 is under MinBar, 0.04.
        bar.height = topScore > 0 ? std::max(MinBar, static_cast<float>(g.score) / static_cast<float>(topScore)) : MinBar;
        bar.timeAt = topTime > 0 ? static_cast<float>(g.time) / static_cast<float>(topTime) : 0.0f;
        out.push_back(bar);
    }
    return out;
}

void RecentGamesChart::Show(const GameHistoryPage& page) {
    const auto shown = Bars(page.Games);
    // The loop runs over slots, not games: unused slots are hidden, and games beyond the last slot
    // are not drawn.
    for (std::size_t i = 0; i < bars.size(); ++i) {
        eng::Image* bar = bars[i];
        eng::Image* dot = i < dots.size() ? dots[i] : nullptr;
        const bool used = i < shown.size();
        if (bar) bar->GetGameObject()->SetActive(used);
        if (dot) dot->GetGameObject()->SetActive(used);
        if (!used) continue;
        const float h = shown[i].height * chartHeight;
        if (bar) {
            auto* t = bar->GetGameObject()->Transform();
            t->SetSizeDelta({t->SizeDelta().x, h});
            // The centre is placed at half the height so the foot stays on the base line: a bar
            // 100 high is centred at 50.
            t->SetAnchoredPosition({t->AnchoredPosition().x, h * 0.5f});
            bar->SetColor(shown[i].won ? kWon : kLost);
        }
        if (dot) {
            auto* t = dot->GetGameObject()->Transform();
            t->SetAnchoredPosition({t->AnchoredPosition().x, shown[i].timeAt * chartHeight});
        }
    }
    if (emptyText) emptyText->SetActive(shown.empty());
    if (streakText) streakText->SetText(std::to_string(page.Streak));
    if (bestStreakText) bestStreakText->SetText(std::to_string(page.BestStreak));
}
