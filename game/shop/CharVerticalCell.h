#pragma once
// A row of the skin shop: two skin cells, row r showing skins 2r and 2r+1.
#include <string>

#include "game/shop/CharHorizontalCell.h"
#include "game/shop/GridRow.h"

class CharVerticalCell : public GridRow<CharHorizontalCell> {
public:
    std::string reuseIdentifier() const override { return "CharVerticalCellID"; }
    void SetRowNumber(int row) override;

    void Awake() override;
    static void Bind(engine::ComponentBinder<CharVerticalCell>& b);
};
