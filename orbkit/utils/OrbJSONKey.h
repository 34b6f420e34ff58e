#pragma once
// OrbJSONKey: the key of one member of a JSON object, eight bytes wide. Keys of up to seven bytes (nearly
// every key of the game's files and messages) are stored in the key itself; a longer one points to its
// characters in the node pool. Two short keys compare as one 64-bit word, which keeps the member scan of
// small objects cheap.
//
//   OrbJSONKey key("level");
//   std::string_view text = key;        // "level"
//   key == "level";                     // true
#include <bit>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "orbkit/utils/OrbJSONCountedText.h"

namespace OrbKit::Utils {

class OrbJSONKey {
public:
    static constexpr std::size_t kInlineBytes = 7;

    OrbJSONKey() noexcept = default;  // the empty key
    explicit OrbJSONKey(std::string_view text) {
        if (text.size() <= kInlineBytes)
            _bits = InlineBits(text);
        else
            StoreLong(text);
    }
    OrbJSONKey(const OrbJSONKey& other) : OrbJSONKey(other.view()) {}
    OrbJSONKey(OrbJSONKey&& other) noexcept : _bits(std::exchange(other._bits, kEmpty)) {}
    OrbJSONKey& operator=(const OrbJSONKey& other) {
        OrbJSONKey(other).swap(*this);
        return *this;
    }
    OrbJSONKey& operator=(OrbJSONKey&& other) noexcept {
        OrbJSONKey(std::move(other)).swap(*this);
        return *this;
    }
    ~OrbJSONKey() {
        if (!IsInline()) ReleaseLong();
    }
    void swap(OrbJSONKey& other) noexcept { std::swap(_bits, other._bits); }

    std::string_view view() const noexcept {
        if (IsInline()) return {Bytes() + 1, static_cast<std::size_t>((_bits & 0xFF) >> 1)};
        return OrbJSONCountedText::View(LongRep());
    }
    // Keys read as text wherever a string or a string_view is wanted.
    operator std::string_view() const noexcept { return view(); }
    operator std::string() const { return std::string(view()); }
    std::string str() const { return std::string(view()); }
    std::size_t size() const noexcept { return view().size(); }

    // The word a short key is stored as, or 0 (which no stored key equals) when the text is too long.
    static std::uint64_t InlineBits(std::string_view text) noexcept {
        const std::size_t size = text.size();
        if (size > kInlineBytes) return 0;
        // Two overlapping loads of fixed size instead of a copy of variable length.
        const char* p = text.data();
        std::uint64_t chars = 0;
        if (size >= 4) {
            std::uint32_t low, high;
            std::memcpy(&low, p, 4);
            std::memcpy(&high, p + size - 4, 4);
            chars = low | (std::uint64_t{high} << ((size - 4) * 8));
        } else if (size >= 2) {
            std::uint16_t low, high;
            std::memcpy(&low, p, 2);
            std::memcpy(&high, p + size - 2, 2);
            chars = low | (std::uint64_t{high} << ((size - 2) * 8));
        } else if (size == 1) {
            chars = static_cast<unsigned char>(p[0]);
        }
        return (chars << 8) | ((size << 1) | 1u);
    }
    std::uint64_t bits() const noexcept { return _bits; }
    bool IsInline() const noexcept { return (_bits & 1u) != 0; }

    friend bool operator==(const OrbJSONKey& a, const OrbJSONKey& b) noexcept {
        return a._bits == b._bits || (!a.IsInline() && !b.IsInline() && a.view() == b.view());
    }
    friend bool operator==(const OrbJSONKey& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const OrbJSONKey& a, const std::string& b) noexcept { return a.view() == b; }
    friend bool operator==(const OrbJSONKey& a, const char* b) noexcept { return a.view() == b; }
    friend std::string operator+(const std::string& a, const OrbJSONKey& b) {
        return a + std::string(b.view());
    }
    friend std::string operator+(const char* a, const OrbJSONKey& b) { return a + std::string(b.view()); }
    friend std::string operator+(const OrbJSONKey& a, const std::string& b) {
        return std::string(a.view()) + b;
    }
    friend std::string operator+(const OrbJSONKey& a, const char* b) { return std::string(a.view()) + b; }
    friend std::ostream& operator<<(std::ostream& out, const OrbJSONKey& key) { return out << key.view(); }

private:
    static_assert(std::endian::native == std::endian::little, "the inline form marks its first byte");
    static constexpr std::uint64_t kEmpty = 1;  // inline, length 0

    const char* Bytes() const noexcept { return reinterpret_cast<const char*>(&_bits); }
    const char* LongRep() const noexcept {
        return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(_bits));
    }
    void StoreLong(std::string_view text);
    void ReleaseLong() noexcept;

    // Inline: the first byte holds (length << 1) | 1, the characters follow, unused bytes are zero.
    // Otherwise: the address of a counted text's pool block (OrbJSONCountedText.h; its low bit is 0).
    std::uint64_t _bits = kEmpty;
};

}  // namespace OrbKit::Utils
