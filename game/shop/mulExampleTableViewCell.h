#pragma once
// The generic multi-column row of mulExampleViewController (neither the shop nor the level select uses
// it): eachRowCellCount item cells without behaviour of their own.
#include <string>

#include "engine/core/Component.h"
#include "game/shop/GridRow.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class mulHorizontalCell : public engine::Component {};

class mulExampleTableViewCell : public GridRow<mulHorizontalCell> {
public:
    std::string reuseIdentifier() const override { return "ExampleTableViewCellReuseIdentifier"; }
    void SetRowNumber(int row) override;

    void Awake() override;
    static void Bind(engine::ComponentBinder<mulExampleTableViewCell>& b);
};
