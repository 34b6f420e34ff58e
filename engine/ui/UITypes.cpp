/*
 * Makes the UI components and the enums their fields use known by name, so that data files can
 * refer to both as text. One function does it in three steps: the render module registers its own
 * types, the components go into ComponentTypes, and the value names go into EnumNames. It keeps no
 * state of its own.
 */
#include "engine/ui/UITypes.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/EnumNames.h"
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
    RegisterRenderTypes();
    // The string is what data files write, so changing it breaks files that already use it, even
    // when the C++ class keeps its name.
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
    // Data files may name the values of these fields' enums ("alignment": "MiddleCenter").
    EnumNames::Register<RenderMode>("RenderMode", {"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"});
    // This enum is nested in a class, so its registered name carries the class too; a bare "Type",
    // as for Image below, would not tell whose it is.
    EnumNames::Register<CanvasScaler::ScaleMode>(
        "CanvasScaler.ScaleMode", {"ConstantPixelSize", "ScaleWithScreenSize", "ConstantPhysicalSize"});
    EnumNames::Register<CanvasScaler::ScreenMatchMode>("CanvasScaler.ScreenMatchMode",
                                                       {"MatchWidthOrHeight", "Expand", "Shrink"});
    // Only names are passed, with no values beside them, so the list has to keep the enum's order:
    // a value inserted into Image::Type needs its name at the same place here.
    EnumNames::Register<Image::Type>("Image.Type", {"Simple", "Sliced", "Tiled", "Filled"});
    EnumNames::Register<Image::FillMethod>("Image.FillMethod",
                                           {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"});
    EnumNames::Register<FontStyle>("FontStyle", {"Normal", "Bold", "Italic", "BoldAndItalic"});
    EnumNames::Register<HorizontalWrapMode>("HorizontalWrapMode", {"Wrap", "Overflow"});
    EnumNames::Register<VerticalWrapMode>("VerticalWrapMode", {"Truncate", "Overflow"});
    EnumNames::Register<Selectable::Transition>("Selectable.Transition", {"None", "ColorTint"});
    EnumNames::Register<Slider::Direction>("Slider.Direction",
                                           {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
    EnumNames::Register<ScrollRect::MovementType>("ScrollRect.MovementType",
                                                  {"Unrestricted", "Elastic", "Clamped"});
}

}  // namespace engine
