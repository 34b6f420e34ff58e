#pragma once
// OrbJSONCountedText: how the JSON tree keeps a text too long to sit inline (a long key, a long string):
// its 32-bit length followed by its bytes, either in a node-pool block of its own or right behind a value's
// wrapper. The length travels with the bytes, so a holder keeps one address and nothing else.
//
//   char* block = OrbJSONCountedText::Allocate(text, "OrbJSONKey: key longer than 4 GB");
//   std::string_view same = OrbJSONCountedText::View(block);
//   OrbJSONCountedText::Release(block);
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "orbkit/utils/OrbJSONNodePool.h"

namespace OrbKit::Utils::OrbJSONCountedText {

// Bytes a counted text of `size` characters takes.
constexpr std::size_t Bytes(std::size_t size) noexcept {
    return sizeof(std::uint32_t) + size;
}

// Throws std::length_error(`tooLong`) for a text whose length does not fit the 32-bit count.
inline void CheckSize(std::size_t size, const char* tooLong) {
    if (size > std::numeric_limits<std::uint32_t>::max()) throw std::length_error(tooLong);
}

// Writes the count and the bytes at `at`, which has Bytes(text.size()) of room (the size checked).
inline void Write(char* at, std::string_view text) noexcept {
    const auto size = static_cast<std::uint32_t>(text.size());
    std::memcpy(at, &size, sizeof size);
    if (size != 0) std::memcpy(at + sizeof size, text.data(), size);
}

inline std::string_view View(const char* at) noexcept {
    std::uint32_t size;
    std::memcpy(&size, at, sizeof size);
    return {at + sizeof size, size};
}

// A node-pool block holding `text`.
inline char* Allocate(std::string_view text, const char* tooLong) {
    CheckSize(text.size(), tooLong);
    auto* block = static_cast<char*>(OrbJSONNodePool::Allocate(Bytes(text.size()), alignof(std::uint32_t)));
    Write(block, text);
    return block;
}

// A block from Allocate.
inline void Release(char* block) noexcept {
    OrbJSONNodePool::Release(block, Bytes(View(block).size()), alignof(std::uint32_t));
}

}  // namespace OrbKit::Utils::OrbJSONCountedText
