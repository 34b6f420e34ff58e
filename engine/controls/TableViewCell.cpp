/*
 * Gives a row cell its rectangle: waking calls EnsureRectTransform on its object, and the accessor
 * casts that object's transform, giving null for another kind.
 */
#include "engine/controls/TableViewCell.h"

#include "engine/core/ComponentBinder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* TableViewCell::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

void TableViewCell::Awake() {
    EnsureRectTransform(*gameObject());
}

void TableViewCell::Bind(ComponentBinder<TableViewCell>& b) {
    b.Field("reuseIdentifier", &TableViewCell::reuseIdentifier_);
}

}  // namespace engine
