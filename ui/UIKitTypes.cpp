#include "ui/UIKitTypes.h"

#include "engine/core/ComponentBinder.h"
#include "ui/BtnExtension.h"

namespace ui {

void RegisterTypes() {
    // Bases first: a subclass's Bind looks its base up.
    engine::ComponentTypes::Register<BtnExtension>("BtnExtension");
}

}  // namespace ui
