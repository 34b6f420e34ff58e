/*
 * Ties each UI component class to the type name that data files use for it. The strings are
 * independent of the C++ names, so renaming a class doesn't require changing its string, while
 * changing a string breaks data that uses the old one.
 */
#include "engine/ui/UITypes.h"

#include "engine/core/ComponentBinder.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void RegisterUITypes() {
    // Pulls in the render types, so a caller that needs both sets makes one call.
    RegisterRenderTypes();
    ComponentTypes::Register<RectTransform>("RectTransform");
    ComponentTypes::Register<Canvas>("Canvas");
    ComponentTypes::Register<CanvasScaler>("CanvasScaler");
    ComponentTypes::Register<CanvasGroup>("CanvasGroup");
    ComponentTypes::Register<RectMask2D>("RectMask2D");
    ComponentTypes::Register<Graphic>("Graphic");
    ComponentTypes::Register<Image>("Image");
    ComponentTypes::Register<Text>("Text");
    ComponentTypes::Register<Selectable>("Selectable");
    ComponentTypes::Register<Button>("Button");
    ComponentTypes::Register<ToggleGroup>("ToggleGroup");
    ComponentTypes::Register<Toggle>("Toggle");
    ComponentTypes::Register<Slider>("Slider");
    ComponentTypes::Register<ScrollRect>("ScrollRect");
}

}  // namespace engine
