/*
 * Keeps the current values of an animator's named parameters. values_ runs parallel to parameters,
 * the value at an index belonging to the parameter at the same index, and is filled from the
 * defaults when first needed. The getters and setters go through Find, which brings values_ up to
 * date and checks name and type. Setters call Changed just when the stored value really differs. A
 * trigger is a bool that stays set until it is consumed or reset.
 */
#include "engine/timeline/Animator.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Log.h"

namespace engine {

// Reads a parameter type from its word in the data. It stands ahead of BindFields because a
// specialization has to be declared before its first use.
template <>
struct FieldCodec<AnimatorParameterType> {
    static void Read(AnimatorParameterType& out, const DataValue& v, DataContext& ctx) {
        static const std::pair<const char*, AnimatorParameterType> names[] = {
            {"float", AnimatorParameterType::Float},
            {"int", AnimatorParameterType::Int},
            {"bool", AnimatorParameterType::Bool},
            {"trigger", AnimatorParameterType::Trigger}};
        // The match is exact, so "Float" is refused. On a mismatch an error is reported and out
        // keeps the value it had.
        for (const auto& [name, type] : names)
            if (v.IsString() && v.text == name) return void(out = type);
        ctx.Error(v, "expected a parameter type \"float\", \"int\", \"bool\" or \"trigger\"");
    }
    static void Copy(AnimatorParameterType& dst, const AnimatorParameterType& src, CopyContext&) {
        dst = src;
    }
};

void AnimatorParameter::BindFields(FieldList<AnimatorParameter>& f) {
    f.Field("name", &AnimatorParameter::name);
    f.Field("type", &AnimatorParameter::type);
    f.Field("defaultFloat", &AnimatorParameter::defaultFloat);
    f.Field("defaultInt", &AnimatorParameter::defaultInt);
    f.Field("defaultBool", &AnimatorParameter::defaultBool);
}

namespace {
const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}
}  // namespace

// Const because the getters need it too. It appends and does not touch existing entries, so values
// already set survive: with two values and three parameters, only index 2 is created from its
// defaults.
void Animator::EnsureValues() const {
    // Parameters may be added after the values were made (AddParameter, or data set before Awake).
    if (valuesReady_ && values_.size() == parameters.size()) return;
    for (size_t i = values_.size(); i < parameters.size(); ++i) {
        const AnimatorParameter& p = parameters[i];
        values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    }
    valuesReady_ = true;
}

void Animator::Awake() {
    EnsureValues();
}

// Clearing first makes EnsureValues start again at index 0, which puts each parameter back to its
// default and drops triggers that were set. Changed is not called.
void Animator::Rebind() {
    values_.clear();
    valuesReady_ = false;
    EnsureValues();
}

void Animator::AddParameter(std::string name, AnimatorParameterType type) {
    // A name that is already taken is left as it is, even when the requested type differs.
    if (HasParameter(name)) return;
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = type;
    parameters.push_back(std::move(p));
    EnsureValues();
}

bool Animator::HasParameter(std::string_view name) const {
    for (const auto& p : parameters)
        if (p.name == name) return true;
    return false;
}

// The pointer leads into values_ and may dangle once a parameter is added, so callers use it at
// once. Null means that the name is unknown or the type does not fit, and a warning has been
// logged. With duplicate names the first one decides.
Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type, bool triggerAsBool,
                                const char* asked) const {
    EnsureValues();
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name != name) continue;
        AnimatorParameterType t = parameters[i].type;
        // A bool request may reach a trigger, but a trigger request does not reach a bool.
        bool fits = t == type || (triggerAsBool && type == AnimatorParameterType::Bool &&
                                  t == AnimatorParameterType::Trigger);
        if (!fits) {
            Log::Warning("Parameter '" + std::string(name) + "' is a " + TypeName(t) + ", not a " + asked +
                         ".");
            return nullptr;
        }
        return &values_[i];
    }
    Log::Warning("Parameter '" + std::string(name) + "' does not exist.");
    return nullptr;
}

// Setting the value already held does nothing. NaN differs from itself, so setting it counts as a
// change each time.
void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Find(name, AnimatorParameterType::Float, false, "float"); v && v->f != value)
        v->f = value, Changed(name);
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Find(name, AnimatorParameterType::Int, false, "int"); v && v->i != value)
        v->i = value, Changed(name);
}

// On a trigger, true sets it and false clears it, as SetTrigger and ResetTrigger do.
void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Find(name, AnimatorParameterType::Bool, true, "bool"); v && v->b != value)
        v->b = value, Changed(name);
}

// A trigger that is still set is not counted twice: two calls before a consume give one Changed
// and one successful consume.
void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Find(name, AnimatorParameterType::Trigger, false, "trigger"); v && !v->b)
        v->b = true, Changed(name);
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Find(name, AnimatorParameterType::Trigger, false, "trigger"); v && v->b)
        v->b = false, Changed(name);
}

// Tests and clears in one step, so one set trigger yields true once and false from then on until
// it is set again.
bool Animator::ConsumeTrigger(std::string_view name) {
    Value* v = Find(name, AnimatorParameterType::Trigger, false, "trigger");
    if (!v || !v->b) return false;
    v->b = false;
    Changed(name);
    return true;
}

float Animator::GetFloat(std::string_view name) const {
    const Value* v = Find(name, AnimatorParameterType::Float, false, "float");
    // A missing parameter reads as zero, which the caller cannot tell from a stored zero except by
    // the warning.
    return v ? v->f : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    const Value* v = Find(name, AnimatorParameterType::Int, false, "int");
    return v ? v->i : 0;
}

// Also reads a trigger, without consuming it.
bool Animator::GetBool(std::string_view name) const {
    const Value* v = Find(name, AnimatorParameterType::Bool, true, "bool");
    return v && v->b;
}

void Animator::Bind(ComponentBinder<Animator>& b) {
    b.Field("parameters", &Animator::parameters);
    b.Field("speed", &Animator::speed);
    b.Message("Rebind", &Animator::Rebind);
}

}  // namespace engine
