/*
 * Builds a background object from a bundle's JSON template and the two pictures it names.
 * FromBundle looks up and decodes everything first and gives a prefab only when both pictures are
 * usable. Instantiate and BuildInto then create scene objects from it without touching the bundle
 * again, and the objects share the decoded textures.
 */
#include "assets/BundlePrefab.h"

#include "engine/assets/AssetBundle.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

#include <nlohmann/json.hpp>

namespace {
// Each failure, whether a missing key, a missing entry or undecodable bytes, leaves its own text
// in `error`, so FromBundle can return nullptr without adding one.
std::shared_ptr<eng::Texture> Picture(const eng::AssetBundle& bundle, const nlohmann::json& json, const char* key,
                                      std::string& error) {
    if (!json.contains(key) || !json[key].is_string()) {
        error = std::string("the template names no ") + key + " picture";
        return nullptr;
    }
    const std::string entry = json[key].get<std::string>();
    const std::string* bytes = bundle.Find(entry);
    if (!bytes) {
        error = "the picture '" + entry + "' is not in the bundle";
        return nullptr;
    }
    auto texture = eng::Texture::FromMemory(bytes->data(), bytes->size(), bundle.Name() + "/" + entry);
    if (!texture) error = "the picture '" + entry + "' does not decode";
    return texture;
}

eng::GameObject* Layer(const char* name, eng::GameObject* parent, const std::shared_ptr<eng::Texture>& texture) {
    eng::GameObject* go = eng::GameObject::CreateStretched(name, parent);
    auto* image = go->AddComponent<eng::Image>();
    image->SetSprite(std::make_shared<eng::Sprite>(name, texture,
                                                   eng::PixelRect{0, 0, texture->Width(), texture->Height()}, 1.0f));
    // A background must not catch the pointer, or it could take input meant for other objects.
    image->SetRaycastTarget(false);
    return go;
}
} // namespace

std::shared_ptr<BundlePrefab> BundlePrefab::FromBundle(const eng::AssetBundle& bundle, std::string_view prefabEntry,
                                                       std::string& error) {
    const std::string* text = bundle.Find(prefabEntry);
    if (!text) {
        error = "no template '" + std::string(prefabEntry) + "'";
        return nullptr;
    }
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "the template '" + std::string(prefabEntry) + "' is not a JSON object";
        return nullptr;
    }
    auto prefab = std::make_shared<BundlePrefab>();
    // Without a "name" the entry's name up to its last dot is used: "bg1.prefab" gives "bg1". With
    // no dot, rfind returns npos and substr keeps it whole.
    prefab->name = json.value("name", std::string(prefabEntry.substr(0, prefabEntry.rfind('.'))));
    prefab->portrait = Picture(bundle, json, "portrait", error);
    if (!prefab->portrait) return nullptr;
    prefab->landscape = Picture(bundle, json, "landscape", error);
    if (!prefab->landscape) return nullptr;
    return prefab;
}

eng::GameObject* BundlePrefab::Instantiate(eng::GameObject* parent) const {
    // LoadBgAssetIEnumerator finds loaded backgrounds by this exact name, "bg<n>(Clone)", so the
    // suffix must stay the same in both places.
    eng::GameObject* root = eng::GameObject::Create(name + "(Clone)", parent);
    BuildInto(*root);
    return root;
}

void BundlePrefab::BuildInto(eng::GameObject& root) const {
    root.Transform()->StretchToParent();
    if (portrait) Layer("Portrait", &root, portrait);
    // Landscape starts hidden, so only the portrait picture shows until other code switches them.
    if (landscape) Layer("Landscape", &root, landscape)->SetActive(false);
}
