#pragma once
// The skin shop's grid: two skins a row, a row for every two skins of the catalogue (an odd last skin
// gets no row), 500 pixels a row.
#include "game/shop/mulExampleViewController.h"

class CharBuyTableview : public mulExampleViewController {
public:
    static constexpr int cellTotalNumber = 14;
    static constexpr int eachRowCellCount = 2;
    static constexpr int RowSize = 450;

    int cellNum = 0;  // skinCount / 2, set when created

    float GetRowSize() override { return 500; }
    int NumberOfRowsInTableView(engine::TableView& table) override;

    void Awake() override;
    void Start() override;
    static void Bind(engine::ComponentBinder<CharBuyTableview>& b);
};
