// Enemies, bullets and bombs over real frames and real triggers: hit points, "die", the first enemy only,
// a bomb's delayed blast, and the spawners and walkers around them.
#include <gtest/gtest.h>

#include "demo/Bomb.h"
#include "demo/Bullets.h"
#include "demo/DemoDestroyMe.h"
#include "demo/Enemy.h"
#include "demo/Generator.h"
#include "demo/MoveAhead.h"
#include "demo/MoveTowards.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "navigation/MoveTarget.h"
#include "tests/demo/DemoFixture.h"

namespace {

using namespace VIZDemo;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// Counts what an object hears, to see "die" arrive before the object goes.
struct Ears : engine::Component, BaseNotification {
    static inline std::vector<std::string> heard;
    void OnNotify(const std::string& str) override { heard.push_back(str); }
};

class CombatTest : public test::DemoFixture {
protected:
    // An enemy as the shooter's: a box on a kinematic body.
    Ref<Enemy> MakeEnemy(Vector3 at, int hp = 10) {
        auto obj = Make("Enemy");
        obj->transform()->SetPosition(at);
        obj->AddComponent<engine::BoxCollider>();
        obj->AddComponent<engine::Rigidbody>()->isKinematic = true;
        auto enemy = obj->AddComponent<Enemy>();
        enemy->hp = hp;
        return enemy;
    }
    Ref<Bullets> MakeBullet(Vector3 at, Vector3 size = {0.2f, 0.2f, 0.2f}) {
        auto obj = Make("Bullet");
        obj->transform()->SetPosition(at);
        auto box = obj->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        obj->AddComponent<engine::Rigidbody>()->isKinematic = true;
        return obj->AddComponent<Bullets>();
    }
    // A template of one empty object, for impacts, blasts and spawns.
    std::shared_ptr<StoredObject> Stored(const std::string& name) { return StoredObject::Of(Make(name)); }
    int Count(const std::string& name) {
        int n = 0;
        engine().ForEachGameObject([&](GameObject& g) {
            n += g.name() == name;
            return true;
        });
        return n;
    }
};

TEST_F(CombatTest, TenHitPointsDieAtTheEleventhHitAndTheWalkersStop) {
    auto enemy = MakeEnemy({0, 0, 0});
    Ears::heard.clear();
    enemy->gameObject()->AddComponent<Ears>();
    auto impact = Stored("Spark");
    for (int hit = 1; hit <= 11; ++hit) {
        auto bullet = MakeBullet({0, 0, 0});
        bullet->impactTemplate = impact;
        Step(2);  // the fixed step meets them; the bullet is gone, the damage (delay 0) lands a frame later
        EXPECT_FALSE(bullet) << hit;
        Step();
        if (hit < 11) {
            ASSERT_TRUE(enemy) << hit;
            EXPECT_EQ(enemy->hp, 10 - hit);
        }
    }
    EXPECT_FALSE(enemy);
    EXPECT_EQ(Ears::heard, std::vector<std::string>{"die"});  // heard once, before the object went
    EXPECT_EQ(Count("Spark(Clone)"), 11);                     // one impact per hit, where the bullet was
}

TEST_F(CombatTest, ABulletDamagesTheFirstEnemyItMeetsOnly) {
    auto a = MakeEnemy({0, 0, 0});
    auto b = MakeEnemy({0.3f, 0, 0});
    auto bullet = MakeBullet({0.15f, 0, 0}, {0.4f, 0.4f, 0.4f});  // inside both at once
    bullet->power = 3;
    Step(3);
    EXPECT_EQ(a->hp + b->hp, 17);
    EXPECT_FALSE(bullet);

    auto wall = Make("Wall");  // not an enemy: ignored, the bullet flies on
    wall->AddComponent<engine::BoxCollider>();
    wall->transform()->SetPosition({5, 0, 0});
    auto passing = MakeBullet({5, 0, 0});
    Step(3);
    EXPECT_TRUE(passing);
}

TEST_F(CombatTest, ABombHitsWhatIsInsideItsTriggerOnceAfterItsDelay) {
    auto inside1 = MakeEnemy({0, 0, 0}, 3);
    auto inside2 = MakeEnemy({1, 0, 0}, 3);
    auto leaving = MakeEnemy({-1, 0, 0}, 3);
    auto outside = MakeEnemy({6, 0, 0}, 3);
    auto bombObj = Make("Bomb");
    auto trigger = bombObj->AddComponent<engine::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {3, 1, 3};
    bombObj->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto bomb = bombObj->AddComponent<Bomb>();
    bomb->power = 2;
    bomb->explodeStartDelay = 1;
    bomb->damageDelay = 0.5f;
    bomb->explosionTemplate = Stored("Blast");
    Step(5);
    EXPECT_EQ(bomb->enemySet.size(), 3u);
    leaving->transform()->SetPosition({-10, 0, 0});
    Step(5);
    EXPECT_EQ(bomb->enemySet.size(), 2u);
    Step(52);  // 1 s: the blast, the bomb gone; the damage half a second later
    EXPECT_FALSE(bombObj);
    EXPECT_EQ(engine::GameObject::Find("Blast(Clone)")->transform()->position(), Vector3(0, 0, 0));
    EXPECT_EQ(inside1->hp, 3);
    Step(31);
    EXPECT_EQ(inside1->hp, 1);
    EXPECT_EQ(inside2->hp, 1);
    EXPECT_EQ(leaving->hp, 3);
    EXPECT_EQ(outside->hp, 3);
}

TEST_F(CombatTest, ABombWhoseEnemiesDiedFirstStillExplodes) {
    auto doomed = MakeEnemy({0, 0, 0}, 0);
    auto other = MakeEnemy({0.5f, 0, 0}, 5);
    auto bombObj = Make("Bomb");
    bombObj->AddComponent<engine::BoxCollider>()->isTrigger = true;
    bombObj->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto bomb = bombObj->AddComponent<Bomb>();
    bomb->power = 1;
    Step(5);
    doomed->ReduceHp(1, 0);  // dies before the blast
    Step(60);
    EXPECT_FALSE(doomed);
    EXPECT_FALSE(bombObj);
    EXPECT_EQ(other->hp, 4);
}

TEST_F(CombatTest, AGeneratorSpawnsAtOnceThenEveryInterval) {
    auto root = Make("Spawned");
    auto gate = Make("Gate");
    gate->transform()->SetPosition({1, 2, 3});
    gate->transform()->SetEulerAngles({0, 90, 0});
    auto generator = gate->AddComponent<Generator>();
    generator->templateObject = StoredObject::Of(Make("Walker"));
    generator->root = Ref<engine::Transform>(root->transform());
    Step();
    ASSERT_EQ(root->transform()->childCount(), 1);
    EXPECT_EQ(root->transform()->GetChild(0)->position(), Vector3(1, 2, 3));
    EXPECT_NEAR(root->transform()->GetChild(0)->eulerAngles().y, 90, 1e-3);
    Step(179);
    EXPECT_EQ(root->transform()->childCount(), 1);
    Step(2);
    EXPECT_EQ(root->transform()->childCount(), 2);
    Step(181);
    EXPECT_EQ(root->transform()->childCount(), 3);
}

TEST_F(CombatTest, WalkersAndTimers) {
    auto ahead = Make("Ahead");
    ahead->transform()->SetEulerAngles({0, 90, 0});  // forward is +x
    ahead->AddComponent<MoveAhead>()->movementSpeed = 2;
    auto target = Make("Target");
    target->transform()->SetPosition({0, 0, 10});
    target->AddComponent<VIZDemo::MoveTarget>()->TagetIndex = 2;
    auto towards = Make("Towards")->AddComponent<MoveTowards>();
    towards->targetIndex = 2;
    towards->Awake();  // the target was made after it: look again, as a scene's Start would
    towards->speed = 2;
    auto timed = Make("Timed")->AddComponent<DemoDestroyMe>();
    timed->deathtimer = 0.5f;
    Step(60);
    EXPECT_NEAR(ahead->transform()->position().x, 2, 0.05f);
    EXPECT_NEAR(towards->transform()->position().z, 4, 0.1f);  // speed twice: 2 x 2 units a second
    EXPECT_NEAR(towards->transform()->forward().z, 1, 1e-4);   // facing it
    EXPECT_FALSE(timed);
    BaseNotification::NotifyAll(*towards->gameObject(), "die");
    auto walker = ahead->GetComponent<MoveAhead>();
    walker->OnNotify("die");
    Step(10);
    EXPECT_FALSE(towards->move);
    EXPECT_NEAR(towards->transform()->position().z, 4, 0.1f);
    EXPECT_NEAR(ahead->transform()->position().x, 2, 0.05f);
}

}  // namespace
