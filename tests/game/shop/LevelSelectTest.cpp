// The level select: seven rows of four levels, replayable, current and locked cells for the highest level
// reached, and a tap on a level loading it.
#include <gtest/gtest.h>

#include "engine/data/SceneManager.h"
#include "game/shop/LevelHorizontalCell.h"
#include "game/shop/mulExampleViewController.h"
#include "tests/game/shop/ShopFixture.h"

namespace shoptest {
namespace {

// Opens the real level select template for a chosen highest level and compares what its cells
// show, and what a tap on them does, with that level. OpenAt builds the world first, Cell then
// finds a cell by its level, and Looks turns the cell's active parts into one string to compare.
class LevelSelectTest : public ShopFixture {
protected:
    Ref<GameObject> screen;
    Ref<mulExampleViewController> grid;

    void OpenAt(int highest) {
        // Stored before MakeGame, because the manager takes its highest level from the settings
        // when it is made.
        Settings::SetInt("MAX_LEVEL", highest);
        MakeGame();
        screen = Open("prefabs/game/LevelSelect");
        // Handed over so that the manager can close this panel when a level is chosen.
        mgr->levelSelectRoot = screen;
        grid = FindObjectOfType<mulExampleViewController>();
        ASSERT_TRUE(grid);
    }
    // Finds a cell only if the table has made it, so a level in a row far out of view gives an
    // empty reference until it is scrolled to.
    Ref<LevelHorizontalCell> Cell(int level) {
        for (auto& c : Live<LevelHorizontalCell>())
            if (c->_levelIndex == level) return c;
        return {};
    }
    // What a cell shows: "replay", "current" or "locked", with "+n" when its number is shown.
    static std::string Looks(const LevelHorizontalCell& c) {
        // The parts are appended independently, so two states active at once would read
        // "replaycurrent" and fail the comparison; a cell with nothing active gives an empty
        // string.
        std::string s;
        if (c.unlockBtn->gameObject()->activeSelf()) s += "replay";
        if (c.btnCurrent->gameObject()->activeSelf()) s += "current";
        if (c.btnLocked->activeSelf()) s += "locked";
        if (c.levelCount->gameObject()->activeSelf()) s += "+" + c.levelCount->text;
        return s;
    }
};

TEST_F(LevelSelectTest, SevenRowsOfFourShowingLevelsInOrder) {
    OpenAt(1);
    TableView& table = *grid->tableView;
    EXPECT_EQ(table.rowCount(), 7);
    EXPECT_EQ(table.contentHeight(), 7 * 200.0f);
    std::vector<int> levels;
    for (int row = 0; row < 7; ++row) {
        // Seven rows are 1400 units high and the panel only 700, so each row is scrolled in and
        // given a frame before its cell is asked for.
        table.ScrollToRow(row);
        Step();
        auto cell = table.CellAtRow(row);
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->gameObject()->name(), "Cell " + std::to_string(row));
        EXPECT_EQ(cell->reuseIdentifier(), "VerticalCellID");
        for (Transform* t : cell->transform()->children())
            if (auto item = t->gameObject()->GetComponent<LevelHorizontalCell>();
                item && t->gameObject()->activeSelf())
                levels.push_back(item->_levelIndex);
    }
    std::vector<int> expected;
    for (int i = 1; i <= 28; ++i) expected.push_back(i);
    EXPECT_EQ(levels, expected);
}

TEST_F(LevelSelectTest, CellsOfHighestLevelFive) {
    OpenAt(5);
    auto cell = Cell(1);
    ASSERT_TRUE(cell);
    struct Case {
        int level;
        std::string looks;
    };
    for (Case c : {Case{1, "replay+1"}, Case{4, "replay+4"}, Case{5, "current+5"}, Case{6, "locked"},
                   Case{28, "locked"}, Case{29, ""}}) {
        // One cell is driven through the states by hand, which saves scrolling to levels 28 and
        // 29. Level 29 is past the last one, and its cell shows nothing at all.
        cell->UpdateCell(c.level);
        EXPECT_EQ(Looks(*cell), c.looks) << "level " << c.level;
    }
    // The grid as drawn: the first row replayable, the second the current level and locks.
    EXPECT_EQ(Looks(*Cell(3)), "replay+3");
    EXPECT_EQ(Looks(*Cell(5)), "current+5");
    EXPECT_EQ(Looks(*Cell(8)), "locked");
}

TEST_F(LevelSelectTest, ShownAgainAfterAWinTheCellsFollowTheNewHighest) {
    OpenAt(5);
    screen->SetActive(false);
    // Only the manager's field changes and the stored MAX_LEVEL stays 5, so the cells must read
    // the manager anew when the screen is shown again.
    mgr->curPlayerMaxIndex = 6;  // as a win of level 5 leaves it
    screen->SetActive(true);
    Step();
    EXPECT_EQ(Looks(*Cell(5)), "replay+5");
    EXPECT_EQ(Looks(*Cell(6)), "current+6");
    EXPECT_EQ(Looks(*Cell(7)), "locked");
}

TEST_F(LevelSelectTest, EveryLevelReplayableOnceTheLastIsWon) {
    // Winning level 28 leaves the highest at 29, which no cell stands for, so no level is current.
    OpenAt(29);
    auto cell = Cell(1);
    for (int level : {1, 28}) {
        cell->UpdateCell(level);
        EXPECT_EQ(Looks(*cell), "replay+" + std::to_string(level));
    }
}

TEST_F(LevelSelectTest, TappingAReplayableLevelLoadsItAndClosesTheList) {
    test::PrepareGameModules();  // every type the level scene holds: it is built, not only asked for
    OpenAt(5);
    ASSERT_TRUE(SceneManager::CanLoad(3)) << "the build lists the levels";
    Tap(*Cell(3)->unlockBtn);
    EXPECT_TRUE(Logged("pressed 3"));
    EXPECT_TRUE(Logged("load level 3"));
    EXPECT_TRUE(Logged("after level 3"));
    EXPECT_FALSE(screen->activeSelf());
    // A replay leaves the player's own level as stored (none in this fixture).
    EXPECT_NE(Stored("CURRENT_LEVEL"), 3);
    EXPECT_TRUE(StepUntil(
        [] { return SceneManager::GetActiveScene() && SceneManager::GetActiveScene()->buildIndex() == 3; },
        300));
    EXPECT_EQ(mgr->curPlayerMaxIndex, 5);
}

TEST_F(LevelSelectTest, ALockedLevelTakesNoTapButItsRowIsSelected) {
    OpenAt(5);
    // Aimed at the lock, since the level's buttons are not shown. Level 7 is in row (7 - 1) / 4 =
    // 1, the row the log lines name.
    Tap(*Cell(7)->btnLocked->GetComponent<RectTransform>());
    EXPECT_FALSE(Logged("pressed 7"));
    EXPECT_FALSE(Logged("load level"));
    EXPECT_TRUE(screen->activeSelf());
    for (const char* line : {"TableViewDidHighlightCellForRow : 1", "CellSetHighlighted : 1",
                             "TableViewDidSelectCellForRow : 1", "CellSetSelected : 1"})
        EXPECT_TRUE(Logged(line)) << line;
}

}  // namespace
}  // namespace shoptest
