#pragma once
// A process-wide unique number for an object's contents: a copy gets a number of its own. What a drawing
// back-end keys its GPU copies of textures and glyphs by, since an address can be reused after a free.
#include <cstdint>

namespace engine {

class Serial {
public:
    Serial() : value_(Next()) {}
    Serial(const Serial&) : value_(Next()) {}
    Serial& operator=(const Serial&) {
        value_ = Next();
        return *this;
    }
    uint64_t value() const { return value_; }

private:
    static uint64_t Next();
    uint64_t value_;
};

}  // namespace engine
