#pragma once
// A named message of an object of the same scene or template, to wire a control to it in a data file:
//
//   "onClickMessages": [{"ref": "director", "message": "PlayNext"},
//                       {"ref": "panel", "component": "Fader", "message": "FadeOut"}]
//
// Send() calls the message on every component of the object that answers it (GameObject::SendMessage), or
// only on the named component type when "component" is given. A message nobody answers writes a warning.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

struct MessageTarget {
    Ref<GameObject> target;
    std::string component;
    std::string message;

    // Whether a component answered.
    bool Send() const;
};

class DataContext;
class CopyContext;
struct DataValue;
template <typename T>
struct FieldCodec;
template <>
struct FieldCodec<MessageTarget> {
    static void Read(MessageTarget& out, const DataValue& v, DataContext& ctx);
    static void Copy(MessageTarget& dst, const MessageTarget& src, CopyContext& ctx);
};

}  // namespace engine
