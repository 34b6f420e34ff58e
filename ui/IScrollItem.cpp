/*
 * Binds nothing, as the base has no fields set from data.
 */
#include "ui/IScrollItem.h"

#include "engine/core/ComponentBinder.h"

void IScrollItem::Bind(engine::ComponentBinder<IScrollItem>&) {}
