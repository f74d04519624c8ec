/*
 * Holds the one implementation in a function-local static and builds the local one on the first
 * Get or after a null Set.
 */
#include "services/PlatformServices.h"

#include "services/LocalPlatformServices.h"

namespace {
std::unique_ptr<PlatformServices>& Current() {
    static std::unique_ptr<PlatformServices> services;
    return services;
}
} // namespace

PlatformServices& PlatformServices::Get() {
    std::unique_ptr<PlatformServices>& services = Current();
    if (!services) services = std::make_unique<LocalPlatformServices>();
    return *services;
}

// The previous object is destroyed here, so references taken from Get earlier become invalid.
void PlatformServices::Set(std::unique_ptr<PlatformServices> services) { Current() = std::move(services); }
