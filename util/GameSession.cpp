/*
 * Keeps the two lookup functions given to Provide and answers Current and Find through them. With
 * none registered both return nullptr, and Current logs the error once instead of at each call.
 */
#include "util/GameSession.h"

#include "engine/core/Log.h"

namespace {

GameSession::Lookup g_current = nullptr;
GameSession::Lookup g_find = nullptr;

} // namespace

void GameSession::Provide(Lookup current, Lookup find) {
    g_current = current;
    g_find = find;
}

GameSession* GameSession::Current() {
    if (g_current) return g_current();
    static bool logged = false;
    if (!logged) {
        logged = true;
        eng::Log::Error("GameSession: no game session in this program; the game in progress is not kept");
    }
    return nullptr;
}

GameSession* GameSession::Find() { return g_find ? g_find() : nullptr; }
