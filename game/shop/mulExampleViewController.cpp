/*
 * Turns a count of items into table rows and hands the table a recycled cell for each. Start wires
 * the component to its table; from then on the table drives it by asking for the row count, the
 * height and the cells. Highlights and selections only reach the log.
 */
#include "game/shop/mulExampleViewController.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Log.h"
#include "game/InitMgr.h"

using engine::Log;
using engine::Ref;
using engine::TableView;
using engine::TableViewCell;

void mulExampleViewController::Start() {
    // A table set in the data wins; the one on the same object is the fallback.
    if (!tableView) tableView = GetComponent<TableView>();
    if (!tableView) {
        Log::Error(name() + ": no table view to fill");
        return;
    }
    tableView->SetDelegate(this);
    tableView->SetDataSource(this);
    tableView->RegisterTemplate(MUL_ID, cellTemplate);
}

int mulExampleViewController::cellTotalNumber() {
    return InitMgr::MAX_LEVEL_INDEX();
}

int mulExampleViewController::NumberOfRowsInTableView(TableView&) {
    // Division rounded up, so a partly filled last row counts: 9 items at 4 a row give (9 + 3) / 4
    // = 3 rows, and 0 items give 0.
    return (cellTotalNumber() + eachRowCellCount - 1) / eachRowCellCount;
}

float mulExampleViewController::HeightForRowInTableView(TableView&, int) {
    return GetRowSize();
}

Ref<TableViewCell> mulExampleViewController::CellForRowInTableView(TableView& table, int row) {
    Ref<TableViewCell> cell = table.GetReusableCell(MUL_ID);
    // Renamed on each request, since a reused cell may still carry the name of an earlier row.
    if (cell) cell->gameObject()->SetName("Cell " + std::to_string(row));
    return cell;
}

void mulExampleViewController::TableViewDidHighlightCellForRow(TableView&, int row) {
    Log::Info("TableViewDidHighlightCellForRow : " + std::to_string(row));
}

void mulExampleViewController::TableViewDidSelectCellForRow(TableView&, int row) {
    Log::Info("TableViewDidSelectCellForRow : " + std::to_string(row));
}

void mulExampleViewController::Bind(engine::ComponentBinder<mulExampleViewController>& b) {
    b.Field("tableView", &mulExampleViewController::tableView);
    b.Field("cellTemplate", &mulExampleViewController::cellTemplate);
}

void levelSelectTableviewController::Bind(engine::ComponentBinder<levelSelectTableviewController>& b) {
    b.Base<mulExampleViewController>();
}
