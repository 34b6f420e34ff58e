/*
 * Runs the UI module's registration first, then adds the two table components under the names data
 * files use.
 */
#include "engine/controls/ControlsTypes.h"

#include "engine/controls/TableView.h"
#include "engine/core/ComponentBinder.h"
#include "engine/ui/UITypes.h"

namespace engine {

void RegisterControlsTypes() {
    RegisterUITypes();
    ComponentTypes::Register<TableViewCell>("TableViewCell");
    ComponentTypes::Register<TableView>("TableView");
}

}  // namespace engine
