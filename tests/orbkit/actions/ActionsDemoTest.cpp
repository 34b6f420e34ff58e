// The demo scene loads from its data file and animates: two seconds in, every effect is part way.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/data/SceneManager.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UITypes.h"
#include "orbkit/actions/OrbActionsTypes.h"
#include "orbkit/actions/OrbEaseMath.h"
#include "tests/orbkit/actions/ActionTestSupport.h"

namespace actions_test {
namespace {

class ActionsDemoTest : public ActionFixture {
protected:
    void Configure(engine::EngineConfig&) override {
        engine::RegisterUITypes();
        OrbKit::Actions::RegisterTypes();
    }
};

TEST_F(ActionsDemoTest, TwoSecondsInEveryEffectIsPartWay) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("scenes/ActionsDemo"));
    Step(122);  // built at the end of the first frame, started on the second
    auto find = [](const char* name) { return GameObject::Find(name); };
    ASSERT_TRUE(find("Actions Demo"));
    // The row of eases is 40 % along each curve (a 5 s leg from x = -2 by 4).
    const float along[] = {OrbEaseMath::SineInOut(0.4f), OrbEaseMath::BackInOut(0.4f),
                           OrbEaseMath::BounceOut(0.4f), OrbEaseMath::ElasticOut(0.4f, 0.3f),
                           OrbEaseMath::ExpoInOut(0.4f)};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(find(("Ease " + std::to_string(i)).c_str())->transform()->localPosition().x,
                    -2.0f + 4.0f * along[i], 0.03f)
            << i;
    // The fade is a third of the way back from transparent... two thirds faded.
    EXPECT_NEAR(find("Fader")->GetComponent<engine::SpriteRenderer>()->color.a, 1.0f / 3.0f, 0.02f);
    // The hop is in the air, the tint has reached its red.
    EXPECT_GT(find("Jumper")->transform()->localPosition().y, 0.5f);
    EXPECT_NEAR(find("Tinter")->GetComponent<engine::MeshRenderer>()->material()->color().r, 1.0f, 0.02f);
    EXPECT_EQ(Manager()->TargetCount(), 12u);
}

}  // namespace
}  // namespace actions_test
