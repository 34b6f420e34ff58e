#pragma once
// The coin label: the text on its own object shows the balance and follows the game manager's
// onCoinChanged from its first frame on.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class coinUI : public engine::Component {
public:
    engine::Ref<engine::Text> coinText;

    void updateCoin();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Bind(engine::ComponentBinder<coinUI>& b);
};
