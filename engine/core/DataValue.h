#pragma once
// A parsed data-file value (JSON) that remembers where it stood in its file, so that every data error can
// name the file, line and column.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct DataValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    struct Member;

    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<DataValue> items;  // Array
    std::vector<Member> members;   // Object, in file order
    int line = 0, column = 0;

    bool IsNull() const { return kind == Kind::Null; }
    bool IsBool() const { return kind == Kind::Bool; }
    bool IsNumber() const { return kind == Kind::Number; }
    bool IsString() const { return kind == Kind::String; }
    bool IsArray() const { return kind == Kind::Array; }
    bool IsObject() const { return kind == Kind::Object; }
    const DataValue* Get(std::string_view key) const;
    static const char* KindName(Kind k);
};

struct DataValue::Member {
    std::string key;
    DataValue value;
};

inline const DataValue* DataValue::Get(std::string_view key) const {
    for (const auto& [k, v] : members)
        if (k == key) return &v;
    return nullptr;
}

}  // namespace engine
