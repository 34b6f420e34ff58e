/*
 * Shows a fixed message when pressed, and does nothing while there is no current popup manager.
 */
#include "ui/TestOpenPop.h"

#include "engine/core/ComponentBinder.h"
#include "ui/PopupMgr.h"

void TestOpenPop::OnPressed() {
    if (auto popups = PopupMgr::current()) popups->ShowMsgPopUp("This is msg tet", {});
}

void TestOpenPop::Bind(engine::ComponentBinder<TestOpenPop>& b) {
    b.Base<BtnExtension>();
}
