#pragma once
// A button that tries the popup: each accepted press shows the message popup "This is msg tet".
#include "ui/BtnExtension.h"

class TestOpenPop : public BtnExtension {
public:
    void OnPressed() override;
    static void Bind(engine::ComponentBinder<TestOpenPop>& b);
};
