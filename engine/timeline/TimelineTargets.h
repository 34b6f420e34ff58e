#pragma once
// What colour and text tracks write to: a small registry of colour and text accessors keyed by component
// type, so that the timeline does not depend on the modules that draw (sprites, UI images, texts). Whoever
// owns such a component registers it once, at start-up:
//
//   TimelineTargets::RegisterColor<SpriteRenderer>(
//       [](SpriteRenderer& s) { return s.color; }, [](SpriteRenderer& s, Color c) { s.color = c; });
//   TimelineTargets::RegisterText<Text>([](Text& t) { return t.text; },
//                                       [](Text& t, const std::string& s) { t.text = s; });
//
// A track colours the first component of its object whose type (or a registered base of it, see
// ComponentBinder::Base) has an accessor; a track that names a component type uses only that type. The
// registry is process-wide and lives as long as the program; registering a type again replaces it.
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

namespace engine {

class TimelineTargets {
public:
    struct ColorAccess {
        std::function<Color(Component&)> get;
        std::function<void(Component&, Color)> set;
    };
    struct TextAccess {
        std::function<std::string(Component&)> get;
        std::function<void(Component&, const std::string&)> set;
    };

    template <typename T>
    static void RegisterColor(std::function<Color(T&)> get, std::function<void(T&, Color)> set) {
        AddColor(std::type_index(typeid(T)),
                 {[get = std::move(get)](Component& c) { return get(static_cast<T&>(c)); },
                  [set = std::move(set)](Component& c, Color v) { set(static_cast<T&>(c), v); }});
    }
    template <typename T>
    static void RegisterText(std::function<std::string(T&)> get,
                             std::function<void(T&, const std::string&)> set) {
        AddText(std::type_index(typeid(T)),
                {[get = std::move(get)](Component& c) { return get(static_cast<T&>(c)); },
                 [set = std::move(set)](Component& c, const std::string& v) { set(static_cast<T&>(c), v); }});
    }

    // The first component of obj with an accessor (of the named registered type when componentType is not
    // empty), or none; access receives its accessor.
    static Component* FindColor(const GameObject& obj, std::string_view componentType,
                                const ColorAccess** access);
    static Component* FindText(const GameObject& obj, std::string_view componentType,
                               const TextAccess** access);

    static void AddColor(std::type_index type, ColorAccess access);
    static void AddText(std::type_index type, TextAccess access);
};

}  // namespace engine
