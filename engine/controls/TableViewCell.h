#pragma once
// A row of a TableView. Derive from it for your row's behaviour; the table tells each cell its row before
// showing it, and whether it is highlighted (pressed) or selected (tapped).
//
//   class LevelRow : public TableViewCell {
//       std::string reuseIdentifier() const override { return "LevelRow"; }
//       void SetRowNumber(int row) override { TableViewCell::SetRowNumber(row); label->text =
//       std::to_string(row); }
//   };
#include <string>

#include "engine/core/Component.h"

namespace engine {

template <typename T>
class ComponentBinder;
class RectTransform;

class TableViewCell : public Component {
public:
    // The pool this cell returns to when it scrolls away (data field "reuseIdentifier").
    virtual std::string reuseIdentifier() const { return reuseIdentifier_; }
    virtual void SetRowNumber(int row) { row_ = row; }
    virtual void SetHighlighted(bool on) { highlighted_ = on; }
    virtual void SetSelected(bool on) { selected_ = on; }

    int row() const { return row_; }
    bool highlighted() const { return highlighted_; }
    bool selected() const { return selected_; }
    RectTransform* rectTransform() const;

    void Awake() override;
    static void Bind(ComponentBinder<TableViewCell>& b);

protected:
    std::string reuseIdentifier_;

private:
    int row_ = -1;
    bool highlighted_ = false, selected_ = false;
};

}  // namespace engine
