#pragma once
// A scene-object template that came out of a bundle: the ".prefab" entry names the pictures of
// the template (a background: one for portrait, one for landscape). Instantiate makes the object
// "<name>(Clone)" with a child image per picture, "Portrait" and "Landscape", both stretched.
#include <memory>
#include <string>
#include <string_view>

namespace eng {
class AssetBundle;
class GameObject;
class Texture;
} // namespace eng

class BundlePrefab {
public:
    std::string name;
    std::shared_ptr<eng::Texture> portrait;
    std::shared_ptr<eng::Texture> landscape;

    // From the bundle entry `prefabEntry`; nullptr with `error` when it or a picture is unusable.
    static std::shared_ptr<BundlePrefab> FromBundle(const eng::AssetBundle& bundle, std::string_view prefabEntry,
                                                    std::string& error);
    eng::GameObject* Instantiate(eng::GameObject* parent) const;
    // Fills an object made elsewhere (a registered template's root) with the pictures.
    void BuildInto(eng::GameObject& root) const;
};
