#pragma once
// A table-view row that holds a fixed number of item cells side by side, copied from an item-cell
// template when the row wakes. Item k takes column k of the row (its template's insets kept); the copies
// stay hidden until the row shows them. The row cells of the level select, the skin shop and the generic
// grid derive from it.
//
//   class LevelRow : public GridRow<LevelHorizontalCell> {
//       void Awake() override { TableViewCell::Awake(); MakeItems(4); }
//   };
#include <string>
#include <vector>

#include "engine/controls/TableViewCell.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

template <typename Item>
class GridRow : public engine::TableViewCell {
public:
    engine::Ref<Item> hCellTemplate;  // the item cell copied for every column
    std::vector<engine::Ref<Item>> _hCells;

    void SetHighlighted(bool on) override {
        engine::TableViewCell::SetHighlighted(on);
        if (on) engine::Log::Info("CellSetHighlighted : " + std::to_string(row()));
    }
    void SetSelected(bool on) override {
        engine::TableViewCell::SetSelected(on);
        if (on) engine::Log::Info("CellSetSelected : " + std::to_string(row()));
    }

protected:
    void MakeItems(int count) {
        _hCells.clear();
        if (!hCellTemplate) {
            engine::Log::Error(name() + ": no item cell template");
            return;
        }
        for (int k = 0; k < count; ++k) {
            engine::Ref<engine::GameObject> copy =
                engine::Instantiate(*hCellTemplate->gameObject(), transform());
            copy->SetActive(false);
            copy->SetName(hCellTemplate->gameObject()->name() + " " + std::to_string(k));
            if (auto* rect = dynamic_cast<engine::RectTransform*>(copy->transform())) {
                float n = static_cast<float>(count);
                rect->SetAnchors({k / n, 0}, {(k + 1) / n, 1});
            }
            _hCells.push_back(copy->template GetComponent<Item>());
        }
    }
    void ShowItems() {
        for (auto& cell : _hCells)
            if (cell) cell->gameObject()->SetActive(true);
    }
};
