// The coin label and the coin button, and the counting label.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shop/IncreasedText.h"
#include "game/shop/ShopButtons.h"
#include "game/shop/coinUI.h"
#include "tests/game/shop/ShopFixture.h"

namespace shoptest {
namespace {

// Checks the coin label and the coin button against a real manager, reading the balance back
// through getCurrentCoinNum so that label and manager are compared after a change.
class CoinsTest : public ShopFixture {};

TEST_F(CoinsTest, CoinLabelFollowsEveryChangeOfTheBalance) {
    MakeGame();
    // Coins are added before the label exists, so the label has to fetch the balance itself when
    // it starts. The later changes are checked without a Step: 30 + 200 = 230 must show as soon as
    // AddCoin returns.
    mgr->AddCoin(30);
    auto label = Make("Coins", canvas->transform());
    label->AddComponent<Text>();
    auto coins = label->AddComponent<coinUI>();
    EXPECT_EQ(coins->coinText, label->GetComponent<Text>());
    Step();
    EXPECT_EQ(coins->coinText->text, "30");
    mgr->AddCoin(200);
    EXPECT_EQ(coins->coinText->text, "230");
    EXPECT_TRUE(mgr->ReduceCoin(100));
    EXPECT_EQ(coins->coinText->text, "130");

    // Once gone it is no longer told, and nothing else breaks.
    Object::Destroy(label);
    // The frame lets the destruction happen before the balance changes again.
    Step();
    mgr->AddCoin(1);
    EXPECT_EQ(mgr->getCurrentCoinNum(), 131);
}

TEST_F(CoinsTest, AddCoinButtonAddsFiftyOncePerDebounce) {
    MakeGame();
    auto go = Make("Add", canvas->transform());
    EnsureRectTransform(*go)->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80}, {0.5f, 0.5f});
    go->AddComponent<Image>();
    auto button = go->AddComponent<Button>();
    go->AddComponent<AddCoinBtn>();
    Tap(*button, 0);
    Tap(*button, 0);  // 0.1 s later: within the half second
    EXPECT_EQ(mgr->getCurrentCoinNum(), 50);
    // Thirty frames are half a second at 60 a second, and the frames of the taps themselves carry
    // the wait past the debounce.
    Step(30);
    Tap(*button);
    EXPECT_EQ(mgr->getCurrentCoinNum(), 100);
    // Three taps, two lines: a tap swallowed by the debounce logs nothing either.
    EXPECT_EQ(CountLogged("add coid 50"), 2);
}

class IncreasedTextTest : public ShopFixture {
protected:
    // The texts written, with the frame each first appeared on (frames of 0.05 s).
    std::vector<std::pair<int, std::string>> Run(float start, float step, float end, int frames,
                                                 const std::string& prefix = "",
                                                 const std::string& suffix = "") {
        // Built inactive so that the counter starts only once its fields are set. The text "start"
        // is a marker no count produces, so the first number written is noticed as a change.
        auto go = Make("Label");
        go->SetActive(false);
        auto text = go->AddComponent<Text>();
        auto counter = go->AddComponent<IncreasedText>();
        counter->delay = 0.5f;
        counter->interval = 0.1f;
        counter->startNum = start;
        counter->increaseEach = step;
        counter->endNum = end;
        counter->prex1 = prefix;
        counter->end2 = suffix;
        text->text = "start";
        go->SetActive(true);
        std::vector<std::pair<int, std::string>> seen;
        std::string last = text->text;
        for (int f = 1; f <= frames; ++f) {
            Step(1, 0.05f);
            // The assignment inside the braces also moves last on, so a text is recorded once, on
            // the frame it first shows.
            if (text->text != last) seen.push_back({f, last = text->text});
        }
        return seen;
    }
    static std::vector<std::string> Texts(const std::vector<std::pair<int, std::string>>& seen) {
        std::vector<std::string> out;
        for (auto& [frame, t] : seen) out.push_back(t);
        return out;
    }
};

TEST_F(IncreasedTextTest, CountsUpOneStepPerIntervalAfterTheDelay) {
    // Sixty frames are 3 s, while the count needs 0.5 + 10 * 0.1 = 1.5 s; the spare time shows
    // that it stops at 100.
    auto seen = Run(0, 10, 100, 60);
    EXPECT_EQ(Texts(seen),
              (std::vector<std::string>{"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}));
    ASSERT_EQ(seen.size(), 10u);
    // The first step lands after delay + interval (0.6 s), then one every 0.1 s.
    EXPECT_NEAR(seen[0].first * 0.05, 0.6, 0.051);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i].first - seen[i - 1].first, 2);
}

TEST_F(IncreasedTextTest, CountsDownAndFramesTheNumber) {
    struct Case {
        float start, step, end;
        std::vector<std::string> texts;
    };
    // Counting goes on while the end is not reached: 90 is short of 100, so 120 follows. From 1.5
    // the values are 2.5 and 3.5, shown as 2 and 3.
    for (const Case& c :
         {Case{100, -25, 0, {"$75%", "$50%", "$25%", "$0%"}},
          Case{0, 30, 100, {"$30%", "$60%", "$90%", "$120%"}},  // may pass the end by < a step
          Case{1.5f, 1, 3, {"$2%", "$3%"}}}) {                  // whole numbers, towards zero
        SCOPED_TRACE(c.start);
        EXPECT_EQ(Texts(Run(c.start, c.step, c.end, 40, "$", "%")), c.texts);
    }
}

}  // namespace
}  // namespace shoptest
