#pragma once
// The data source and delegate of a grid built on the recycling table view: a row cell holds
// eachRowCellCount item cells, and the grid has ceil(cellTotalNumber / eachRowCellCount) rows of
// GetRowSize() pixels. The level select (levelSelectTableviewController) and the skin shop
// (CharBuyTableview) are its two grids.
//
//   // scene: {"type": "TableView"},
//   //        {"type": "levelSelectTableviewController",
//   //         "fields": {"tableView": {"ref": "grid"}, "cellTemplate": {"ref": "rowTemplate"}}}
//
// When it starts it becomes the table's data source and delegate and registers its row template under
// MUL_ID; every row cell is asked for under that identifier and named "Cell <row>".
#include <string>

#include "engine/controls/TableView.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class mulExampleViewController : public engine::Component,
                                 public engine::ITableViewDataSource,
                                 public engine::ITableViewDelegate {
public:
    static constexpr const char* MUL_ID = "MulExampleTableViewCellReuseIdentifier";
    // The cells of the grid: one per level of the build list (InitMgr::MAX_LEVEL_INDEX).
    static int cellTotalNumber();
    static constexpr int eachRowCellCount = 4;
    static constexpr int RowSize = 200;

    engine::Ref<engine::TableView> tableView;
    engine::Ref<engine::GameObject> cellTemplate;  // the row cell copied for new rows

    virtual float GetRowSize() { return RowSize; }

    int NumberOfRowsInTableView(engine::TableView& table) override;
    float HeightForRowInTableView(engine::TableView& table, int row) override;
    engine::Ref<engine::TableViewCell> CellForRowInTableView(engine::TableView& table, int row) override;
    void TableViewDidHighlightCellForRow(engine::TableView& table, int row) override;
    void TableViewDidSelectCellForRow(engine::TableView& table, int row) override;

    void Start() override;
    static void Bind(engine::ComponentBinder<mulExampleViewController>& b);
};

// The level grid: every level of the build, four a row.
class levelSelectTableviewController : public mulExampleViewController {
public:
    static void Bind(engine::ComponentBinder<levelSelectTableviewController>& b);
};
