#pragma once
// The names of an enumeration's values, so data files may write `"alignment": "MiddleCenter"` where a field
// holds an enum. A module registers the names of the enums its components' fields use, in its
// RegisterTypes(), once per process (a second registration of the same enum is ignored):
//
//   EnumNames::Register<TextAnchor>("TextAnchor", {"UpperLeft", "UpperCenter", ...});   // 0, 1, ...
//   EnumNames::Register<CameraClearFlags>("CameraClearFlags", {"Skybox", "SolidColor", ...}, 1);
//
// A field of an enum reads a name of its enum, or a number (older files); a name the enum does not have
// is an error at the value.
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class EnumNames {
public:
    struct Value {
        std::string name;
        long long value = 0;
    };
    struct Entry {
        std::string typeName;
        std::vector<Value> values;

        const Value* Find(std::string_view name) const;
        // "UpperLeft, UpperCenter, ..." for error messages.
        std::string List() const;
    };

    // The names in order of their values, counting from `first`.
    template <typename E>
    static void Register(std::string typeName, const std::vector<std::string>& names, long long first = 0) {
        std::vector<Value> values;
        for (const std::string& n : names) values.push_back({n, first++});
        Add(std::type_index(typeid(E)), std::move(typeName), std::move(values));
    }
    static void Add(std::type_index type, std::string typeName, std::vector<Value> values);
    // The names of an enum; null when its module registered none.
    static const Entry* Find(std::type_index type);
};

}  // namespace engine
