/*
 * Turns the asset's URL into a resource path without extension, loads the bytes and converts them
 * to the requested type, all in one call that finishes with TriggerComplete or TriggerError.
 */
#include "assets/R2_ResourcesLoader.h"

#include "assets/R2_Convert.h"
#include "engine/assets/Resources.h"

void R2_ResourcesLoader::Load() {
    std::string path = asset->url;
    // A dot counts only after the last slash: "ui/icon.png" becomes "ui/icon", while "v1.2/icon"
    // stays whole.
    if (const auto dot = path.rfind('.'); dot != std::string::npos && path.find('/', dot) == std::string::npos)
        path = path.substr(0, dot);
    TriggerProgress(10240, 10240);
    if (!eng::Resources::Exists(path)) {
        TriggerError(true, "Resource <" + path + "> does not exist or not of requested type <" + TypeName(asset->typeT) + ">");
        return;
    }
    auto bytes = eng::Resources::LoadBytes(path);
    std::string error;
    auto value = bytes ? R2_Convert::FromBytes(asset->typeT, std::move(*bytes), path, error) : std::nullopt;
    if (!value) {
        TriggerError(true, "Resource <" + path + "> does not exist or not of requested type <" + TypeName(asset->typeT) +
                               ">" + (error.empty() ? "" : ": " + error));
        return;
    }
    TriggerComplete(std::move(*value));
}
