#pragma once
// One entry of the skin catalogue: the icon the shop and the reward offer show, and the name of the child
// object of a character model that carries this skin's body.
#include <memory>
#include <string>

#include "engine/render/Sprite.h"

namespace engine {
template <typename T>
class FieldList;
}

struct skinData {
    std::shared_ptr<engine::Sprite> icon;
    std::string bodyName;

    static void BindFields(engine::FieldList<skinData>& f);
};
