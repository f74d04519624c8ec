#pragma once
// Turns loaded bytes or an opened bundle into the value a request asked for (R2_Types.h), or says
// why it cannot. Every failure is an error: a picture that does not decode is never a placeholder.
#include "assets/R2_Types.h"

#include <any>
#include <memory>
#include <optional>
#include <string>

namespace eng {
class AssetBundle;
}

class R2_Convert {
public:
    static std::optional<std::any> FromBytes(R2_AssetType type, std::string bytes, const std::string& label,
                                             std::string& error);
    // An asset of `type` from the bundle: the one named `assetName`, or with no name the only one
    // of that type, or among several the one named like the bundle's last path segment.
    static std::optional<std::any> FromBundle(R2_AssetType type, const std::shared_ptr<eng::AssetBundle>& bundle,
                                              const std::string& assetName, std::string& error);
    static bool Holds(R2_AssetType type, const std::any& value);
};
