#pragma once
// Our own advertising layer, standing where a mobile ad library would: a banner and an
// interstitial with the usual events (loaded, failed to load, opening, closed, and a show that
// failed), whose adverts are the game's own (a game mode or a theme). Whether a request gets an
// advert is drawn against the fill rate, so tests can make every request fail or succeed. Events
// are never raised inside the call that causes them: they are posted and delivered from Update(),
// on the frame loop, as a real library's callbacks must be re-posted.
#include "services/DelayedCalls.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Random;
}

class HouseAdService {
public:
    // Seconds a request takes to answer, and how long a loaded interstitial stays showable.
    static constexpr float LoadSeconds = 0.3f;
    static constexpr float InterstitialLifetimeSeconds = 3600.0f;

    struct Listener {
        std::function<void()> loaded;
        std::function<void(const std::string& reason)> failedToLoad;
        std::function<void()> opening;
        std::function<void()> closed;
        std::function<void(const std::string& reason)> failedToShow;
    };

    // The advert a view shows: what it promotes.
    struct Creative {
        std::string titleKey;
        std::string textKey;
        int kind = 0;  // what the button opens: 0 the mode chooser, 1 the themes, 2 the daily challenges
    };

    explicit HouseAdService(double fillRate);
    ~HouseAdService();

    void Initialize(std::function<void()> done);
    void SetFillRate(double fillRate) { m_fillRate = fillRate; }
    double FillRate() const { return m_fillRate; }

    // One unit (banner or interstitial): Load, then for an interstitial Show once it has loaded.
    class Unit : public std::enable_shared_from_this<Unit> {
    public:
        Listener listener;
        bool IsLoaded() const;
        bool IsExpired() const { return m_expired; }
        const Creative& GetCreative() const { return m_creative; }
        void Load();
        void Destroy();
        bool IsDestroyed() const { return m_destroyed; }
        // The view's own reports: the player opened the advert or closed it.
        void ReportOpening();
        void ReportClosed();
        // Interstitial: true when the advert could be shown (events: opening, later closed), else
        // failedToShow is posted.
        bool Show();
        // A loaded advert that has been kept too long can no longer be shown.
        void Expire() { m_expired = true; }

    private:
        friend class HouseAdService;
        HouseAdService* m_service = nullptr;
        bool m_loaded = false;
        bool m_loading = false;
        bool m_expired = false;
        bool m_destroyed = false;
        float m_age = 0.0f;
        Creative m_creative;
    };

    std::shared_ptr<Unit> CreateUnit();
    // Delivers the due events; the frame loop calls it once a frame.
    void Update(float dt);

    // The rule behind a request: filled when `draw` (0 to 1) is below the fill rate.
    static bool Fills(double fillRate, double draw) { return draw < fillRate; }

private:
    void Post(float delay, const std::shared_ptr<Unit>& unit, std::function<void(Unit&)> event);
    double Draw();

    double m_fillRate;
    DelayedCalls m_posted;
    std::vector<std::weak_ptr<Unit>> m_units;
    std::uint64_t m_state = 0x9E3779B97F4A7C15ull;
    int m_creativeIndex = 0;
};
