#pragma once
// A stand-in for an animation controller: it holds named float, int, bool and trigger parameters and tells
// listeners when one changes. No poses are computed; game code and timelines read the parameters.
//
//   auto anim = obj->AddComponent<Animator>();
//   anim->AddParameter("open", AnimatorParameterType::Bool);
//   anim->SetBool("open", true);
//   anim->parameterChanged.Add([](const std::string& name) { ... });
//   if (anim->ConsumeTrigger("jump")) ...
//
// In a scene file: {"type": "Animator", "fields": {"parameters": [
//   {"name": "open", "type": "bool", "defaultBool": false}, {"name": "speed", "type": "float",
//   "defaultFloat": 1},
//   {"name": "jump", "type": "trigger"}]}}
// Setting or reading a parameter that is not declared writes "Parameter 'name' does not exist." to the log
// and does nothing (reads give 0/false); so does a call of the wrong type (except SetBool/GetBool on a
// trigger, which sets, clears and reads it). A trigger stays set until ResetTrigger or ConsumeTrigger.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

template <typename T>
class ComponentBinder;
template <typename T>
class FieldList;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
    static void BindFields(FieldList<AnimatorParameter>& f);
};

class Animator : public Component {
public:
    // The declared parameters and their defaults (scene data).
    std::vector<AnimatorParameter> parameters;
    float speed = 1;

    void AddParameter(std::string name, AnimatorParameterType type);
    bool HasParameter(std::string_view name) const;

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    // Whether the trigger was set; clears it.
    bool ConsumeTrigger(std::string_view name);
    // Every parameter back to its default.
    void Rebind();

    // The name of each parameter whose value changed.
    Event<void(const std::string&)> parameterChanged;

    void Awake() override;
    static void Bind(ComponentBinder<Animator>& b);

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    Value* Find(std::string_view name, AnimatorParameterType type, bool triggerAsBool,
                const char* asked) const;
    void EnsureValues() const;
    void Changed(std::string_view name) { parameterChanged.Invoke(std::string(name)); }

    mutable std::vector<Value> values_;  // parallel to parameters
    mutable bool valuesReady_ = false;
};

}  // namespace engine
