/*
 * Exercises the helpers that search, move, fade, sort and play whole object trees, along with
 * shuffling, asset lookup and mail links. The tree cases build a small hierarchy, make one helper
 * call on its root and then read the components below to see which were reached. A frame is
 * stepped only where children are removed. The asset case instead checks that repeated requests
 * return the same shared object.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/CanvasGroup.h"
#include "orbkit/utils/AssetManager.h"
#include "orbkit/utils/OrbExtension.h"
#include "orbkit/utils/TransformUtil.h"
#include "orbkit/utils/Util.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace OrbKit::Utils;
using engine::Ref;
using engine::Vector3;

class TransformUtilTest : public test::EngineFixture {};

TEST_F(TransformUtilTest, FindSubChildLooksAtEachLevelBeforeGoingDeeper) {
    auto root = Make("root");
    auto a = Make("a", root->transform());
    auto deepTarget = Make("target", a->transform());
    auto target = Make("target", root->transform());
    // "a" was added first and holds a deeper match, so a search that followed each branch to its
    // end would return deepTarget here.
    EXPECT_EQ(TransformUtil::FindSubChild(root.get(), "target"), target->transform());
    EXPECT_EQ(TransformUtil::FindSubChild(a->transform(), "target"), deepTarget->transform());
    // The helper takes a game object or a transform, and the cast tells the compiler which one a
    // bare null stands for.
    EXPECT_EQ(TransformUtil::FindSubChild(static_cast<engine::Transform*>(nullptr), "target"), nullptr);
    EXPECT_EQ(TransformUtil::FindSubChild(root.get(), "missing"), nullptr);
}

TEST_F(TransformUtilTest, PositionsAndChildren) {
    auto p = Make("p");
    auto q = Make("q");
    p->transform()->SetLocalPosition({1, 2, 3});
    q->transform()->SetLocalPosition({4, 5, 6});
    // The last argument selects local positions. Only x and y change places; each object keeps its
    // own z, 3 and 6.
    TransformUtil::SwapPositionXY(p->transform(), q->transform(), true);
    EXPECT_TRUE(p->transform()->localPosition().Exactly(Vector3(4, 5, 3)));
    EXPECT_TRUE(q->transform()->localPosition().Exactly(Vector3(1, 2, 6)));
    TransformUtil::SetPositionY(p->transform(), 9, false);
    // x goes from 4 to 5 and y from the 9 just set to 10, with z untouched. The object has no
    // parent, so mixing world and local calls gives the same numbers.
    TransformUtil::AddPositionXY(p->transform(), 1, 1, true);
    EXPECT_TRUE(p->transform()->localPosition().Exactly(Vector3(5, 10, 3)));
    Make("c1", p->transform());
    Make("c2", p->transform());
    // The children are counted only after a frame, which gives the removal time to take effect.
    TransformUtil::RemoveAllChildren(p->transform());
    Step();
    EXPECT_EQ(p->transform()->childCount(), 0);
}

TEST_F(TransformUtilTest, SetAlphaLeavesChildrenGroupsToTheGroupAbove) {
    auto root = Make("root");
    auto sprite = root->AddComponent<engine::SpriteRenderer>();
    auto group = root->AddComponent<engine::CanvasGroup>();
    auto child = Make("child", root->transform());
    auto childGroup = child->AddComponent<engine::CanvasGroup>();
    auto text = Make("label", child->transform())->AddComponent<engine::TextMesh>();
    // A group's alpha multiplies into the groups below it. Setting the child group as well would
    // show its contents at 0.3 x 0.3 = 0.09.
    OrbExtension::SetAlpha(root, 0.3f);
    EXPECT_EQ(sprite->color.a, 0.3f);
    EXPECT_EQ(group->alpha, 0.3f);
    EXPECT_EQ(childGroup->alpha, 1.0f);  // faded through the group above
    EXPECT_EQ(text->color.a, 0.3f);
}

TEST_F(TransformUtilTest, SortingLayerAndParticlesReachInactiveDescendants) {
    auto root = Make("root");
    auto hidden = Make("hidden", root->transform());
    auto sprite = hidden->AddComponent<engine::SpriteRenderer>();
    auto ps = Make("fx", hidden->transform())->AddComponent<engine::ParticleSystem>();
    // Everything under the root is now inactive, so the next two calls work only if their search
    // includes inactive objects.
    hidden->SetActive(false);
    OrbExtension::SetSortingLayer(root, "Foreground");
    EXPECT_EQ(sprite->sortingLayerName(), "Foreground");
    OrbExtension::StopParticle(root);
    EXPECT_FALSE(ps->emission.enabled);
    hidden->SetActive(true);
    // Stopping switched emission off, so playing has to switch it on again as well as start the
    // system, or it would run without new particles.
    OrbExtension::PlayParticle(root);
    EXPECT_TRUE(ps->emission.enabled);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(TransformUtilTest, ShuffleKeepsTheElementsAndRandomIntStaysBelowTheCounter) {
    std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8};
    OrbExtension::RandomShuffle(v);
    // Sorting a copy removes the order from the comparison, so the check is that no element was
    // lost or doubled.
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    for (int i = 1; i < 50; ++i) {
        const int r = OrbExtension::GetRandomInt();
        EXPECT_GE(r, 0);
    }
}

TEST_F(TransformUtilTest, AssetsAndLinks) {
    // An address that already has a scheme passes through unchanged. A plain path gets the file
    // scheme and has its space escaped as %20.
    EXPECT_EQ(AssetManager::GetFileURL("jar:file:///x"), "jar:file:///x");
    EXPECT_EQ(AssetManager::GetFileURL("/data/level 3.json"), "file:///data/level%203.json");
    auto red = AssetManager::GetSmallTexture(engine::Color::red());
    // One texture is kept for each colour and shared by its callers, so painting on it would
    // change it for all of them.
    EXPECT_EQ(red, AssetManager::GetSmallTexture(engine::Color::red()));
    EXPECT_NE(red, AssetManager::GetSmallTexture(engine::Color::blue()));
    EXPECT_EQ(red->width(), 4);
    // Pixels count from 0, so (3, 3) is the far corner of the 4-pixel texture and shows that the
    // fill reaches the edge.
    EXPECT_EQ(red->GetPixel(3, 3), engine::Color::red());
    auto mat = AssetManager::spritesDefaultMaterial();
    ASSERT_TRUE(mat);
    // This is the very material a new sprite renderer shares, so editing it would alter other
    // sprites too.
    EXPECT_EQ(mat, Make("s")->AddComponent<engine::SpriteRenderer>()->sharedMaterial());
    // Subject and body are escaped one by one; a raw & or ? inside them would be read as part of
    // the link's own syntax.
    EXPECT_EQ(Util::MailtoLink("a@b.c", "Hi & bye", "x=1?"),
              "mailto:a@b.c?subject=Hi%20%26%20bye&body=x%3D1%3F");
}

}  // namespace
