#pragma once
// Registration of a component type's data fields and named messages, and the codecs that read field values
// from data files and copy them in Instantiate. Include this only in the .cpp files that register types.
//
//   class Coin : public Component {
//   public:
//       int value = 1;
//       std::vector<Ref<GameObject>> sparks;
//       std::shared_ptr<TextAsset> caption;
//       void OnPicked();
//       static void Bind(ComponentBinder<Coin>& b);
//   };
//   void Coin::Bind(ComponentBinder<Coin>& b) {
//       b.Field("value", &Coin::value);
//       b.Field("sparks", &Coin::sparks);       // [{"ref": "spark1"}, ...]
//       b.Field("caption", &Coin::caption);     // "text/caption" (a resource path)
//       b.Message("OnPicked", &Coin::OnPicked);
//   }
//   ComponentTypes::Register<Coin>("Coin");
//
// Field values in data files: numbers, booleans, strings; enum names ("MiddleCenter", see EnumNames.h) or
// numbers for enums; [x, y(, z(, w))] for vectors; key lists for curves
// (see FieldCodec<AnimationCurve>); [r, g, b(, a)] or
// "#RRGGBB(AA)" for colours; Euler degrees [x, y, z] for rotations; {"ref": "id"} (optionally with
// "component": "Type") or null for references; a resource path for assets; arrays of any of these; and
// nested objects for plain records that declare `static void BindFields(FieldList<T>&)`.
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/CurveData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"

namespace engine {

// Declared without a body on purpose: binding a member whose type matches none of the
// specialisations below stops the build instead of failing at load time.
template <typename T>
struct FieldCodec;

template <typename Owner>
class FieldList {
public:
    // Keeps a reference to the caller's vector and appends to it, so the list must not outlive
    // that vector.
    explicit FieldList(std::vector<std::unique_ptr<FieldInfo>>& out) : out_(out) {}
    template <typename M>
    FieldList& Field(std::string name, M Owner::*member);

private:
    std::vector<std::unique_ptr<FieldInfo>>& out_;
};

// Owner is recovered from a void* by static_cast, which adjusts no address. Callers must therefore
// pass a pointer to the Owner object itself, or to something at the same address, for both Read
// and Copy.
template <typename Owner, typename M>
struct MemberField final : FieldInfo {
    M Owner::*member;
    MemberField(std::string n, M Owner::*m) : FieldInfo(std::move(n)), member(m) {}
    void Read(void* owner, const DataValue& v, DataContext& ctx) const override {
        FieldCodec<M>::Read(static_cast<Owner*>(owner)->*member, v, ctx);
    }
    void Copy(void* dst, const void* src, CopyContext& ctx) const override {
        FieldCodec<M>::Copy(static_cast<Owner*>(dst)->*member, static_cast<const Owner*>(src)->*member, ctx);
    }
};

template <typename Owner>
template <typename M>
FieldList<Owner>& FieldList<Owner>::Field(std::string name, M Owner::*member) {
    out_.push_back(std::make_unique<MemberField<Owner, M>>(std::move(name), member));
    return *this;
}

template <typename T>
class ComponentBinder {
public:
    // The type must already be at its final address, because the binder stores a reference to it;
    // Register ensures this by adding the entry first.
    explicit ComponentBinder(ComponentType& type) : type_(type), fields_(type.fields) {}

    template <typename M, typename C>
    ComponentBinder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        type_.fields.push_back(
            std::make_unique<MemberField<T, M>>(std::move(name), static_cast<M T::*>(member)));
        return *this;
    }
    template <typename C>
    ComponentBinder& Message(std::string name, void (C::*method)()) {
        type_.messages[std::move(name)] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
        return *this;
    }
    // Fields and messages of a registered base type apply to this one too.
    template <typename B>
    ComponentBinder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        type_.base = ComponentTypes::Find(std::type_index(typeid(B)));
        return *this;
    }

private:
    ComponentType& type_;
    FieldList<T> fields_;
};

template <typename T>
ComponentType& ComponentTypes::Register(std::string name) {
    if (auto* existing = Find(std::type_index(typeid(T)))) return const_cast<ComponentType&>(*existing);
    auto type = std::make_unique<ComponentType>();
    type->name = std::move(name);
    type->type = std::type_index(typeid(T));
    if constexpr (!std::is_abstract_v<T>)
        type->add = [](GameObject& g) -> Component* { return g.AddComponent<T>().get(); };
    ComponentType& added = Add(std::move(type));
    if constexpr (requires(ComponentBinder<T> & b) { T::Bind(b); }) {
        ComponentBinder<T> binder(added);
        T::Bind(binder);
    }
    return added;
}

// ---- codecs ----

namespace detail {
void ReadNumber(double& out, const DataValue& v, DataContext& ctx);
void ReadFloats(float* out, int minCount, int maxCount, const DataValue& v, DataContext& ctx);
bool ReadColor(Color& out, const DataValue& v, DataContext& ctx);
void ReadString(std::string& out, const DataValue& v, DataContext& ctx);
void ReadBool(bool& out, const DataValue& v, DataContext& ctx);
// The value of an enum's name; false (with an error at v) when the enum has no such name.
bool ReadEnumName(long long& out, std::type_index type, const DataValue& v, DataContext& ctx);
void ReadReference(const DataValue& v, DataContext& ctx,
                   std::function<void(GameObject*, const std::string&)> assign);
Component* ComponentByTypeName(GameObject* g, const std::string& typeName);
}  // namespace detail

template <typename T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) struct FieldCodec<T> {
    static void Read(T& out, const DataValue& v, DataContext& ctx) {
        double d = static_cast<double>(out);
        detail::ReadNumber(d, v, ctx);
        if constexpr (std::is_integral_v<T>) {
            if (d != static_cast<double>(static_cast<long long>(d))) ctx.Error(v, "expected an integer");
        }
        out = static_cast<T>(d);
    }
    static void Copy(T& dst, const T& src, CopyContext&) { dst = src; }
};

// Enums: a name of the enum's registered names (EnumNames.h), or its number.
template <typename T>
requires std::is_enum_v<T>
struct FieldCodec<T> {
    static void Read(T& out, const DataValue& v, DataContext& ctx) {
        double d = static_cast<double>(out);
        if (v.IsString()) {
            long long value = 0;
            if (!detail::ReadEnumName(value, std::type_index(typeid(T)), v, ctx)) return;
            d = static_cast<double>(value);
        } else {
            detail::ReadNumber(d, v, ctx);
        }
        out = static_cast<T>(static_cast<std::underlying_type_t<T>>(d));
    }
    static void Copy(T& dst, const T& src, CopyContext&) { dst = src; }
};

template <>
struct FieldCodec<bool> {
    static void Read(bool& out, const DataValue& v, DataContext& ctx) { detail::ReadBool(out, v, ctx); }
    static void Copy(bool& dst, const bool& src, CopyContext&) { dst = src; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(std::string& out, const DataValue& v, DataContext& ctx) {
        detail::ReadString(out, v, ctx);
    }
    static void Copy(std::string& dst, const std::string& src, CopyContext&) { dst = src; }
};

// Shared codec for types made of N consecutive floats and nothing else; the casts below rely on
// that layout, so a V with another member or a different order of floats needs its own codec.
template <typename V, int N>
struct FloatsCodec {
    static void Read(V& out, const DataValue& v, DataContext& ctx) {
        float f[N];
        // Preloading the current floats lets a shorter array leave the last one alone: reading [1,
        // 2] into a Vector3 holding (0, 0, 5) gives (1, 2, 5).
        for (int i = 0; i < N; ++i) f[i] = reinterpret_cast<const float*>(&out)[i];
        detail::ReadFloats(f, N == 2 ? 2 : N - 1, N, v, ctx);
        for (int i = 0; i < N; ++i) reinterpret_cast<float*>(&out)[i] = f[i];
    }
    static void Copy(V& dst, const V& src, CopyContext&) { dst = src; }
};
template <>
struct FieldCodec<Vector2> : FloatsCodec<Vector2, 2> {};
template <>
struct FieldCodec<Vector3> : FloatsCodec<Vector3, 3> {};
template <>
struct FieldCodec<Vector4> : FloatsCodec<Vector4, 4> {};
template <>
struct FieldCodec<Rect> : FloatsCodec<Rect, 4> {};

template <>
struct FieldCodec<Color> {
    // The result is ignored because ReadColor has already reported a bad colour to ctx.
    static void Read(Color& out, const DataValue& v, DataContext& ctx) { detail::ReadColor(out, v, ctx); }
    static void Copy(Color& dst, const Color& src, CopyContext&) { dst = src; }
};

// Curves: see CurveData.h.
template <>
struct FieldCodec<AnimationCurve> {
    static void Read(AnimationCurve& out, const DataValue& v, DataContext& ctx) { ReadCurve(out, v, ctx); }
    static void Copy(AnimationCurve& dst, const AnimationCurve& src, CopyContext&) { dst = src; }
};

template <>
struct FieldCodec<Quaternion> {
    static void Read(Quaternion& out, const DataValue& v, DataContext& ctx) {
        float e[3] = {0, 0, 0};
        // Exactly three angles are required. Unlike vectors, no component can be left out, since
        // the stored quaternion has no separate angles to keep.
        detail::ReadFloats(e, 3, 3, v, ctx);
        out = Quaternion::Euler(e[0], e[1], e[2]);
    }
    static void Copy(Quaternion& dst, const Quaternion& src, CopyContext&) { dst = src; }
};

template <typename T>
struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& out, const DataValue& v, DataContext& ctx) {
        Ref<T>* target = &out;  // the owner outlives the load
        detail::ReadReference(v, ctx, [target, &ctx, at = v](GameObject* g, const std::string& component) {
            (void)ctx, (void)at;  // used only for component references
            if (!g) {
                *target = Ref<T>();
                return;
            }
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = Ref<GameObject>(g);
            } else if constexpr (std::is_same_v<T, Transform>) {
                *target = Ref<Transform>(g->transform());
            } else {
                Component* c = component.empty() ? g->GetComponent<T>().get()
                                                 : detail::ComponentByTypeName(g, component);
                T* typed = dynamic_cast<T*>(c);
                if (!typed) ctx.Error(at, "'" + g->name() + "' has no component of the referenced type");
                *target = Ref<T>(typed);
            }
        });
    }
    static void Copy(Ref<T>& dst, const Ref<T>& src, CopyContext& ctx) {
        if (!src) {
            dst = Ref<T>();
            return;
        }
        dst = Ref<T>(static_cast<T*>(ctx.Remap(static_cast<Object*>(src.get()))));
    }
};

// The data replaces the whole array: earlier elements are dropped and not merged. Data that is not
// an array is reported and leaves the vector as it was.
template <typename T>
struct FieldCodec<std::vector<T>> {
    static void Read(std::vector<T>& out, const DataValue& v, DataContext& ctx) {
        if (!v.IsArray()) {
            ctx.Error(v, "expected an array");
            return;
        }
        out.clear();
        out.resize(v.items.size());  // sized once: element references stay valid for deferred reads
        for (size_t i = 0; i < v.items.size(); ++i) FieldCodec<T>::Read(out[i], v.items[i], ctx);
    }
    // Goes element by element, not by plain assignment, so references inside the elements are
    // remapped. dst and src must be different vectors, since dst is cleared first.
    static void Copy(std::vector<T>& dst, const std::vector<T>& src, CopyContext& ctx) {
        dst.clear();
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) FieldCodec<T>::Copy(dst[i], src[i], ctx);
    }
};

// Assets: a resource path; loaded through the resources of the running engine. Shared, never copied.
template <typename T>
struct FieldCodec<std::shared_ptr<T>> {
    static void Read(std::shared_ptr<T>& out, const DataValue& v, DataContext& ctx) {
        if (v.IsNull()) {
            out.reset();
            return;
        }
        if (!v.IsString()) {
            ctx.Error(v, "expected a resource path");
            return;
        }
        // The cast from shared_ptr<void> is unchecked; it relies on LoadAsset returning an object
        // of the type asked for by the type_index.
        out = std::static_pointer_cast<T>(ctx.LoadAsset(std::type_index(typeid(T)), v, v.text));
    }
    static void Copy(std::shared_ptr<T>& dst, const std::shared_ptr<T>& src, CopyContext&) { dst = src; }
};

// Plain records with their own field list.
template <typename T>
requires requires(FieldList<T>& l) {
    T::BindFields(l);
}
struct FieldCodec<T> {
    static const std::vector<std::unique_ptr<FieldInfo>>& Fields() {
        static const std::vector<std::unique_ptr<FieldInfo>> fields = [] {
            std::vector<std::unique_ptr<FieldInfo>> f;
            FieldList<T> list(f);
            T::BindFields(list);
            return f;
        }();
        return fields;
    }
    static void Read(T& out, const DataValue& v, DataContext& ctx) {
        if (!v.IsObject()) {
            ctx.Error(v, "expected an object");
            return;
        }
        for (const auto& [key, value] : v.members) {
            const FieldInfo* field = nullptr;
            for (const auto& f : Fields())
                if (f->name == key) field = f.get();
            if (!field) {
                ctx.Error(value, "unknown field '" + key + "'");
                continue;
            }
            field->Read(&out, value, ctx);
        }
    }
    static void Copy(T& dst, const T& src, CopyContext& ctx) {
        for (const auto& f : Fields()) f->Copy(&dst, &src, ctx);
    }
};

}  // namespace engine
