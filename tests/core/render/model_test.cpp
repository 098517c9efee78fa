/*
 * Tests loading ".mesh" files into TModel, and the asset map that picks a loader for each name.
 * Mesh builds the file bytes, Put stores them, and TModel::Get parses and registers them. The data
 * is then compared in floating point with the integers that went in. Other tests cover refused and
 * shortened files, Restore after the file on disk has changed or gone, and the keys under which
 * the map's assets are registered.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "anm_fixture.h"
#include "core/platform/assetmanager.h"
#include "core/platform/assetmap.h"
#include "core/platform/file.h"
#include "core/render/animatedtexture.h"
#include "core/render/model.h"
#include "core/render/texture.h"
#include "recording_handler.h"
#include "support/image_files.h"

namespace {

// Writes four letters, the vertex and triangle counts as 16-bit numbers, 16 bytes per vertex and
// then the indices. The count is indices.size() / 3, so pass whole triangles.
std::vector<uint8_t> Mesh(const std::vector<std::array<int16_t, 8>>& vertices, const std::vector<uint16_t>& indices,
                          const char* magic = "TRIS") {
    kxtest::ByteBuilder b;
    b.Text(magic).U16(static_cast<uint16_t>(vertices.size())).U16(static_cast<uint16_t>(indices.size() / 3));
    for (const auto& v : vertices)
        for (int16_t value : v) b.I16(value);
    for (uint16_t i : indices) b.U16(i);
    return b.Data();
}

using ModelTest = RecordingAssetTest;
}  // namespace

// The eight numbers of a vertex are position, normal and texture coordinates, each divided by
// 1000: 500 becomes 0.5 and -32768 becomes -32.768.
TEST_F(ModelTest, ReadsVerticesInThousandths) {
    Put("tri.mesh", Mesh({{1000, -1000, 1, 0, 0, 1000, 500, -32768}, {0, 0, 0, 0, 0, 0, 0, 0}, {32767, 0, 0, 0, 0, 0, 0, 0}},
                         {0, 1, 2}));
    std::shared_ptr<TModel> m = TModel::Get("tri.mesh");
    ASSERT_NE(m, nullptr);
    const TModelData& d = *m->GetData();
    ASSERT_EQ(d.mVertices.size(), 3u);
    EXPECT_EQ(d.mVertices[0].pos, TVec3(1.0f, -1.0f, 0.001f));
    EXPECT_EQ(d.mVertices[0].normal, TVec3(0, 0, 1.0f));
    EXPECT_EQ(d.mVertices[0].uv, TVec2(0.5f, -32.768f));
    EXPECT_EQ(d.mVertices[2].pos.x, 32.767f);
    EXPECT_EQ(d.mIndices, (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(d.mName, str("tri.mesh"));
    EXPECT_EQ(TModel::Get("tri.mesh"), m);  // shared while held
    EXPECT_STREQ(m->GetTypeName(), "TModel");

    // Zero vertices and triangles make a valid model with empty lists, not a failed load.
    Put("empty.mesh", Mesh({}, {}));
    std::shared_ptr<TModel> empty = TModel::Get("empty.mesh");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->GetData()->mVertices.empty());
    EXPECT_TRUE(empty->GetData()->mIndices.empty());
}

TEST_F(ModelTest, RefusedFiles) {
    Put("upper.MESH", Mesh({}, {}));
    Put("wrong.mesh", Mesh({}, {}, "TRIX"));
    // A single vertex allows index 0 only, so the last index is out of range.
    Put("beyond.mesh", Mesh({{0, 0, 0, 0, 0, 0, 0, 0}}, {0, 0, 1}));
    std::vector<uint8_t> cut = Mesh({{5, 5, 5, 5, 5, 5, 5, 5}, {6, 6, 6, 6, 6, 6, 6, 6}}, {0, 1, 1});
    // The three indices take 6 of the 8 bytes, and the other 2 are the last value of the second
    // vertex. Its pos.x therefore survives as 0.006, while uv.y reads as 0.
    cut.resize(cut.size() - 8);  // the second vertex half there, the indices gone: read as 0
    Put("cut.mesh", cut);

    EXPECT_EQ(TModel::Get("upper.MESH"), nullptr);  // the extension test is case-sensitive: no message
    // Must come before the other loads, which do write to the log.
    EXPECT_TRUE(dbg.Lines().empty());
    EXPECT_EQ(TModel::Get("missing.mesh"), nullptr);
    EXPECT_TRUE(dbg.Contains("TModel::Init: Failed to load missing.mesh"));
    EXPECT_EQ(TModel::Get("wrong.mesh"), nullptr);
    EXPECT_EQ(TModel::Get("beyond.mesh"), nullptr);
    EXPECT_TRUE(dbg.Contains("TModel::Init: beyond.mesh refers to vertex 1 of 1"));
    // A refused model must not stay behind in the registry, where a later lookup would find it.
    EXPECT_EQ(TAssetManager::GetInstance()->GetAsset("beyond.mesh"), nullptr);

    std::shared_ptr<TModel> partial = TModel::Get("cut.mesh");
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->GetData()->mVertices[1].pos.x, 0.006f);
    EXPECT_EQ(partial->GetData()->mVertices[1].uv.y, 0.0f);
    EXPECT_EQ(partial->GetData()->mIndices, (std::vector<uint16_t>{0, 0, 0}));
}

TEST_F(ModelTest, RestoreReadsTheFileAgain) {
    std::string path = box.Write("assets/cube.mesh", Mesh({{1000, 0, 0, 0, 0, 0, 0, 0}}, {0, 0, 0}));
    TFile::ScanForResources();
    std::shared_ptr<TModel> m = TModel::Get("cube.mesh");
    ASSERT_NE(m, nullptr);
    // Overwrites the file in place under the same name, so no new scan is needed.
    box.Write("assets/cube.mesh", Mesh({{2000, 0, 0, 0, 0, 0, 0, 0}}, {0, 0, 0}));
    m->Restore();
    EXPECT_EQ(m->GetData()->mVertices[0].pos.x, 2.0f);
    std::filesystem::remove(path);
    m->Restore();
    EXPECT_TRUE(dbg.Contains("TModel::Init: Failed to load cube.mesh"));
    // A failed Restore drops the old data instead of keeping the previous mesh. The null data then
    // makes the next Restore return without trying the file or logging.
    EXPECT_EQ(m->GetData(), nullptr);
    dbg.Clear();
    m->Restore();  // no data: nothing to read again
    EXPECT_TRUE(dbg.Lines().empty());
}

TEST_F(ModelTest, AssetMapLoadsPicturesAnimationsAndMeshes) {
    Put("pics/both.jpg", kxtest::SolidJpeg(4, 4, 1, 1, 1));
    Put("pics/both.png", kxtest::EncodePng(kxtest::RgbaPng(2, 2, 0, 0, 0, 255)));
    Put("pics/sheet.png", kxtest::EncodePng(kxtest::RgbaPng(80, 20, 0, 0, 0, 255)));
    Put("pics/walk.anm", TwoFrames(2).Bytes());
    Put("shapes/tri.mesh", Mesh({{0, 0, 0, 0, 0, 0, 0, 0}}, {0, 0, 0}));
    TAssetMap map;
    // The list ends at the null pointer. The backslash name is looked up below with a forward
    // slash, and "?mipmap" is an option carried in the name.
    const char* names[] = {"pics\\both", "pics/walk", "shapes/tri", "pics/both.png?mipmap", nullptr};
    map.AddAssets(names);

    std::shared_ptr<TTexture> both = map.Get<TTexture>("pics/both");
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->GetData()->mFileName, str("pics/both.jpg"));  // ".jpg" is tried before ".png"
    // The same texture answers to the name as asked for and to the name with the extension that
    // was found.
    EXPECT_EQ(TTexture::InternalGet("pics/both:tex"), both);
    EXPECT_EQ(TTexture::InternalGet("pics/both.jpg:tex"), both);
    std::shared_ptr<TAnimatedTexture> walk = map.Get<TAnimatedTexture>("pics/walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(TAnimatedTexture::InternalGet("pics/walk::"), walk);
    std::shared_ptr<TModel> tri = map.Get<TModel>("shapes/tri");
    ASSERT_NE(tri, nullptr);
    EXPECT_EQ(TAssetManager::GetInstance()->GetAsset("shapes/tri"), tri);
    std::shared_ptr<TTexture> mip = map.Get<TTexture>("pics/both.png?mipmap");
    ASSERT_NE(mip, nullptr);
    // The option sets the flag and stays part of the key, so this texture is registered apart from
    // the plain one.
    EXPECT_TRUE(mip->GetData()->HasFlag(TTextureData::kMipmap));
    EXPECT_EQ(TTexture::InternalGet("pics/both.png?mipmap:tex"), mip);
}
