// The lookup of live materials and textures: made, copied and loaded ones are found while they live, and
// the lookup's own references go with its result.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/LoadedAssets.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

template <typename T>
bool Contains(const std::vector<std::shared_ptr<T>>& found, const std::shared_ptr<T>& item) {
    return std::find(found.begin(), found.end(), item) != found.end();
}

TEST(LoadedAssetsTest, FindsLiveMaterialsAndTexturesAndTheirCopies) {
    auto texture = std::make_shared<Texture2D>(4, 4);
    auto material = std::make_shared<Material>("Standard");
    material->mainTexture = texture;
    auto copy = std::make_shared<Material>(*material);  // a renderer's own material
    {
        auto materials = FindLoadedMaterials();
        auto textures = FindLoadedTextures();
        EXPECT_TRUE(Contains(materials, material));
        EXPECT_TRUE(Contains(materials, copy));
        EXPECT_TRUE(Contains(textures, texture));
        EXPECT_EQ(texture.use_count(), 4);  // this test, the two materials and the lookup
    }
    EXPECT_EQ(texture.use_count(), 3);

    std::weak_ptr<Material> gone = copy;
    copy.reset();
    EXPECT_TRUE(gone.expired());
    const auto materials = FindLoadedMaterials();
    EXPECT_EQ(std::count_if(materials.begin(), materials.end(), [](const auto& m) { return !m; }), 0);
    EXPECT_TRUE(Contains(materials, material));
}

TEST(LoadedAssetsTest, ObjectsNotOwnedBySharedPointersAreLeftOut) {
    Texture2D onStack(2, 2);
    for (const auto& t : FindLoadedTextures()) EXPECT_NE(t.get(), &onStack);
}

}  // namespace
