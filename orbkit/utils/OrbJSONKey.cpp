/*
 * Stores keys over seven bytes in counted-text blocks; the block's alignment leaves the address's
 * low bit clear, which marks the key as long.
 */
#include "orbkit/utils/OrbJSONKey.h"

#include "orbkit/utils/OrbJSONCountedText.h"

namespace OrbKit::Utils {

void OrbJSONKey::StoreLong(std::string_view text) {
    char* rep = OrbJSONCountedText::Allocate(text, "OrbJSONKey: key longer than 4 GB");
    _bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(rep));
}

void OrbJSONKey::ReleaseLong() noexcept {
    OrbJSONCountedText::Release(const_cast<char*>(LongRep()));
}

}  // namespace OrbKit::Utils
