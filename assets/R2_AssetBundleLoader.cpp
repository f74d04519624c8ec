/*
 * Turns a bundle id into a loaded asset through the steps Manifest, Bundle, Dependencies and Done.
 * Load splits the id and fetches the group's manifest; Update then goes as far as finished work
 * allows, falling from one step into the next within a call and returning where it must wait.
 * Manifests and bundles are shared with other requests, so this class only polls them and never
 * restarts or ends them.
 */
#include "assets/R2_AssetBundleLoader.h"

#include "assets/R2_AssetBundle.h"
#include "assets/R2_AssetBundleManifest.h"
#include "assets/R2_Convert.h"
#include "assets/Resources2.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>

namespace {
// Strips spaces and tabs at both ends; text made only of them becomes empty.
std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t");
    const auto b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}
} // namespace

// Splits at the first colon, then at each bar: "ui:Hud|Icon|small" gives group "ui", bundle "hud",
// asset "Icon" and sub-asset "small". Asset names keep their case, missing parts come back empty
// and parts after the third are ignored.
void R2_AssetBundleLoader::SplitId(const std::string& id, std::string& group, std::string& bundle, std::string& asset,
                                   std::string& subAsset) {
    std::string rest = id;
    group.clear();
    if (const auto colon = rest.find(':'); colon != std::string::npos) {
        group = Trim(rest.substr(0, colon));
        rest = rest.substr(colon + 1);
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Pushes at least one part even for an empty id, so parts[0] below is valid.
    while (true) {
        const auto bar = rest.find('|', start);
        parts.push_back(rest.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    bundle = parts[0];
    std::transform(bundle.begin(), bundle.end(), bundle.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    asset = parts.size() > 1 ? parts[1] : "";
    subAsset = parts.size() > 2 ? parts[2] : "";
}

void R2_AssetBundleLoader::Load() {
    SplitId(asset->assetId, bundleGroup, bundleName, assetName, subAssetName);
    if (bundleName.empty()) {
        eng::Log::Warning("Invalid AssetBundle id, should in format [group:]bundleName[|subAssetName] <{}>", asset->url);
        TriggerError(true, "Invalid AssetBundle id <" + asset->assetId + ">");
        return;
    }
    m_manifest = R2_AssetBundleManifest::Get(asset->basePath, bundleGroup, true);
    if (!m_manifest) {
        TriggerError(true, "Load Manifest error <" + asset->url + ">\nthe loader service is gone");
        return;
    }
    // Runs the first step at once, so a manifest that is already loaded costs no extra wait.
    Update();
}

void R2_AssetBundleLoader::Update() {
    if (_ended) return;
    if (m_step == Step::Manifest) {
        if (!m_manifest->IsEnded()) return;
        if (!m_manifest->dataT) {
            eng::Log::Warning("Manifest error ... {}:{}", asset->basePath, bundleGroup);
            TriggerError(false, "Load Manifest error <" + asset->url + ">\n" + m_manifest->error);
            return;
        }
        asset->stLoadTime = Resources2::Now();
        m_bundle = m_manifest->LoadBundle(bundleName);
        if (!m_bundle) {
            eng::Log::Warning("{} Bundle does not exist!", bundleName);
            TriggerError(true, "Bundle does not exist: " + bundleName);
            return;
        }
        m_step = Step::Bundle;
    }
    if (m_step == Step::Bundle) {
        if (!m_bundle->IsEnded()) {
            // Progress is a fraction, reported out of 10000: 0.25 becomes 2500.
            TriggerProgress(static_cast<std::uint64_t>(m_bundle->progress * 10000.0f), 10000);
            return;
        }
        if (!m_bundle->error.empty()) {
            eng::Log::Warning("{} Bundle Error !", bundleName);
            TriggerError(false, "Load Bundle error <" + asset->url + ">\n" + m_bundle->error);
            return;
        }
        asset->_status = R2_ProcessStatus::Dependency;
        m_dependencies = m_manifest->LoadDependencies(bundleName);
        m_step = Step::Dependencies;
    }
    if (m_step == Step::Dependencies) {
        // Waits for all of them before looking at errors. LoadDependencies puts no null in the
        // list, so each entry can be dereferenced.
        for (const auto& dep : m_dependencies) {
            if (!dep->IsEnded()) return;
        }
        for (const auto& dep : m_dependencies) {
            if (!dep->error.empty()) {
                eng::Log::Warning("{} Bundle Error !", dep->bundleName);
                TriggerError(false, "Load Bundle error <" + asset->url + ">\ndependency " + dep->bundleName + ": " + dep->error);
                return;
            }
        }
        // Set before the value is taken out, so a later Update cannot report either outcome a
        // second time.
        m_step = Step::Done;
        std::string error;
        auto value = R2_Convert::FromBundle(asset->typeT, m_bundle->bundle, subAssetName.empty() ? assetName : subAssetName, error);
        if (!value) {
            TriggerError(true, error);
            return;
        }
        TriggerComplete(std::move(*value));
    }
}
