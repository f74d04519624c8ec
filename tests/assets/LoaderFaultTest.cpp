// The loader against a real server on 127.0.0.1 that misbehaves: every request ends exactly once,
// nothing bad is cached, nothing is written outside the cache, and no slot stays taken.
#include "AssetsTestSupport.h"

#include "assets/R2_AssetBundle.h"
#include "assets/R2_AssetBundleManifest.h"
#include "assets/R2_Unity.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Lzma.h"
#include "engine/core/FileIO.h"
#include "engine/render/SpriteAtlas.h"

namespace assets_test {
namespace {

using Fault = assetserver::AssetServer::Fault;
using Atlas = R2_AssetT<eng::SpriteAtlas>;

// Counters rather than flags, so that a callback fired twice shows up as 2 and fails the test.
struct Outcome {
    int completes = 0;
    int errors = 0;
    std::string error;
};

class LoaderFaults : public LoaderWorld {
protected:
    // The callbacks hold `out` by reference, so the Outcome must outlive the request. The tests
    // declare it first and wait for the request to end before it goes out of scope.
    std::shared_ptr<Atlas> Load(const std::string& id, Outcome& out) {
        auto request = Resources2::Api()->Load_AssetBundle<eng::SpriteAtlas>(
            id, R2_AssetType::SpriteAtlas, [&out](const std::shared_ptr<eng::SpriteAtlas>&) { ++out.completes; },
            [&out](const std::string& e) {
                ++out.errors;
                out.error = e;
            });
        return request;
    }
    // Nothing is left loading, queued or counted as running.
    void ExpectIdle() {
        // The result of the wait is ignored on purpose: if the three seconds run out, the checks
        // below say which list was not emptied.
        RunUntil([] { return Resources2::Api()->loadingList.empty() && Resources2::Api()->updateList.empty(); }, 3.0);
        Resources2* api = Resources2::Api();
        EXPECT_TRUE(api->loadingList.empty());
        EXPECT_TRUE(api->queue.empty());
        EXPECT_TRUE(api->pending.empty());
        // A kind may stay in the map after its loaders end, so the count must be 0, not the map
        // empty.
        for (const auto& [kind, n] : api->runningLoaders) EXPECT_EQ(n, 0) << kind;
    }
    // A cached bundle is named after its content, not its own name, so the expected file name has
    // to be worked out from the served file.
    bool Cached(const std::string& bundle) {
        for (const auto& f : CacheFiles())
            if (f.string() == BundleHash(bundle) + ".c") return true;
        return false;
    }
    std::string BundleHash(const std::string& bundle) {
        // The hash is taken over the packed file as it lies on the server's disk. A fault set on
        // the server changes the answer it sends, not this file, so the name stays the right one
        // to look for.
        const auto bytes = eng::FileIO::ReadText(ServerRoot() / "unc" / "Linux" / (bundle + ".z"));
        return bytes ? eng::Hash128::Of(*bytes).ToString() : std::string();
    }
    // Replaces the served manifest with `json`, packed the way the builder packs it.
    void ServeManifest(const std::string& json) {
        // The manifest is a bundle with a single entry. It is scrambled with its own name as the
        // key and compressed after that, so a reader has to decompress first and unscramble
        // second; swapping the two steps here would make it unreadable.
        eng::AssetBundle bundle("Linux");
        bundle.Add(std::string(eng::AssetBundleManifest::EntryName), json);
        std::string bytes = bundle.ToBytes();
        eng::AssetBundle::Scramble(bytes, "Linux");
        ASSERT_TRUE(eng::FileIO::WriteAtomic(ServerRoot() / "unc" / "Linux" / "Linux.z", *eng::Lzma::CompressMemory(bytes)));
    }
};

// The helpers above spell the folder "Linux" out. On a platform with another folder name they
// would look in the wrong place, and this test tells that directly.
TEST_F(LoaderFaults, ThePlatformHasABundleFolderName) { EXPECT_EQ(R2_Unity::PlatformName(), "Linux"); }

TEST_F(LoaderFaults, EachBadAnswerEndsTheRequestOnceAndCachesNothing) {
    // The first two faults are recognised by their status code. The cut and the changed answer are
    // told by their content, which does not match the expected hash.
    struct Case {
        const char* what;
        Fault fault;
        const char* errorPart;
    } cases[] = {
        {"404", Fault::NotFound, "404"},
        {"500", Fault::ServerError, "500"},
        {"cut short", Fault::Truncate, "hash"},
        {"wrong bytes", Fault::Corrupt, "hash"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fault is tied to this one file, so the manifest is still served properly and the
        // failure belongs to the bundle alone.
        server->SetFault("card/3.z", c.fault);
        Outcome out;
        auto request = Load("card/3", out);
        ASSERT_TRUE(RunUntil([&] { return request->IsDone(); }));
        EXPECT_TRUE(request->IsFailed());
        EXPECT_EQ(out.errors, 1);
        EXPECT_EQ(out.completes, 0);
        EXPECT_NE(out.error.find(c.errorPart), std::string::npos) << out.error;
        EXPECT_FALSE(Cached("card/3"));
        // Checked in each pass, so a loader slot left taken is reported under the fault that
        // caused it.
        ExpectIdle();
    }
    // Mended server: the next request for the same bundle tries again and succeeds.
    server->ClearFaults();
    Outcome out;
    // The same bundle is asked for as in the failed passes, so a remembered failure would show
    // here.
    auto request = Load("card/3", out);
    ASSERT_TRUE(RunUntil([&] { return request->IsDone(); }));
    EXPECT_TRUE(request->IsComplete()) << request->error;
    EXPECT_TRUE(Cached("card/3"));
}

TEST_F(LoaderFaults, AServerThatIsDownOrStallsFailsWithinTheTimeOut) {
    // The limits are staggered so that only the time-out can end the request in time: it is set to
    // 1 second, the test demands an end within 6, the wait gives up at 8, and the server stalls
    // for 20.
    Resources2::Api()->config.timeOut = 1;
    server->SetFault("card/4.z", Fault::Stall, 20.0);
    Outcome stalled;
    auto request = Load("card/4", stalled);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunUntil([&] { return request->IsDone(); }, 8.0));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(6));
    EXPECT_EQ(stalled.errors, 1);
    // Leaving out the first letter lets both "Timeout" and "timeout" match.
    EXPECT_NE(stalled.error.find("imeout"), std::string::npos) << stalled.error;
    ExpectIdle();

    server->Stop();
    app = std::make_unique<eng::Application>();
    // Configure also puts the time-out back to 10 seconds; the short one was for the stalled
    // request.
    Configure("http://127.0.0.1:1/");  // nothing listens there
    Outcome down;
    auto offline = Load("card/4", down);
    ASSERT_TRUE(RunUntil([&] { return offline->IsDone(); }));
    EXPECT_EQ(down.errors, 1);
    EXPECT_FALSE(Cached("card/4"));
    // The built-in themes still load without any server.
    Outcome builtin;
    auto card0 = Load("card/0", builtin);
    ASSERT_TRUE(RunUntil([&] { return card0->IsDone(); }));
    EXPECT_TRUE(card0->IsComplete()) << card0->error;
    ExpectIdle();
}

TEST_F(LoaderFaults, ADamagedCacheFileIsFetchedAgain) {
    Outcome first;
    auto request = Load("card/5", first);
    ASSERT_TRUE(RunUntil([&] { return request->IsDone(); }));
    ASSERT_TRUE(request->IsComplete()) << request->error;
    // The damage functions below all work on this path. It stays valid through the loop because
    // the served file, and with it the hash, does not change.
    const fs::path cached = CacheFolder() / (BundleHash("card/5") + ".c");
    ASSERT_TRUE(fs::exists(cached));
    struct Damage {
        const char* what;
        std::function<void()> apply;
    } damages[] = {
        {"flipped byte", [&] {
             // One bit is flipped and the length stays the same, so the file's size cannot give
             // the damage away. The file read here is whole, having just been downloaded.
             std::string b = *eng::FileIO::ReadText(cached);
             b[b.size() / 3] ^= 0x40;
             eng::FileIO::WriteAtomic(cached, b);
         }},
        {"cut short", [&] { fs::resize_file(cached, 100); }},
        {"empty", [&] { fs::resize_file(cached, 0); }},
    };
    // The count is taken after the first load and goes up by one per pass. A damaged file that was
    // used as it stood would leave it behind, and a repeated download would push it ahead.
    int downloads = server->RequestCount("card/5.z");
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        d.apply();
        // A new Application and configuration make the next load start over, so that it has to
        // look at the damaged file.
        app = std::make_unique<eng::Application>();
        Configure(server->BaseUrl());
        Outcome again;
        auto reload = Load("card/5", again);
        ASSERT_TRUE(RunUntil([&] { return reload->IsDone(); }));
        EXPECT_TRUE(reload->IsComplete()) << reload->error;
        EXPECT_EQ(server->RequestCount("card/5.z"), ++downloads) << "fetched again";
        EXPECT_EQ(reload->dataT->Count(), 55u);
    }
}

TEST_F(LoaderFaults, AHostileManifestIsRefusedAndTheBuiltInOneServes) {
    // One entry has a name that climbs out of the folder and the other has a path for a hash. The
    // second one is card/0 itself, the bundle asked for below, so loading it shows that the
    // built-in manifest took over.
    ServeManifest(R"({"bundles":{"../../escape":{"hash":"00112233445566778899aabbccddeeff"},)"
                  R"("card/0":{"hash":"../../../../tmp/x"}}})");
    Outcome out;
    auto request = Load("card/0", out);
    ASSERT_TRUE(RunUntil([&] { return request->IsDone(); }));
    EXPECT_TRUE(request->IsComplete()) << request->error;
    EXPECT_TRUE(Logged("unsafe bundle name") || Logged("malformed hash") || Logged("unsafe")) << "the refusal is logged";
    // Nothing was written anywhere but the cache folder, and not the hostile manifest.
    for (const auto& entry : fs::recursive_directory_iterator(m_data.Path() / "data"))
        EXPECT_EQ(entry.path().parent_path(), CacheFolder()) << entry.path();
    // Linux.c is the name under which an accepted server manifest is kept, as the next test shows.
    EXPECT_FALSE(fs::exists(CacheFolder() / "Linux.c"));
}

TEST_F(LoaderFaults, OfflineTheCachedManifestServesAndOnlyAFreshOneCleans) {
    // A newer served theme the built-in manifest also lists, and a stale file of an older build.
    Outcome out;
    auto request = Load("card/6", out);
    ASSERT_TRUE(RunUntil([&] { return request->IsDone(); }));
    ASSERT_TRUE(request->IsComplete());
    // This name has the form of a cached bundle, 32 hex digits and ".c", but no manifest lists it.
    // notes.txt lacks that form and must survive the cleaning.
    const fs::path stale = CacheFolder() / "0123456789abcdef0123456789abcdef.c";
    const fs::path other = CacheFolder() / "notes.txt";
    eng::FileIO::WriteAtomic(stale, "old");
    eng::FileIO::WriteAtomic(other, "keep");

    // Offline: the cached server manifest is read back; nothing is cleaned.
    server->Stop();
    app = std::make_unique<eng::Application>();
    Configure("http://127.0.0.1:1/");
    Outcome offline;
    auto again = Load("card/6", offline);
    ASSERT_TRUE(RunUntil([&] { return again->IsDone(); }));
    EXPECT_TRUE(again->IsComplete()) << again->error;
    EXPECT_TRUE(fs::exists(stale)) << "no cleaning without a fresh manifest";
    EXPECT_TRUE(Cached("card/6"));

    // Online again: the fresh manifest cleans the stale file, and only it.
    ASSERT_TRUE(server->Start(0));
    app = std::make_unique<eng::Application>();
    Configure(server->BaseUrl());
    Outcome online;
    auto third = Load("card/6", online);
    ASSERT_TRUE(RunUntil([&] { return third->IsDone(); }));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(Cached("card/6"));
    EXPECT_TRUE(fs::exists(CacheFolder() / "Linux.c"));
}

TEST_F(LoaderFaults, AManifestThatMatchesNoConfiguredDigestIsNotUsed) {
    // Set before the first request, so that the served manifest is measured against it when it
    // arrives.
    Resources2::Api()->manifestDigest = std::string(32, '0');
    Outcome out;
    auto request = Load("card/7", out);  // served only: the built-in manifest lists it, but no copy exists
    // Only the end of the request is awaited, not its success, because this test is about which
    // manifest was used.
    ASSERT_TRUE(RunUntil([&] { return request->IsDone(); }));
    const auto manifest = R2_AssetBundleManifest::Get("", "", false);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->source, "builtin");
    EXPECT_FALSE(fs::exists(CacheFolder() / "Linux.c")) << "an unverified manifest is never cached";
}

} // namespace
} // namespace assets_test
