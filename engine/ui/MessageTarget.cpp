/*
 * Reads a message wiring from data, carries it over when its owner is copied, and sends it. Read
 * fills the message name at once but leaves target and component to a callback that runs when the
 * reference resolves. Send then either hands the message to the whole object or picks out
 * components by type name, and counts the answers.
 */
#include "engine/ui/MessageTarget.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"

namespace engine {

bool MessageTarget::Send() const {
    if (!target) {
        Log::Warning("message '" + message + "': its target is gone");
        return false;
    }
    int answered = 0;
    if (component.empty()) {
        answered = target->SendMessage(message);
    } else {
        for (Component* c : target->components()) {
            bool ofType = false;
            // Walk up the base types, so naming a base type also reaches components of types
            // derived from it.
            for (const ComponentType* t = ComponentTypes::Of(*c); t; t = t->base)
                ofType = ofType || t->name == component;
            if (!ofType || c->IsDestroyRequested()) continue;
            if (const auto* fn = ComponentTypes::FindMessage(*c, message)) {
                (*fn)(*c);
                ++answered;
            }
        }
    }
    // Zero answers covers both routes; the component name is added to the warning only when one
    // was asked for.
    if (answered == 0)
        Log::Warning("SendMessage " + message + " has no receiver on '" + target->name() + "'" +
                     (component.empty() ? std::string() : " (" + component + ")"));
    return answered > 0;
}

void FieldCodec<MessageTarget>::Read(MessageTarget& out, const DataValue& v, DataContext& ctx) {
    if (!v.IsObject() || !v.Get("ref") || !v.Get("message")) {
        ctx.Error(v,
                  "expected {\"ref\": \"id\", \"message\": \"Name\"} (optionally \"component\": \"Type\")");
        return;
    }
    // An unknown member is reported against its own value, and reading still goes on with the
    // known ones.
    for (const auto& [key, value] : v.members)
        if (key != "ref" && key != "message" && key != "component")
            ctx.Error(value, "unknown member '" + key + "'");
    detail::ReadString(out.message, *v.Get("message"), ctx);
    MessageTarget* target = &out;  // the vector holding it is sized before the references resolve
    detail::ReadReference(v, ctx, [target](GameObject* g, const std::string& component) {
        target->target = Ref<GameObject>(g);
        target->component = component;
    });
}

void FieldCodec<MessageTarget>::Copy(MessageTarget& dst, const MessageTarget& src, CopyContext& ctx) {
    dst.message = src.message;
    dst.component = src.component;
    // Remap lets the copy point at the counterpart of the source's target; an unset target stays
    // unset.
    dst.target = src.target ? Ref<GameObject>(static_cast<GameObject*>(ctx.Remap(src.target.get())))
                            : Ref<GameObject>();
}

}  // namespace engine
