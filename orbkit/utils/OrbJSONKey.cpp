#include "orbkit/utils/OrbJSONKey.h"

#include <limits>
#include <stdexcept>

#include "orbkit/utils/OrbJSONNodePool.h"

namespace OrbKit::Utils {

void OrbJSONKey::StoreLong(std::string_view text) {
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("OrbJSONKey: key longer than 4 GB");
    const auto size = static_cast<std::uint32_t>(text.size());
    auto* rep = static_cast<char*>(OrbJSONNodePool::Allocate(sizeof size + size, alignof(std::uint32_t)));
    std::memcpy(rep, &size, sizeof size);
    std::memcpy(rep + sizeof size, text.data(), size);
    _bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(rep));
}

void OrbJSONKey::ReleaseLong() noexcept {
    const char* rep = LongRep();
    std::uint32_t size;
    std::memcpy(&size, rep, sizeof size);
    OrbJSONNodePool::Release(const_cast<char*>(rep), sizeof size + size, alignof(std::uint32_t));
}

}  // namespace OrbKit::Utils
