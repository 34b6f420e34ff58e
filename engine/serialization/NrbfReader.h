#pragma once
// Reads an [MS-NRBF] stream (what .NET's BinaryFormatter writes) into a document. Input is treated as
// hostile: every count is checked against the bytes that are left before anything is allocated, nesting is
// bounded, and any malformed, truncated or inconsistent stream gives an error text instead of a document.
//
//   NrbfReadResult r = NrbfReader::Read(bytes);
//   if (!r.document) { Log::Warning("queue file unreadable: " + r.error); return; }
//   NrbfClass* list = r.document->root.Class();
//
//   NrbfReadResult f = NrbfReader::ReadFile(path);        // a missing or unreadable file is an error too
//
// Nothing here writes to the log: callers that must stay silent on a bad file (a cache that simply starts
// empty) can, and the others log the error text themselves. Remoting messages (MethodCall / MethodReturn)
// are not supported. Bytes after the MessageEnd record are ignored, as BinaryFormatter ignores them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/serialization/NrbfDocument.h"

namespace engine {

struct NrbfReadResult {
    std::optional<NrbfDocument> document;
    std::string error;    // why there is no document
    size_t consumed = 0;  // bytes up to and including MessageEnd
};

struct NrbfReadLimits {
    int maxDepth = 64;  // records nested inside member values (BinaryFormatter itself never nests)
    // Null-run records (ObjectNullMultiple) let a few bytes stand for many elements: at most this many
    // elements may come from them. 0: 16 per input byte plus 65536.
    size_t maxNullRunElements = 0;
    // ReadFile reads regular files only, of at most this many bytes.
    size_t maxFileBytes = size_t{64} << 20;
};

class NrbfReader {
public:
    using Limits = NrbfReadLimits;

    static NrbfReadResult Read(std::span<const uint8_t> bytes, const Limits& limits);
    static NrbfReadResult Read(std::span<const uint8_t> bytes) { return Read(bytes, Limits{}); }
    static NrbfReadResult ReadFile(const std::string& path, const Limits& limits = Limits{});
};

}  // namespace engine
