/*
 * Fills the engine's component registry with the UI kit's types, pairing each class with the name
 * that scene and template files use for it. Registration runs in three steps, shared bases, then
 * the kit's remaining components, then the demo's own types, and that order has to be kept when
 * types are added.
 */
#include "ui/UIKitTypes.h"

#include "engine/core/ComponentBinder.h"
#include "ui/BGResize.h"
#include "ui/BeTouchContoller.h"
#include "ui/BtnExtension.h"
#include "ui/ButtonEventSender.h"
#include "ui/CameraAdapter.h"
#include "ui/CloseTouch.h"
#include "ui/CommonConfirm.h"
#include "ui/CursorCtrl.h"
#include "ui/DeviceOrientationInfo.h"
#include "ui/EventTriggerListener.h"
#include "ui/FadeContoller.h"
#include "ui/IScrollItem.h"
#include "ui/ModalOverlay.h"
#include "ui/PopupMgr.h"
#include "ui/ScaleAnim.h"
#include "ui/SlideIn.h"
#include "ui/SliderExtension.h"
#include "ui/SortingLayerHelper.h"
#include "ui/Tab.h"
#include "ui/TestOpenPop.h"
#include "ui/ToggleExtension.h"
#include "ui/TouchSimulator.h"
#include "ui/UIKitDemo.h"

namespace ui {

// The string is the lookup key and repeats the class name letter for letter, as in
// "BeTouchContoller". Changing a string, even just its spelling, cuts off the files that already
// use it.
void RegisterTypes() {
    using engine::ComponentTypes;
    // Bases first: a subclass's Bind looks its base up.
    ComponentTypes::Register<BtnExtension>("BtnExtension");
    ComponentTypes::Register<BaseUIAction>("BaseUIAction");
    ComponentTypes::Register<SliderExtension>("SliderExtension");
    ComponentTypes::Register<ToggleExtension>("ToggleExtension");
    ComponentTypes::Register<ButtonEventSender>("ButtonEventSender");
    ComponentTypes::Register<ButtonEventListener>("ButtonEventListener");
    ComponentTypes::Register<IScrollItem>("IScrollItem");
    ComponentTypes::Register<BeTouchContoller>("BeTouchContoller");
    ComponentTypes::Register<BackgroundBase>("BackgroundBase");

    ComponentTypes::Register<PopupMgr>("PopupMgr");
    ComponentTypes::Register<CommonConfirm>("CommonConfirm");
    // Types from the OrbKit namespaces are registered under their short names, so a class of the
    // same name in another namespace would need a different string.
    ComponentTypes::Register<OrbKit::UI::ModalOverlay>("ModalOverlay");
    ComponentTypes::Register<CloseTouch>("CloseTouch");
    ComponentTypes::Register<TestOpenPop>("TestOpenPop");
    ComponentTypes::Register<SlideIn>("SlideIn");
    ComponentTypes::Register<ScaleAnim>("ScaleAnim");
    ComponentTypes::Register<FadeContoller>("FadeContoller");
    ComponentTypes::Register<EventTriggerListener>("EventTriggerListener");
    ComponentTypes::Register<Tab>("Tab");
    ComponentTypes::Register<Tab2Layer>("Tab2Layer");
    ComponentTypes::Register<OrbKit::TouchSimulator>("TouchSimulator");
    ComponentTypes::Register<TouchEventsContorller>("TouchEventsContorller");
    ComponentTypes::Register<BlockTouchController>("BlockTouchController");
    ComponentTypes::Register<CursorCtrl>("CursorCtrl");
    ComponentTypes::Register<OrbKit::CameraAdapter>("CameraAdapter");
    ComponentTypes::Register<DeviceOrientationInfo>("DeviceOrientationInfo");
    ComponentTypes::Register<BGResize>("BGResize");
    ComponentTypes::Register<BGFitResize>("BGFitResize");
    ComponentTypes::Register<SortingLayerHelper>("SortingLayerHelper");
    ComponentTypes::Register<BacklightController>("BacklightController");

    // Stays last: DemoSlider, DemoToggle, DemoKey, DemoTabSwitch and DemoScrollItem derive from
    // bases registered at the top of this function.
    RegisterDemoTypes();
}

}  // namespace ui
