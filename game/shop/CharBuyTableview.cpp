/*
 * Sizes the shop's grid from the skin catalogue: 14 skins give 7 rows, which the table asks for
 * through NumberOfRowsInTableView.
 */
#include "game/shop/CharBuyTableview.h"

#include "engine/core/ComponentBinder.h"
#include "game/skinMgr.h"

void CharBuyTableview::Awake() {
    cellNum = skinMgr::skinCount() / 2;
}

void CharBuyTableview::Start() {
    // A shop made before the catalogue still gets its rows.
    if (cellNum == 0) cellNum = skinMgr::skinCount() / 2;
    // The base class starts last, with the row count already in place.
    mulExampleViewController::Start();
}

int CharBuyTableview::NumberOfRowsInTableView(engine::TableView&) {
    return cellNum;
}

void CharBuyTableview::Bind(engine::ComponentBinder<CharBuyTableview>& b) {
    b.Base<mulExampleViewController>();
    b.Field("cellNum", &CharBuyTableview::cellNum);
}
