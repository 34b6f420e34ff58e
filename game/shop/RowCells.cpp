// The three row cells: each copies its item cells when it wakes and fills them for the row it is shown at.
#include "engine/core/ComponentBinder.h"
#include "game/shop/CharBuyTableview.h"
#include "game/shop/CharVerticalCell.h"
#include "game/shop/levelVerticalCell.h"
#include "game/shop/mulExampleTableViewCell.h"
#include "game/skinMgr.h"

namespace {

template <typename Row>
void BindRow(engine::ComponentBinder<Row>& b) {
    // The base named here is TableViewCell, not GridRow, so hCellTemplate, which GridRow declares,
    // has to be bound separately for each row type.
    b.template Base<engine::TableViewCell>();
    b.Field("hCellTemplate", &Row::hCellTemplate);
}

}  // namespace

void levelVerticalCell::Awake() {
    TableViewCell::Awake();
    // The copies are made here once; SetRowNumber only refills them.
    MakeItems(mulExampleViewController::eachRowCellCount);
}

void levelVerticalCell::SetRowNumber(int row) {
    TableViewCell::SetRowNumber(row);
    constexpr int perRow = mulExampleViewController::eachRowCellCount;
    for (size_t k = 0; k < _hCells.size(); ++k)
        if (_hCells[k]) _hCells[k]->UpdateCell(static_cast<int>(k) + row * perRow + 1);
    // Every row that holds a level, the last one too when it is not full (its spare cells show nothing).
    if (row < (mulExampleViewController::cellTotalNumber() + perRow - 1) / perRow) ShowItems();
}

void levelVerticalCell::Bind(engine::ComponentBinder<levelVerticalCell>& b) {
    BindRow(b);
}

void CharVerticalCell::Awake() {
    TableViewCell::Awake();
    MakeItems(CharBuyTableview::eachRowCellCount);
}

void CharVerticalCell::SetRowNumber(int row) {
    TableViewCell::SetRowNumber(row);
    constexpr int perRow = CharBuyTableview::eachRowCellCount;
    // Skin ids start at 0, so there is no + 1 as for levels: row 3 with two columns gets 6 and 7.
    for (size_t k = 0; k < _hCells.size(); ++k)
        if (_hCells[k]) _hCells[k]->UpdateCell(static_cast<int>(k) + row * perRow);
    if (row < skinMgr::skinCount() / perRow) ShowItems();
}

void CharVerticalCell::Bind(engine::ComponentBinder<CharVerticalCell>& b) {
    BindRow(b);
}

void mulExampleTableViewCell::Awake() {
    TableViewCell::Awake();
    MakeItems(mulExampleViewController::eachRowCellCount);
}

// The items have nothing to fill in, so they are simply shown, whatever the row.
void mulExampleTableViewCell::SetRowNumber(int row) {
    TableViewCell::SetRowNumber(row);
    ShowItems();
}

void mulExampleTableViewCell::Bind(engine::ComponentBinder<mulExampleTableViewCell>& b) {
    BindRow(b);
}
