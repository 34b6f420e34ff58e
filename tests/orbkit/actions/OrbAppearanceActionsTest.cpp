// Fades, tints, blinking, show and hide, activation, callbacks and removal, and the appearance helpers of
// OrbActionExtension they stand on, on real renderers, canvas groups and UI graphics.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "orbkit/actions/OrbBlink.h"
#include "orbkit/actions/OrbCallFunc.h"
#include "orbkit/actions/OrbComponentFade.h"
#include "orbkit/actions/OrbDestroy.h"
#include "orbkit/actions/OrbFade.h"
#include "orbkit/actions/OrbMoveBy.h"
#include "orbkit/actions/OrbRemoveSelf.h"
#include "orbkit/actions/OrbRepeat.h"
#include "orbkit/actions/OrbTint.h"
#include "orbkit/actions/OrbVisibility.h"
#include "pools/ObjectPool.h"
#include "tests/orbkit/actions/ActionTestSupport.h"

namespace actions_test {
namespace {

using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using engine::SpriteRenderer;
namespace X = OrbActionExtension;

// Timing in these tests rests on one rule: the first Step after RunAction samples an action at
// time 0, and later steps add their delta. Step(2, 0.5f) therefore leaves a one-second action at
// its midpoint, and Step(3, 0.5f) at its end.
class OrbAppearanceActionsTest : public ActionFixture {
protected:
    // Sets the alpha only, so a test can start a sprite from an opacity that no default would
    // give.
    Ref<SpriteRenderer> Sprite(const std::string& name, engine::Transform* parent = nullptr,
                               float alpha = 1.0f) {
        auto sr = Make(name, parent)->AddComponent<SpriteRenderer>();
        sr->color.a = alpha;
        return sr;
    }
    // A new Material is built on each call, so a colour written through one mesh cannot show up on
    // another. The shader name matters: the helpers look for "_Color", which "Unlit/Texture" lacks
    // here.
    Ref<MeshRenderer> Mesh(const std::string& name, const std::string& shader,
                           engine::Transform* parent = nullptr) {
        auto mr = Make(name, parent)->AddComponent<MeshRenderer>();
        mr->SetSharedMaterial(std::make_shared<Material>(shader));
        return mr;
    }
    // Wraps the owner of a component in a Ref, because RunAction and the object helpers take the
    // object and not the renderer.
    static Ref<GameObject> Obj(const Ref<engine::Component>& c) { return Ref<GameObject>(c->gameObject()); }
};

// The child starts at 0.7 so that a fade leaking past the group would show: it would have ended at
// 1.0 like the group.
TEST_F(OrbAppearanceActionsTest, FadeInChangesOnlyTheCanvasGroupWhenThereIsOne) {
    auto panel = Make("panel");
    auto group = panel->AddComponent<engine::CanvasGroup>();
    auto child = Sprite("child", panel->transform(), 0.7f);
    X::RunAction(panel, std::make_shared<OrbFadeIn>(1.0f));
    Step(3, 0.5f);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(child->color.a, 0.7f);
}

// Both sprites start opaque, so 0.5 at the midpoint proves that the fade restarts from 0. A fade
// from the found alpha, 1 to 1, would read 1.0 here. The sprite under the mesh shows that the walk
// goes deeper than direct children.
TEST_F(OrbAppearanceActionsTest, FadeInWithoutCanvasGroupReachesSpritesAndMaterialsBelow) {
    auto root = Sprite("root", nullptr, 1.0f);
    auto mesh = Mesh("mesh", "Standard", root->transform());
    auto deep = Sprite("deep", mesh->transform(), 1.0f);
    X::RunAction(Obj(root), std::make_shared<OrbFadeIn>(1.0f));
    Step(2, 0.5f);
    EXPECT_EQ(root->color.a, 0.5f);
    EXPECT_EQ(mesh->material()->color().a, 0.5f);
    EXPECT_EQ(deep->color.a, 0.5f);
}

// The start value is read from the object: halfway from 1.0 to 0.2 is 1.0 - 0.8 * 0.5 = 0.6.
TEST_F(OrbAppearanceActionsTest, FadeToRunsFromTheOpacityFoundAtTheStart) {
    auto sprite = Sprite("s");
    X::RunAction(Obj(sprite), std::make_shared<OrbFadeTo>(1.0f, 0.2f));
    Step(2, 0.5f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.6f);
    Step(1, 0.5f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.2f);
}

// Unlike OrbFadeTo, the start alpha is captured in the constructor. The 1.0 written afterwards is
// overwritten by 0.3 on the first step, and halfway to 0 gives 0.15.
TEST_F(OrbAppearanceActionsTest, SpriteFadeToStartsFromTheAlphaItWasMadeWith) {
    auto sprite = Sprite("s", nullptr, 0.3f);
    auto fade = std::make_shared<OrbSpriteFadeTo>(sprite, 1.0f, 0.0f);
    sprite->color.a = 1.0f;
    // The action holds its own sprite, so the object it runs on only drives the time and needs no
    // renderer.
    X::RunAction(Make("runner"), fade);
    Step(1, 0.5f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.3f);
    Step(1, 0.5f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.15f);
}

TEST_F(OrbAppearanceActionsTest, GraphicsFadeFromTheirOwnAlphasAndAnEmptyArrayIsReported) {
    auto canvasObj = Make("canvas");
    auto a = Make("a", canvasObj->transform())->AddComponent<engine::Image>();
    auto b = Make("b", canvasObj->transform())->AddComponent<engine::Text>();
    a->color.a = 1.0f;
    b->color.a = 0.5f;
    X::RunAction(canvasObj, OrbGraphicsFadeTo::Create(1.0f, 0.0f, {a, b}));
    Step(2, 0.5f);
    EXPECT_FLOAT_EQ(a->color.a, 0.5f);
    EXPECT_FLOAT_EQ(b->color.a, 0.25f);

    // An empty list is logged but still yields an action that can be run. The steps below sample
    // it at 0, 0.25 and 0.5, which is its whole duration.
    auto empty = OrbGraphicsFadeTo::Create(0.5f, 0.0f, {});
    EXPECT_TRUE(Logged("At least one text!"));
    auto runner = Make("runner");
    X::RunAction(runner, empty);
    Step(3, 0.25f);
    EXPECT_EQ(Running(runner), 0);  // it ran its duration, doing nothing
    auto sprites = OrbSpriteRendererFadeTo::Create(1.0f, 1.0f, {Sprite("s1", nullptr, 0.0f)});
    X::RunAction(runner, sprites);
    Step(2, 0.5f);
    EXPECT_FLOAT_EQ(sprites->sp[0]->color.a, 0.5f);
}

// The material starts with alpha 0.5, and the first step already writes 1 while the colour is
// still black. The tint replaces alpha at once instead of blending it.
TEST_F(OrbAppearanceActionsTest, TintsSetTheMaterialAlphaToOne) {
    auto mesh = Mesh("m", "Standard");
    mesh->material()->SetColor(Color(0, 0, 0, 0.5f));
    X::RunAction(Obj(mesh), std::make_shared<OrbTintTo>(1.0f, 1.0f, 0.5f, 0.0f));
    Step(1, 0.5f);
    EXPECT_EQ(mesh->material()->color(), Color(0, 0, 0, 1));
    Step(1, 0.5f);
    EXPECT_EQ(mesh->material()->color(), Color(0.5f, 0.25f, 0, 1));
    // Without the stop, the half-finished OrbTintTo would go on writing the same colour as the
    // OrbTintBy started next.
    X::StopAllActions(Obj(mesh));
    // The delta is added to the colour found at the start: (0.5, 0.25, 0) plus 0.5 on each channel
    // ends at (1.0, 0.75, 0.5).
    X::RunAction(Obj(mesh), std::make_shared<OrbTintBy>(1.0f, 0.5f, 0.5f, 0.5f));
    Step(3, 0.5f);
    EXPECT_EQ(mesh->material()->color(), Color(1.0f, 0.75f, 0.5f, 1));
}

TEST_F(OrbAppearanceActionsTest, BlinkHidesTheFirstHalfOfEachSliceAndRestoresVisibility) {
    // Both start states are needed: an end that merely enabled the renderer would pass for the
    // visible sprite and fail for the hidden one.
    for (bool startVisible : {true, false}) {
        auto sprite = Sprite(startVisible ? "on" : "off");
        sprite->SetEnabled(startVisible);
        X::RunAction(Obj(sprite), std::make_shared<OrbBlink>(1.0f, 5));
        Step(1, 0.05f);  // t = 0
        // The step for time 0 has been taken, so k counts elapsed slices of 0.05. The loop stops
        // at 19 because step 20 completes the second and restores the renderer.
        for (int k = 1; k < 20; ++k) {
            Step(1, 0.05f);
            // Slices of 0.2: hidden at 0, 0.05 (and at the middle, 0.1, which the float sum may put on either
            // side), shown at 0.15.
            if (k % 4 == 2) continue;
            // With k = 3 the time is 0.15, in the shown half of the first slice. With k = 4 it is
            // 0.2, where the next slice begins hidden.
            EXPECT_EQ(sprite->enabled(), k % 4 == 3) << "frame " << k;
        }
        Step(1, 0.05f);  // the end: Stop restores
        EXPECT_EQ(sprite->enabled(), startVisible);
        EXPECT_EQ(Running(Obj(sprite)), 0);
    }
}

// Hide works on the material's alpha and show on the renderer's enabled flag, so the two do not
// undo each other: a mesh hidden and then shown is enabled but still fully transparent.
TEST_F(OrbAppearanceActionsTest, HideThenShowLeavesTheMaterialAlphaAtZero) {
    auto mesh = Mesh("m", "Standard");
    mesh->SetEnabled(false);
    X::RunAction(Obj(mesh), std::make_shared<OrbHide>());  // acts inside RunAction
    EXPECT_EQ(mesh->material()->color().a, 0.0f);
    EXPECT_FALSE(mesh->enabled());
    X::RunAction(Obj(mesh), std::make_shared<OrbShow>());
    EXPECT_TRUE(mesh->enabled());
    EXPECT_EQ(mesh->material()->color().a, 0.0f);
}

// Three toggles go hidden, shown, hidden. A repeat that lost or added one run would leave the
// sprite enabled.
TEST_F(OrbAppearanceActionsTest, ToggleRepeatedThreeTimesTogglesThreeTimes) {
    auto sprite = Sprite("s");
    X::Repeat(Obj(sprite), 3, OrbFiniteTimeActionPtr(std::make_shared<OrbToggleVisibility>()));
    Step(3);
    EXPECT_FALSE(sprite->enabled());
}

// No Step is taken, so both actions must take effect inside RunAction. The second one is started
// on an object that is inactive at that moment.
TEST_F(OrbAppearanceActionsTest, EnabledAndDisabledActivateTheObjectWhenStarted) {
    auto obj = Make("obj");
    X::RunAction(obj, OrbDisabled::Create());
    EXPECT_FALSE(obj->activeSelf());
    X::RunAction(obj, std::make_shared<OrbEnabled>());
    EXPECT_TRUE(obj->activeSelf());
}

TEST_F(OrbAppearanceActionsTest, CallbackAfterAMoveGetsTheMovedObjectOnce) {
    auto obj = Make("obj");
    std::vector<Vector3> seen;
    auto call = std::make_shared<OrbCallFuncN>(
        [&](Ref<GameObject> g) { seen.push_back(g->transform()->localPosition()); });
    X::RunActions(obj, {std::make_shared<OrbMoveBy>(0.5f, Vector3(2, 0, 0)), call});
    // The steps fall at 0, 0.25, 0.5, 0.75 and 1.0. The move ends on the third, and the remaining
    // two would expose a repeated callback.
    Step(5, 0.25f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], Vector3(2, 0, 0));
}

// The action object holds no "already called" mark: running it twice calls back twice. That mark
// belongs to the state made by each start.
TEST_F(OrbAppearanceActionsTest, EveryRunCallsBackOnceAndAStateNeverTwice) {
    auto obj = Make("obj");
    int calls = 0;
    auto call = std::make_shared<OrbCallFunc>([&] { ++calls; });
    X::RunAction(obj, call);
    X::RunAction(obj, call);
    Step(2);
    EXPECT_EQ(calls, 2);
    // Drives one state by hand, without the fixture's steps. Two updates on it may raise the count
    // by one only, from 2 to 3.
    auto state = std::static_pointer_cast<OrbFiniteTimeActionState>(call->StartAction(obj));
    state->Update(0.0f);
    state->Update(1.0f);
    EXPECT_EQ(calls, 3);
    // Data and object callbacks get what they were given.
    std::any got;
    X::RunAction(
        obj, std::make_shared<OrbCallFuncND>([&](Ref<GameObject>, std::any d) { got = d; }, std::any(42)));
    // Adds its payload of 10 to the count, so the final 13 is 3 earlier calls plus this one.
    X::RunAction(obj, std::make_shared<OrbCallFuncO>([&](std::any o) { calls += std::any_cast<int>(o); },
                                                     std::any(10)));
    Step();
    EXPECT_EQ(std::any_cast<int>(got), 42);
    EXPECT_EQ(calls, 13);
    // An empty callback does nothing.
    X::RunAction(obj, std::make_shared<OrbCallFunc>());
    Step();
}

TEST_F(OrbAppearanceActionsTest, CallbackOfADestroyedComponentDoesNothing) {
    class Listener : public engine::Component {
    public:
        void Done() { ++done; }
        int done = 0;
    };
    auto listener = Make("listener")->AddComponent<Listener>();
    int* counter = &listener->done;
    int before = *counter;
    // The action stores this delegate and is run twice below, once while the listener lives and
    // once after it is destroyed.
    auto call = std::make_shared<OrbCallFunc>(engine::Delegate<void()>(listener.get(), &Listener::Done));
    X::RunAction(Make("obj"), call);
    Step();
    EXPECT_EQ(listener->done, before + 1);
    engine::Object::Destroy(listener);
    // Lets the requested destruction be carried out before the action runs again.
    Step();
    X::RunAction(Make("obj2"), call);
    Step();  // the delegate is guarded: no call into a destroyed component
}

TEST_F(OrbAppearanceActionsTest, RemoveSelfAtTheEndOfASequenceDestroysTheObjectInThatStep) {
    auto obj = Make("obj");
    // The recorder fills 0.5 seconds, so the steps at 0 and 0.25 leave the object alone. The step
    // at 0.5 finishes it and starts the removal within the same frame.
    X::RunActions(obj, {Rec(0.5f), std::make_shared<OrbRemoveSelf>()});
    Step(2, 0.25f);
    EXPECT_TRUE(obj && !obj->IsDestroyRequested());
    Step(1, 0.25f);
    EXPECT_FALSE(obj);  // reached and torn down at the end of that frame
}

TEST_F(OrbAppearanceActionsTest, DestroyActionHandsAPooledObjectBackToItsPool) {
    ObjectPool::Preload("prefabs/actions/Spark", 1);
    Step();
    auto spark = ObjectPool::GetObject("prefabs/actions/Spark", true);
    ASSERT_TRUE(spark);
    // The pooled object goes back well inside the two-second delay: only three steps of 0.25
    // follow. It stays alive but inactive, and the idle count returns to the one that was
    // preloaded.
    X::RunAction(spark, std::make_shared<OrbDestroy>(2.0f));
    Step(3, 0.25f);
    EXPECT_TRUE(spark);
    EXPECT_FALSE(spark->activeSelf());
    EXPECT_EQ(ObjectPool::Instance()->IdleCount("prefabs/actions/Spark"), 1);
    // A plain object is destroyed after the delay.
    auto plain = Make("plain");
    // Without a pool the delay does count: the object outlives the first step of 0.25 and is gone
    // after three more.
    X::RunAction(plain, std::make_shared<OrbDestroy>(0.5f));
    Step(1, 0.25f);
    EXPECT_TRUE(plain);
    Step(3, 0.25f);
    EXPECT_FALSE(plain);
}

TEST_F(OrbAppearanceActionsTest, OpacityHelpers) {
    auto plain = Mesh("plain", "Unlit/Texture");
    auto child = Sprite("child", plain->transform(), 1.0f);
    EXPECT_EQ(X::getOpacity(Obj(plain)), 0.0f);  // a material without "_Color"
    // A material without the property is skipped, not given one, yet the call still goes on to the
    // child.
    X::setOpacity(Obj(plain), 0.25f);
    EXPECT_FALSE(plain->material()->HasProperty("_Color"));
    EXPECT_EQ(child->color.a, 0.25f);
    EXPECT_EQ(X::getOpacity(Ref<GameObject>()), 0.0f);

    auto panel = Make("panel");
    auto group = panel->AddComponent<engine::CanvasGroup>();
    auto inner = Sprite("inner", panel->transform(), 0.8f);
    // A canvas group takes the value alone and the walk ends there, so the sprite inside keeps its
    // 0.8.
    X::setOpacity(panel, 0.1f);
    EXPECT_EQ(group->alpha, 0.1f);
    EXPECT_EQ(inner->color.a, 0.8f);
    EXPECT_EQ(X::getOpacity(panel), 0.1f);

    X::Hide(panel);  // ignores canvas groups
    EXPECT_EQ(inner->color.a, 0.0f);
    EXPECT_EQ(group->alpha, 0.1f);

    auto text = Make("t")->AddComponent<engine::Text>();
    X::setTextOpacity(Ref<GameObject>(text->gameObject()), 0.4f);
    EXPECT_EQ(X::getOpacity(text), 0.4f);
    // Only red, green and blue are taken. The alpha of 1 passed in is dropped and the text keeps
    // its 0.4.
    X::setColorWithOutOpacity(text, Color(1, 0, 0, 1));
    EXPECT_EQ(text->color, Color(1, 0, 0, 0.4f));

    // An object with no renderer or graphic reads as transparent black here, and as not visible
    // below.
    EXPECT_EQ(X::getColor(Make("bare")), Color(0, 0, 0, 0));
    EXPECT_TRUE(X::getVisible(Obj(child)));
    X::setVisible(Obj(child), false);
    EXPECT_FALSE(child->enabled());
    EXPECT_FALSE(X::getVisible(Make("bare2")));
}

// Actions that go to an absolute target throw, since they have no opposite to build. The others
// return their counterpart, or a copy with the delta negated or the settings kept.
TEST_F(OrbAppearanceActionsTest, ReverseTable) {
    EXPECT_THROW(std::make_shared<OrbFadeTo>(1.0f, 0.5f)->Reverse(), OrbNotImplementedError);
    EXPECT_THROW(OrbGraphicsFadeTo::Create(1.0f, 0.5f, {})->Reverse(), OrbNotImplementedError);
    // The constructor reads the sprite's alpha, yet it must accept a null Ref here, or the
    // expected exception would never be reached.
    EXPECT_THROW(std::make_shared<OrbSpriteFadeTo>(Ref<SpriteRenderer>(), 1.0f, 0.5f)->Reverse(),
                 OrbNotImplementedError);
    EXPECT_THROW(OrbSpriteRendererFadeTo::Create(1.0f, 0.5f, {})->Reverse(), OrbNotImplementedError);
    EXPECT_THROW(std::make_shared<OrbTintTo>(1.0f, 1, 1, 1)->Reverse(), OrbNotImplementedError);
    EXPECT_TRUE(std::dynamic_pointer_cast<OrbFadeOut>(std::make_shared<OrbFadeIn>(2.0f)->Reverse()));
    EXPECT_EQ(std::make_shared<OrbFadeOut>(2.0f)->Reverse()->Duration(), 2.0f);
    EXPECT_TRUE(
        std::dynamic_pointer_cast<OrbSpineFadeOut>(std::make_shared<OrbSpineFadeIn>(1.0f)->Reverse()));
    EXPECT_TRUE(std::dynamic_pointer_cast<OrbHide>(std::make_shared<OrbShow>()->Reverse()));
    EXPECT_TRUE(std::dynamic_pointer_cast<OrbShow>(std::make_shared<OrbHide>()->Reverse()));
    // Reversing either activation action gives OrbShow, which acts on renderers, so the reverse
    // does not switch the object's active state back.
    EXPECT_TRUE(std::dynamic_pointer_cast<OrbShow>(std::make_shared<OrbEnabled>()->Reverse()));
    EXPECT_TRUE(std::dynamic_pointer_cast<OrbShow>(OrbDisabled::Create()->Reverse()));
    auto plain = std::make_shared<OrbToggleVisibility>()->Reverse();
    const OrbFiniteTimeAction& plainRef = *plain;
    // The exact type is compared because a dynamic cast to the base class would also accept a
    // toggle.
    EXPECT_EQ(typeid(plainRef), typeid(OrbActionInstant));
    auto callReverse = std::make_shared<OrbCallFuncN>()->Reverse();
    const OrbFiniteTimeAction& callRef = *callReverse;
    EXPECT_EQ(typeid(callRef), typeid(OrbActionInstant));
    auto tint =
        std::dynamic_pointer_cast<OrbTintBy>(std::make_shared<OrbTintBy>(1.0f, 0.1f, 0.2f, 0.3f)->Reverse());
    ASSERT_TRUE(tint);
    // The delta is negated channel by channel. Green, 0.2, stands for the three.
    EXPECT_EQ(tint->DeltaG, -0.2f);
    auto blink = std::dynamic_pointer_cast<OrbBlink>(std::make_shared<OrbBlink>(1.0f, 4)->Reverse());
    ASSERT_TRUE(blink);
    EXPECT_EQ(blink->Times, 4u);
    EXPECT_EQ(
        std::dynamic_pointer_cast<OrbDestroy>(std::make_shared<OrbDestroy>(1.5f)->Reverse())->_delayTime,
        1.5f);
    EXPECT_FALSE(std::dynamic_pointer_cast<OrbRemoveSelf>(std::make_shared<OrbRemoveSelf>(false)->Reverse())
                     ->IsNeedCleanUp);
}

}  // namespace
}  // namespace actions_test
