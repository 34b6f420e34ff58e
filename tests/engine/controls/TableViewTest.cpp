// The recycling table view: which rows get cells, reuse through the pool (whatever identifier a cell
// names itself), row numbers told before a cell shows, highlight and select from the pointer.
#include <gmock/gmock.h>

#include "engine/controls/ControlsTypes.h"
#include "engine/controls/TableView.h"
#include "engine/core/ComponentBinder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Scrolls, reloads and taps a table of 50-tall rows and checks which rows own cells and how few
// cells are made. SetUp builds view, viewport and content by hand, with Source as both data source
// and delegate: the table asks it for count, heights and cells, and it gets each cell from the
// table's own pool. TestCell writes through this pointer, which SetUp aims at the fixture's log
// and TearDown clears, because cells are copies of a template and are not handed the log.
std::vector<std::string>* g_log = nullptr;

class TestCell : public TableViewCell {
public:
    // Shared by all copies and kept between tests, so SetUp sets it back to 0.
    static inline int awake = 0;
    // -2 means never enabled; -1 is seen when a cell wakes before it has a row.
    int enabledWithRow = -2;
    std::string reuseIdentifier() const override { return "SomethingElse"; }  // not what it was registered as
    void Awake() override {
        TableViewCell::Awake();
        ++awake;
    }
    void OnEnable() override { enabledWithRow = row(); }
    void SetRowNumber(int r) override {
        // Reads the active state before the base class runs, so the log shows whether the cell was
        // still hidden when told.
        if (g_log)
            g_log->push_back("row " + std::to_string(r) +
                             (gameObject()->activeSelf() ? " shown" : " hidden"));
        TableViewCell::SetRowNumber(r);
    }
};

class Source : public Component, public ITableViewDataSource, public ITableViewDelegate {
public:
    int rows = 100;
    std::function<float(int)> height = [](int) { return 50.0f; };
    std::vector<std::string> events;
    int countCalls = 0;
    int NumberOfRowsInTableView(TableView&) override { return ++countCalls, rows; }
    float HeightForRowInTableView(TableView&, int row) override { return height(row); }
    Ref<TableViewCell> CellForRowInTableView(TableView& t, int row) override {
        // Asks under the registered name, though TestCell names itself otherwise; the name set
        // below tells which row the cell was last given out for.
        auto cell = t.GetReusableCell("Registered");
        if (cell) cell->gameObject()->SetName("Cell " + std::to_string(row));
        return cell;
    }
    void TableViewDidHighlightCellForRow(TableView&, int row) override {
        events.push_back("highlight " + std::to_string(row));
    }
    void TableViewDidSelectCellForRow(TableView&, int row) override {
        events.push_back("select " + std::to_string(row));
    }
};

class TableViewTest : public uitest::UIFixture {
protected:
    Ref<TableView> table;
    Ref<Source> source;
    Ref<ScrollRect> scroll;
    std::vector<std::string> log;
    void SetUp() override {
        RegisterControlsTypes();
        ComponentTypes::Register<TestCell>("TestCell");  // copies carry registered components only
        UIFixture::SetUp();
        g_log = &log;
        TestCell::awake = 0;
        // Movement past 5 pixels turns a press into a drag: the tap stays put, the drag test moves
        // 60.
        EventSystem::current()->pixelDragThreshold = 5;
        auto canvas = uitest::MakeCanvas();
        // A 200-tall view at (100, 100): four 50-tall rows fit.
        auto view = uitest::Widget(canvas->transform(), "Table", 100, 100, 300, 200);
        auto viewport = GameObject::Create("Viewport", view->transform());
        EnsureRectTransform(*viewport)->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f});
        viewport->AddComponent<RectMask2D>();
        auto content = GameObject::Create("Content", viewport->transform());
        EnsureRectTransform(*content);
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = Ref<RectTransform>(dynamic_cast<RectTransform*>(content->transform()));
        scroll->viewport = Ref<RectTransform>(dynamic_cast<RectTransform*>(viewport->transform()));
        scroll->horizontal = false;
        scroll->inertia = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        table = view->AddComponent<TableView>();

        // Detached, so it does not wake: the first test counts 4 wakes for 4 cells.
        auto tpl = GameObject::CreateDetached("RowTemplate");
        tpl->AddComponent<Image>();
        tpl->AddComponent<TestCell>();
        source = Make("Source")->AddComponent<Source>();
        table->SetDataSource(source.get());
        table->SetDelegate(source.get());
        table->RegisterTemplate("Registered", tpl);
        // The table fills itself during a frame, so the tests start with rows 0 to 3 shown.
        Step();
    }
    void TearDown() override {
        g_log = nullptr;
        UIFixture::TearDown();
    }
    // World y of the top edge, taken from corner 1, the top left. The row must have a cell.
    float CellTop(int row) {
        Vector3 c[4];
        dynamic_cast<RectTransform*>(table->CellAtRow(row)->transform())->GetWorldCorners(c);
        return c[1].y;
    }
};

TEST_F(TableViewTest, OnlyVisibleRowsGetCellsNumberedBeforeTheyShow) {
    EXPECT_EQ(table->rowCount(), 100);
    EXPECT_EQ(table->contentHeight(), 5000);
    EXPECT_EQ(table->firstVisibleRow(), 0);
    EXPECT_EQ(table->visibleRowCount(), 4);
    EXPECT_EQ(TestCell::awake, 4);
    EXPECT_THAT(log, ElementsAre("row 0 shown", "row 1 shown", "row 2 shown",
                                 "row 3 shown"));  // new cells wake first
    // The view spans y 100 to 300 and rows run downwards: row 3 starts 150 below the top.
    EXPECT_EQ(CellTop(0), 300);
    EXPECT_EQ(CellTop(3), 150);
    EXPECT_EQ(table->CellAtRow(2)->gameObject()->name(), "Cell 2");
    EXPECT_EQ(source->countCalls, 1);
}

TEST_F(TableViewTest, AStillListAsksForNothingUntilACellIsGone) {
    log.clear();
    Step(5);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(table->visibleRowCount(), 4);
    Object::Destroy(table->CellAtRow(2)->gameObject());
    Step(2);  // torn down at the end of the frame; the next frame asks for row 2 again
    EXPECT_THAT(log, ElementsAre("row 2 shown"));
    ASSERT_TRUE(table->CellAtRow(2));
    EXPECT_EQ(CellTop(2), 200);
}

TEST_F(TableViewTest, ScrollingRecyclesCellsUnderTheIdentifierTheyWereHandedOutAs) {
    log.clear();
    table->SetScrollY(75);  // rows 1 (half) to 5 (half)
    Step();
    EXPECT_EQ(table->firstVisibleRow(), 1);
    EXPECT_EQ(table->visibleRowCount(), 5);
    EXPECT_EQ(TestCell::awake, 5);  // one more than before: row 0's cell went to row 4... and one new
    // 37 does not divide 50, so the edges cut rows at changing places. At most five rows are in
    // view at once, and one spare cell is allowed.
    for (int i = 0; i < 40; ++i) {
        table->SetScrollY(table->scrollY() + 37);
        Step();
    }
    EXPECT_LE(table->createdCellCount(), 6);
    EXPECT_LE(TestCell::awake, 6);
    int first = table->firstVisibleRow();
    for (int r = first; r < first + table->visibleRowCount(); ++r) {
        ASSERT_TRUE(table->CellAtRow(r));
        EXPECT_EQ(table->CellAtRow(r)->row(), r);
        EXPECT_NEAR(CellTop(r), 300 - (50.0f * r - table->scrollY()), 1e-3f);
    }
    // A reused cell heard its row while still hidden, so it woke up already knowing it.
    EXPECT_THAT(log, ::testing::Contains(::testing::HasSubstr("hidden")));
    auto cell = table->CellAtRow(first).As<TestCell>();
    // A recycled cell knew its row on waking; a new one woke with -1, before it was told.
    EXPECT_TRUE(cell->enabledWithRow == first || cell->enabledWithRow == -1);
}

TEST_F(TableViewTest, RowsOfDifferentHeightsFindTheirPlace) {
    source->height = [](int row) { return row % 2 == 0 ? 100.0f : 20.0f; };
    table->ReloadData();
    EXPECT_EQ(table->RowTop(3), 220);  // tops 0, 100, 120, 220, 240, 340, 360, ...
    table->SetScrollY(230);            // the view shows 230..430: rows 3 (its last 10), 4, 5 and 6
    EXPECT_EQ(table->firstVisibleRow(), 3);
    EXPECT_EQ(table->visibleRowCount(), 4);
    table->SetScrollY(100);  // 100..300: row 1 starts exactly at the top; 0 has just left
    // Rows 1 to 4 cover 100 to 340; row 0 ends at exactly 100, and touching the edge is not being
    // visible.
    EXPECT_EQ(table->firstVisibleRow(), 1);
    EXPECT_EQ(table->visibleRowCount(), 4);
}

TEST_F(TableViewTest, ReloadWithFewerRowsPoolsTheRestAndClampsTheScroll) {
    table->SetScrollY(2000);
    source->rows = 3;
    table->ReloadData();
    // Three rows are 150 tall, less than the view's 200, so no offset but 0 is left.
    EXPECT_EQ(table->scrollY(), 0);
    EXPECT_EQ(table->visibleRowCount(), 3);
    // Every cell made is either shown or pooled; a reload loses none.
    EXPECT_EQ(table->pooledCellCount() + 3, table->createdCellCount());
    EXPECT_FALSE(table->CellAtRow(3));
}

TEST_F(TableViewTest, TapHighlightsThenSelectsADragDoesNot) {
    ScriptedInput tap;
    tap.Click(1, {200, 275});  // row 0 spans 250..300
    Step();
    // Press and release fall on separate frames: the first step highlights, the second clears that
    // and selects.
    EXPECT_TRUE(table->CellAtRow(0)->highlighted());
    Step();
    EXPECT_FALSE(table->CellAtRow(0)->highlighted());
    EXPECT_TRUE(table->CellAtRow(0)->selected());
    EXPECT_THAT(source->events, ElementsAre("highlight 0", "select 0"));
    source->events.clear();
    ScriptedInput drag;
    drag.Drag(1, {200, 180}, {200, 240}, 3);  // row 2, dragged up by 60
    // The press highlights row 2 (150 to 200); passing the threshold takes the highlight away
    // again, and the release selects nothing, so row 0 stays selected.
    Step(5);
    EXPECT_THAT(source->events, ElementsAre("highlight 2"));
    EXPECT_EQ(table->selectedRow(), 0);
    EXPECT_GT(table->scrollY(), 0);
    EXPECT_EQ(table->highlightedRow(), -1);
}

TEST_F(TableViewTest, SelectionFollowsTheRowNotTheCell) {
    table->SelectRow(1);
    // Row 20 is now at the top and row 1's cell is pooled or showing another row, so a mark left
    // on the cell would turn up here.
    table->SetScrollY(1000);
    Step();
    for (int r = table->firstVisibleRow(); r < table->firstVisibleRow() + table->visibleRowCount(); ++r)
        EXPECT_FALSE(table->CellAtRow(r)->selected());
    table->SetScrollY(0);
    Step();
    EXPECT_TRUE(table->CellAtRow(1)->selected());
    EXPECT_FALSE(table->CellAtRow(0)->selected());
}

TEST_F(TableViewTest, AGoneDataSourceLeavesAnEmptyTable) {
    Object::Destroy(source->gameObject());
    Step();
    // With the source destroyed the table must count 0 rows rather than call it.
    table->ReloadData();
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_EQ(table->visibleRowCount(), 0);
    // One more frame with no source and no cells must pass too.
    Step();
}

TEST_F(TableViewTest, UnknownIdentifierGivesNoCell) {
    EXPECT_FALSE(table->GetReusableCell("Nope"));
}

}  // namespace
