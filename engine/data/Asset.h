#pragma once
// Loaded resources that are not scene objects: texts here; sprite atlases, audio clips and the like are
// defined by the modules that use them and registered with Resources.
#include <string>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    std::string name;  // the resource path it was loaded from
};

class TextAsset : public Asset {
public:
    std::string text;  // the file's bytes
};

}  // namespace engine
