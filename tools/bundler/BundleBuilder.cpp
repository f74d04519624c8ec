/*
 * Turns the generated art into one card bundle and one background bundle per theme, plus a
 * manifest that lists their hashes and sizes. BuildThemeBundles reads the theme count, fills a
 * list of jobs on the calling thread, packs them on worker threads and writes the results in job
 * order. The server tree gets scrambled and compressed files, while the built-in folder gets
 * scrambled copies of the selected themes only. The manifest is written after the bundles it
 * names. Failures come back as text in the result's error, and files already written stay on disk.
 */
#include "tools/bundler/BundleBuilder.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Hash128.h"
#include "engine/assets/Lzma.h"
#include "engine/core/FileIO.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace bundler {
namespace fs = std::filesystem;
namespace {

// An empty file and a failed read both return an empty string, so callers test `error`. It's left
// untouched on success and must therefore be empty on entry.
std::string ReadFile(const fs::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string();
        return {};
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool WriteFile(const fs::path& path, const std::string& bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // Writing beside the target and renaming means a failed write leaves the previous file whole.
    // The inner block closes the stream before the rename, which Windows needs.
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) error = "cannot replace " + path.string() + ": " + ec.message();
    return !ec;
}

// Filled by CardJob or BackgroundJob, then completed by the one worker that takes it in Pack.
struct Job {
    int theme = 0;
    std::string name;        // bundle name, e.g. "card/3"
    eng::AssetBundle bundle;
    std::string packed;      // the .z bytes
    std::string scrambled;   // the built-in copy
    std::string error;
};

// What a scrambled and packed bundle file looks like, in both forms.
void Pack(Job& job) {
    std::string bytes = job.bundle.ToBytes();
    eng::AssetBundle::Scramble(bytes, job.name);
    // Copied before compression, so unpacking the .z bytes gives exactly this built-in copy.
    job.scrambled = bytes;
    std::string error;
    auto packed = eng::Lzma::CompressMemory(bytes, &error);
    // Workers have no caller to return to, so the failure is kept in the job and reported after
    // the join.
    if (!packed) job.error = job.name + ": " + error;
    else job.packed = std::move(*packed);
}

// For n = 3 this reads card/3.png and card/3.json and makes the bundle "card/3" with the entries
// 3.atlas and 3.png.
bool CardJob(const fs::path& art, int n, Job& job, std::string& error) {
    const std::string id = std::to_string(n);
    const std::string png = ReadFile(art / "card" / (id + ".png"), error);
    if (!error.empty()) return false;
    std::string index = ReadFile(art / "card" / (id + ".json"), error);
    if (!error.empty()) return false;
    // The index names its picture beside it; inside the bundle both sit at the top.
    auto json = nlohmann::ordered_json::parse(index, nullptr, false);
    // Parsing runs with exceptions off, so malformed text arrives as a discarded value. The object
    // test must precede the assignment below, which needs an object to set a key on.
    if (json.is_discarded() || !json.is_object()) {
        error = "card/" + id + ".json is not a JSON object";
        return false;
    }
    json["image"] = id + ".png";
    job.theme = n;
    job.name = "card/" + id;
    job.bundle.SetName(job.name);
    job.bundle.Add(id + ".atlas", json.dump());
    job.bundle.Add(id + ".png", png);
    return true;
}

// For n = 3 the bundle is "bg/bg3", holding both pictures and a small bg3.prefab that names them
// by orientation.
bool BackgroundJob(const fs::path& art, int n, Job& job, std::string& error) {
    const std::string id = "bg" + std::to_string(n);
    const std::string portrait = ReadFile(art / "bg" / (id + "_portrait.png"), error);
    if (!error.empty()) return false;
    const std::string landscape = ReadFile(art / "bg" / (id + "_landscape.png"), error);
    if (!error.empty()) return false;
    nlohmann::ordered_json prefab;
    prefab["name"] = id;
    prefab["portrait"] = id + "_portrait.png";
    prefab["landscape"] = id + "_landscape.png";
    job.theme = n;
    job.name = "bg/" + id;
    job.bundle.SetName(job.name);
    job.bundle.Add(id + ".prefab", prefab.dump());
    job.bundle.Add(id + "_portrait.png", portrait);
    job.bundle.Add(id + "_landscape.png", landscape);
    return true;
}

}  // namespace

BuildResult BuildThemeBundles(const BuildOptions& options) {
    BuildResult result;
    std::string error;
    const std::string indexText = ReadFile(options.artDir / "assets.json", error);
    if (!error.empty()) {
        result.error = error;
        return result;
    }
    const auto index = nlohmann::json::parse(indexText, nullptr, false);
    if (index.is_discarded() || !index.contains("themes") || !index["themes"].is_array()) {
        result.error = "assets.json lists no themes";
        return result;
    }
    result.themes = static_cast<int>(index["themes"].size());

    // Two slots a theme, cards at 2n and background at 2n + 1, so theme 3 uses 6 and 7. The vector
    // gets its full size here and never grows, which lets workers write to separate elements
    // without a lock.
    std::vector<Job> jobs(static_cast<std::size_t>(result.themes) * 2);
    for (int n = 0; n < result.themes; ++n) {
        if (!CardJob(options.artDir, n, jobs[2 * n], error) || !BackgroundJob(options.artDir, n, jobs[2 * n + 1], error)) {
            result.error = error;
            return result;
        }
    }
    // Packing is the slow part; the bundles are independent.
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    // Zero or a negative thread count still gives one worker; with none, nothing would be packed.
    const int threads = std::max(1, options.threads);
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            // The atomic increment hands each index to exactly one worker, and a worker ends once
            // its index is past the last job.
            for (std::size_t i = next++; i < jobs.size(); i = next++) Pack(jobs[i]);
        });
    }
    // The jobs may be read only after every worker has finished.
    for (auto& w : workers) w.join();

    const fs::path serverRoot = options.serverDir / "unc" / options.platform;
    eng::AssetBundleManifest manifest;
    // Going through the jobs in list order keeps the outcome independent of which worker finished
    // first.
    for (const Job& job : jobs) {
        if (!job.error.empty()) {
            result.error = job.error;
            return result;
        }
        eng::AssetBundleManifest::Item item;
        // The hash covers the compressed bytes. The built-in copy is filed under this same hash
        // although it holds the uncompressed form, so hashing that file won't give its own name.
        item.hash = eng::Hash128::Of(job.packed);
        item.size = job.packed.size();
        manifest.Set(job.name, item);
        if (!WriteFile(serverRoot / (job.name + ".z"), job.packed, result.error)) return result;
        if (options.builtinThemes.count(job.theme) &&
            !WriteFile(options.builtinDir / "ab" / item.hash.ToString(), job.scrambled, result.error))
            return result;
        ++result.bundles;
    }

    // Built-in copies of an earlier build whose art has changed since would only take space.
    std::set<std::string> written;
    for (const auto& name : manifest.GetAllAssetBundles()) written.insert(manifest.GetHash128(name)->ToString());
    std::error_code ec;
    // The folder may not exist yet, for example on a first build with no built-in themes.
    if (fs::is_directory(options.builtinDir / "ab", ec)) {
        for (const auto& entry : fs::directory_iterator(options.builtinDir / "ab", ec)) {
            const std::string file = entry.path().filename().string();
            // Only names that parse as a hash can be removed, which spares other files kept in the
            // folder.
            if (eng::Hash128::Parse(file) && !written.count(file)) fs::remove(entry.path(), ec);
        }
    }

    eng::AssetBundle manifestBundle(options.platform);
    manifestBundle.Add(std::string(eng::AssetBundleManifest::EntryName), manifest.ToJson());
    std::string manifestBytes = manifestBundle.ToBytes();
    eng::AssetBundle::Scramble(manifestBytes, options.platform);
    // As with the bundles, the server gets the compressed form and the built-in folder the
    // scrambled bytes.
    auto packedManifest = eng::Lzma::CompressMemory(manifestBytes, &error);
    if (!packedManifest) {
        result.error = "manifest: " + error;
        return result;
    }
    if (!WriteFile(serverRoot / (options.platform + ".z"), *packedManifest, result.error)) return result;
    if (!WriteFile(options.builtinDir / "ab" / options.platform, manifestBytes, result.error)) return result;
    return result;
}

}  // namespace bundler
