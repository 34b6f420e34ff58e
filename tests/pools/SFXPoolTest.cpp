// The sound pool over real frames: players taken, overlapping, cut off and handed back on time.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "pools/SFXPool.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::Ref;

class SFXPoolTest : public test::EngineFixture {
protected:
    // Copies keep only registered components.
    void Configure(engine::EngineConfig&) override { engine::RegisterAudioTypes(); }
    static Ref<SFXPool> Pool() { return SFXPool::Instance(); }
};

TEST_F(SFXPoolTest, OverlappingPlaysUseEveryIdlePlayerThenOneMoreAtTheSceneRoot) {
    Pool()->Init(3);
    EXPECT_EQ(Pool()->IdleCount(), 4u);  // the template's player too
    auto clip = AudioClip::Tone("beep", 440, 1.0f);
    for (int i = 0; i < 5; ++i) Pool()->PlayClip(clip, 0.5f + 0.1f * i, 1.5f, 0.4f);
    EXPECT_EQ(Pool()->IdleCount(), 0u);
    auto playing = engine::FindObjectsOfType<AudioSource>();
    ASSERT_EQ(playing.size(), 5u);
    int atRoot = 0;
    for (const auto& p : playing) {
        EXPECT_TRUE(p->isPlaying());
        EXPECT_FLOAT_EQ(p->pitch, 1.5f);
        EXPECT_FLOAT_EQ(p->volume, 0.4f);
        atRoot += p->transform()->parent() == nullptr;
    }
    EXPECT_EQ(atRoot, 1);

    Step(30);  // 0.5 s: the first is back, cut off mid-clip; the others still play
    EXPECT_EQ(Pool()->IdleCount(), 1u);
    Step(30);
    EXPECT_EQ(Pool()->IdleCount(), 5u);
    EXPECT_TRUE(engine::FindObjectsOfType<AudioSource>().empty());  // every player idle (inactive)
    for (const auto& p : engine::FindObjectsOfType<AudioSource>(true)) EXPECT_FALSE(p->isPlaying());
}

TEST_F(SFXPoolTest, APlayerTakenByHandGoesBackAfterItsTimeAndADestroyedOneIsSkipped) {
    Pool()->Init(1);
    Ref<AudioSource> mine = Pool()->GetUnuseSouce();
    ASSERT_TRUE(mine);
    EXPECT_TRUE(mine->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(mine->pitch, 1);
    Pool()->RetriveSource(mine, 0.25f);
    Step(14);
    EXPECT_EQ(Pool()->IdleCount(), 1u);
    Step(2);
    EXPECT_EQ(Pool()->IdleCount(), 2u);
    EXPECT_FALSE(mine->gameObject()->activeSelf());

    Ref<AudioSource> doomed = Pool()->GetUnuseSouce();
    Pool()->RetriveSource(doomed, 0.1f);
    engine::Object::Destroy(doomed->gameObject());
    ClearLog();
    Step(10);
    EXPECT_EQ(Pool()->IdleCount(), 1u);
    EXPECT_TRUE(logs().empty());
}

TEST_F(SFXPoolTest, PlayingBeforeInitSaysSoAndPlaysNothing) {
    Pool()->PlayClip(AudioClip::Tone("beep", 440, 0.2f), 0.1f, 1, 1);
    EXPECT_FALSE(Pool()->GetUnuseSouce());
    EXPECT_TRUE(Logged("SFXPool.PlayClip: Init must run first"));
    EXPECT_TRUE(engine::FindObjectsOfType<AudioSource>(true).empty());
}

TEST_F(SFXPoolTest, APoolDestroyedWhileItsSoundsPlayEndsQuietly) {
    Ref<SFXPool> pool = Pool();
    pool->Init(1);
    auto clip = AudioClip::Tone("beep", 440, 0.5f);
    for (int i = 0; i < 3; ++i) pool->PlayClip(clip, 0.2f, 1, 1);  // the third one at the scene root
    engine::Object::Destroy(pool->gameObject());
    ClearLog();
    Step(60);
    EXPECT_FALSE(pool);
    EXPECT_FALSE(SFXPool::Instance());  // unavailable from now on, as the singleton base has it
    EXPECT_TRUE(logs().empty());
    // Its own players went with it; the extra one played its clip to the end.
    auto left = engine::FindObjectsOfType<AudioSource>();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_FALSE(left.front()->isPlaying());
}

}  // namespace
