#pragma once
// Deterministic inputs for utils_bench: the same bytes on every run and machine.
#include <cstdint>
#include <string>
#include <vector>

namespace bench_data {

// About 1 MB of mixed JSON: records of integers, doubles, booleans, nulls, ASCII and non-ASCII strings
// with escapes, nested arrays and objects.
const std::string& MixedDocument();
// The same records, as many as make about 10 KB and 20 MB.
const std::string& MixedDocument10KB();
const std::string& MixedDocument20MB();
// A localization table: one flat object of about 6000 keys to texts in several scripts.
const std::string& LocalizationTable();
// A batch of 400 event-tracker messages as the tracker posts them.
const std::string& TrackerBatch();

// 10 MB for the compressor: 5 MB of log-like text, 5 MB of binary records with noise.
const std::vector<std::uint8_t>& TextCorpus();
const std::vector<std::uint8_t>& BinaryCorpus();

}  // namespace bench_data
