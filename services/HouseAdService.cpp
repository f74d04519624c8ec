/*
 * Simulates an advert library: units request, show and expire adverts, and their listeners hear of
 * it later. Each unit call that causes an event queues it through Post, and Update delivers it
 * once its delay has run out. The units belong to their callers; the service holds them weakly and
 * only ages them. Each unit keeps a plain pointer back, so the service must outlive the calls made
 * on its units.
 */
#include "services/HouseAdService.h"

#include <algorithm>

namespace {
const HouseAdService::Creative kCreatives[] = {
    {"Ads_Promo_Vegas_Title", "Ads_Promo_Vegas_Text", 0},
    {"Ads_Promo_Theme_Title", "Ads_Promo_Theme_Text", 1},
    {"Ads_Promo_Daily_Title", "Ads_Promo_Daily_Text", 2},
};
} // namespace

HouseAdService::HouseAdService(double fillRate) : m_fillRate(fillRate) {}
HouseAdService::~HouseAdService() = default;

double HouseAdService::Draw() {
    // A small generator of its own: the game's random numbers stay untouched by advert requests.
    m_state ^= m_state << 13;
    // The top 53 bits over 2^53 give a value from 0 up to but not including 1, so a fill rate of 1
    // fills every request and 0 fills none.
    m_state ^= m_state >> 7;
    m_state ^= m_state << 17;
    return static_cast<double>(m_state >> 11) / static_cast<double>(1ull << 53);
}

void HouseAdService::Initialize(std::function<void()> done) {
    m_posted.Add(0.0f, std::move(done));
}

std::shared_ptr<HouseAdService::Unit> HouseAdService::CreateUnit() {
    auto unit = std::make_shared<Unit>();
    unit->m_service = this;
    m_units.push_back(unit);
    return unit;
}

void HouseAdService::Post(float delay, const std::shared_ptr<Unit>& unit, std::function<void(Unit&)> event) {
    // A unit destroyed meanwhile hears nothing more.
    std::weak_ptr<Unit> weak = unit;
    m_posted.Add(delay, [weak, event = std::move(event)] {
        // The locked pointer keeps the unit alive while its listener runs, even if the listener
        // drops the last other reference.
        auto u = weak.lock();
        if (u && !u->m_destroyed && event) event(*u);
    });
}

bool HouseAdService::Unit::IsLoaded() const { return m_loaded && !m_destroyed && !m_expired; }

void HouseAdService::Unit::Load() {
    // A second Load while one is pending is ignored, so each accepted request gets one answer.
    if (m_destroyed || m_loading || !m_service) return;
    m_loading = true;
    m_loaded = false;
    m_expired = false;
    m_age = 0.0f;
    HouseAdService* service = m_service;
    // The outcome is drawn now and only reported after LoadSeconds; a fill rate changed in between
    // does not affect it.
    const bool filled = Fills(service->m_fillRate, service->Draw());
    // Only filled requests advance the index, so the adverts rotate 0, 1, 2, 0 however many
    // requests fail.
    if (filled) m_creative = kCreatives[service->m_creativeIndex++ % std::size(kCreatives)];
    service->Post(LoadSeconds, shared_from_this(), [filled](Unit& u) {
        u.m_loading = false;
        u.m_loaded = filled;
        if (filled) {
            if (u.listener.loaded) u.listener.loaded();
        } else if (u.listener.failedToLoad) {
            u.listener.failedToLoad("no fill");
        }
    });
}

void HouseAdService::Unit::Destroy() {
    m_destroyed = true;
    m_loaded = false;
}

bool HouseAdService::Unit::Show() {
    if (!m_service || m_destroyed) return false;
    std::shared_ptr<Unit> self = shared_from_this();
    if (!m_loaded || m_expired) {
        const std::string reason = m_expired ? "expired" : "not loaded";
        m_service->Post(0.0f, self, [reason](Unit& u) {
            if (u.listener.failedToShow) u.listener.failedToShow(reason);
        });
        return false;
    }
    m_loaded = false;  // an advert is shown once
    m_service->Post(0.0f, self, [](Unit& u) {
        if (u.listener.opening) u.listener.opening();
    });
    return true;
}

void HouseAdService::Unit::ReportOpening() {
    if (!m_service) return;
    m_service->Post(0.0f, shared_from_this(), [](Unit& unit) {
        if (unit.listener.opening) unit.listener.opening();
    });
}

void HouseAdService::Unit::ReportClosed() {
    if (!m_service) return;
    m_service->Post(0.0f, shared_from_this(), [](Unit& unit) {
        if (unit.listener.closed) unit.listener.closed();
    });
}

void HouseAdService::Update(float dt) {
    // Ageing comes before delivery, so a unit whose load is reported in this Update starts to age
    // in the next one.
    for (auto& weak : m_units)
        if (auto unit = weak.lock(); unit && unit->m_loaded) {
            unit->m_age += dt;
            if (unit->m_age > InterstitialLifetimeSeconds) unit->m_expired = true;
        }
    m_units.erase(std::remove_if(m_units.begin(), m_units.end(), [](const auto& w) { return w.expired(); }),
                  m_units.end());
    // Listeners run last: one that calls CreateUnit appends to m_units, which would invalidate the
    // loop above.
    m_posted.Update(dt);
}
