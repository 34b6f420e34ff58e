#pragma once
// A control that raises onClick when the pointer is pressed and released over it while it is interactable,
// and sends the named messages of onClickMessages (data-file wiring, see MessageTarget.h).
//
//   auto button = obj->AddComponent<Button>();
//   button->onClick.Add([] { Log::Info("pressed"); });
//   button->onClick.Add(Delegate<void()>(this, &Menu::OnPlay));
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/MessageTarget.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<void()> onClick;
    std::vector<MessageTarget> onClickMessages;

    // What a click does (also for code that presses it).
    void Press();
    void OnPointerClick(PointerEventData& e) override;
    static void Bind(ComponentBinder<Button>& b);
};

}  // namespace engine
