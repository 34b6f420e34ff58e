#pragma once
// Writes a document as an [MS-NRBF] stream that .NET's BinaryFormatter reads back, laid out the way
// BinaryFormatter itself lays it out: the root object first, every other class or array object as a record
// of its own after it (members refer to them by id), strings inline, a BinaryLibrary record before the
// first record that names its assembly, and ClassWithId records for the second and later objects of a class.
//
//   std::vector<uint8_t> bytes = NrbfWriter::Write(doc);
//   bool ok = NrbfWriter::WriteFile(path, doc, &error);    // replaces the file atomically
//
// Only objects reachable from doc.root are written. Throws NrbfModelError when a value does not fit its
// declared type (the caller built a wrong model); that is never an input error.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/serialization/NrbfDocument.h"

namespace engine {

class NrbfWriter {
public:
    struct Options {
        // Equal strings are written once and referred to afterwards (BinaryFormatter does so for the same
        // string instance; readers cannot tell the difference).
        bool shareEqualStrings = true;
    };

    static std::vector<uint8_t> Write(const NrbfDocument& doc, Options options);
    static std::vector<uint8_t> Write(const NrbfDocument& doc) { return Write(doc, Options{}); }

    // Writes to a temporary file beside `path`, then renames it over `path`, so that a crash leaves either
    // the old file or the new one (SafeFile::Replace). False (and the reason in *error) when the file cannot
    // be written or what is at `path` is not a regular file (a link, pipe, device or directory is kept).
    static bool WriteFile(const std::string& path, const NrbfDocument& doc, std::string* error = nullptr);
    static bool WriteBytesToFile(const std::string& path, const std::vector<uint8_t>& bytes,
                                 std::string* error = nullptr);
};

}  // namespace engine
