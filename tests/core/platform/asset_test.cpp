/*
 * Checks how assets are shared, cast and loaded by name. The asset manager keeps only weak
 * references, while a TAssetMap owns what it loads, so an asset lives as long as a map or a caller
 * holds it. Stub loaders for four file types log the names they are given in gLoaded and build the
 * manager's keys. The fixture renews this global state around each test; the map tests write
 * sandbox files and scan them before loading.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform/assetmanager.h"
#include "core/platform/assetmap.h"
#include "core/platform/file.h"
#include "support/test_support.h"

namespace {
// A test-only asset type, loaded from files whose type is "tst" or "png" (only here).
class TTestAsset : public TAsset {
    KX_ASSET_CLASS(TTestAsset, TAsset)

public:
    explicit TTestAsset(str name) : mName(name) {}
    str mName;

    // The calling order of every asset class's Get.
    static std::shared_ptr<TTestAsset> Get(str name) {
        // Builds an asset only when the manager has none alive under the name. The manager does
        // not own it, so the local shared_ptr keeps the new asset alive until the caller has it.
        TAssetManager* manager = TAssetManager::GetInstance();
        if (auto found = manager->GetAsset(name)) return found->GetCast<TTestAsset>();
        auto asset = std::make_shared<TTestAsset>(name);
        ++sLoads;
        manager->AddAsset(name, asset);
        return asset;
    }
    static int sLoads;
};
int TTestAsset::sLoads = 0;

class TOtherAsset : public TTestAsset {
    KX_ASSET_CLASS(TOtherAsset, TTestAsset)

public:
    using TTestAsset::TTestAsset;
};

std::vector<std::string> gLoaded;

std::shared_ptr<TAsset> LoadTest(str name) {
    gLoaded.emplace_back(name.c_str());
    // find gives a negative index when the text is absent, so only names containing "fail" make
    // the loader return null.
    return name.find("fail") >= 0 ? nullptr : std::make_shared<TTestAsset>(name);
}
str TestKey(str entry, str options) { return entry + "|key|" + options; }

struct AssetTest : ::testing::Test {
    kxtest::FileSandbox box;
    void SetUp() override {
        // Drops the previous manager so that no registration from another test is found under the
        // same name.
        TAssetManager::DestroyInstance();
        gLoaded.clear();
        TAssetMap::SetLoader("tst", {LoadTest, TestKey});
        TAssetMap::SetLoader("png", {LoadTest, TestKey});
        TAssetMap::SetLoader("jpg", {LoadTest, TestKey});
        TAssetMap::SetLoader("xml", {LoadTest, TestKey});
    }
    void TearDown() override {
        // Loaders are static state and would outlast the test, so each type is given an empty one.
        for (const char* type : {"tst", "png", "jpg", "xml"}) TAssetMap::SetLoader(type, {});
        TAssetManager::DestroyInstance();
    }
};
}  // namespace

TEST_F(AssetTest, ManagerHoldsWeakReferences) {
    TTestAsset::sLoads = 0;
    auto first = TTestAsset::Get("a.tst");
    EXPECT_EQ(TTestAsset::Get("a.tst"), first);  // shared while someone holds it
    EXPECT_EQ(TTestAsset::sLoads, 1);
    // first was the only lasting owner, so the manager's entry expires here and the next Get
    // builds a second asset, taking sLoads from 1 to 2.
    first.reset();
    EXPECT_EQ(TAssetManager::GetInstance()->GetAsset("a.tst"), nullptr);  // expired
    auto second = TTestAsset::Get("a.tst");
    EXPECT_EQ(TTestAsset::sLoads, 2);
    EXPECT_NE(second, nullptr);

    EXPECT_EQ(TAssetManager::GetInstance()->GetAsset("A.TST"), nullptr);  // names are exact
    TAssetManager::GetInstance()->RemoveAsset("a.tst");
    EXPECT_EQ(TAssetManager::GetInstance()->GetAsset("a.tst"), nullptr);
    TAssetManager::GetInstance()->RemoveAsset("never");
}

TEST_F(AssetTest, ClassIdsAndCasts) {
    auto other = std::make_shared<TOtherAsset>("o");
    std::shared_ptr<TAsset> base = other;
    EXPECT_TRUE(base->IsKindOf(TAsset::ClassId()));
    EXPECT_TRUE(base->IsKindOf(TTestAsset::ClassId()));
    EXPECT_TRUE(base->IsKindOf(TOtherAsset::ClassId()));
    EXPECT_STREQ(base->GetTypeName(), "TOtherAsset");
    EXPECT_NE(TTestAsset::ClassId(), TOtherAsset::ClassId());
    EXPECT_EQ(base->GetCast<TTestAsset>().get(), other.get());
    // The three owners are other, base and the temporary the cast returns.
    EXPECT_EQ(base->GetCast<TTestAsset>().use_count(), 3);  // shares ownership

    auto plain = std::make_shared<TTestAsset>("t");
    EXPECT_EQ(plain->GetCast<TOtherAsset>(), nullptr);
    // Lives on the stack with no shared_ptr owner, so the cast has no ownership to share and gives
    // null although the class matches.
    TTestAsset unowned("u");
    EXPECT_EQ(unowned.GetCast<TTestAsset>(), nullptr);
}

TEST_F(AssetTest, MapFindsAndLoadsByType) {
    box.Write("assets/pics/both.jpg", "j");
    box.Write("assets/pics/both.png", "p");
    box.Write("assets/pics/anim.xml", "x");
    box.Write("assets/pics/anim.png", "p");
    box.Write("assets/sfx/typing.tst", "t");
    box.Write("assets/pics/upper.PNG", "P");
    box.Write("assets/pics/plain", "?");
    box.Write("assets/pics/fail.tst", "f");
    TFile::ScanForResources();

    kxtest::DbgCapture log;
    TAssetMap map;
    const char* names[] = {"pics/both", "pics\\anim", "sfx/typing.tst?group=1000", "pics/upper.PNG", "pics/plain",
                           "pics/fail.tst", "pics/none", nullptr};
    map.AddAssets(names);

    // Seven names give four loader calls: upper.PNG and plain have no type with a loader, and
    // pics/none matches no file. For a name without a type the map picks one: both.jpg over
    // both.png, anim.xml over anim.png.
    EXPECT_EQ(gLoaded, (std::vector<std::string>{"pics/both.jpg", "pics/anim.xml", "sfx/typing.tst?group=1000",
                                                 "pics/fail.tst"}));
    ASSERT_NE(map.Get<TTestAsset>("pics/both"), nullptr);
    EXPECT_EQ(kxtest::Std(map.Get<TTestAsset>("pics/both")->mName), "pics/both.jpg");
    EXPECT_NE(map.GetAsset("pics/anim"), nullptr);  // stored with "/"
    EXPECT_NE(map.GetAsset("pics\\anim"), nullptr);
    auto sound = map.Get<TTestAsset>("sfx/typing.tst?group=1000");  // stored whole, options included
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(map.GetAsset("sfx/typing.tst"), nullptr);
    EXPECT_EQ(map.Get<TOtherAsset>("pics/both"), nullptr);  // another class

    // Registered with the manager under the loader's key.
    EXPECT_EQ(TAssetManager::GetInstance()->GetAsset("sfx/typing.tst?group=1000|key|?group=1000"), sound);
    // The key is built from the name as requested, without the ".jpg" that was found for it.
    EXPECT_NE(TAssetManager::GetInstance()->GetAsset("pics/both|key|"), nullptr);

    EXPECT_TRUE(log.Contains("TAssetMap::AddAsset: Error loading pics/upper.PNG"));  // the type is case-sensitive
    EXPECT_TRUE(log.Contains("TAssetMap::AddAsset: Error loading pics/plain"));
    EXPECT_TRUE(log.Contains("TAssetMap::AddAsset: Error loading pics/fail.tst"));
    EXPECT_TRUE(log.Contains(
        "TAssetMap::AddAsset: Failed to find asset pics/none with any standard extension (jpg/png/anm/xml/ogg/mesh)"));
    EXPECT_EQ(map.GetAsset("pics/none"), nullptr);

    // An asset handed in is stored as it is.
    auto given = std::make_shared<TTestAsset>("given");
    map.AddAsset("a\\b", given);
    EXPECT_EQ(map.GetAsset("a/b"), given);
}

TEST_F(AssetTest, MapKeepsItsAssetsAlive) {
    box.Write("assets/keep.tst", "k");
    TFile::ScanForResources();
    std::weak_ptr<TAsset> watch;
    {
        TAssetMap map;
        map.AddAsset("keep.tst");
        // The temporary from GetAsset is gone after this line, so the map alone keeps the asset
        // alive until the block ends.
        watch = map.GetAsset("keep.tst");
        EXPECT_FALSE(watch.expired());
        EXPECT_EQ(TAssetManager::GetInstance()->GetAsset("keep.tst|key|"), watch.lock());
    }
    EXPECT_TRUE(watch.expired());
}
