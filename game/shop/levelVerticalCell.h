#pragma once
// A row of the level select: four level cells, row r showing levels 4r+1 .. 4r+4.
#include <string>

#include "game/shop/GridRow.h"
#include "game/shop/LevelHorizontalCell.h"

class levelVerticalCell : public GridRow<LevelHorizontalCell> {
public:
    std::string reuseIdentifier() const override { return "VerticalCellID"; }
    void SetRowNumber(int row) override;

    void Awake() override;
    static void Bind(engine::ComponentBinder<levelVerticalCell>& b);
};
