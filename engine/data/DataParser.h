#pragma once
// Reads the engine's data files (JSON) into DataValue trees that keep line and column of every value.
//
//   std::string error;
//   std::optional<DataValue> v = DataParser::Parse(text, "scenes/Start.scene", error);
//   if (!v) Log::Error(error);              // "scenes/Start.scene:3:14: expected ',' or '}'"
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DataValue.h"

namespace engine {

class DataParser {
public:
    // Nesting deeper than this is refused (data files never need it; it keeps the parser's stack bounded).
    static constexpr int kMaxDepth = 200;
    // Data files are read only when they are regular files of at most this size (scenes are kilobytes).
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;
    static std::optional<DataValue> Parse(std::string_view text, const std::string& origin,
                                          std::string& error);
    // "origin: cannot read <path>: a named pipe, not a regular file" when the file cannot be read.
    static std::optional<DataValue> ParseFile(const std::string& path, const std::string& origin,
                                              std::string& error);
};

}  // namespace engine
