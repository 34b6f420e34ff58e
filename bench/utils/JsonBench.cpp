// JSON parse and serialize: OrbJSON against nlohmann-json and RapidJSON on the same three documents, and
// parse speed by size (the mixed records at 10 KB, 1 MB and 20 MB). The counter "heap_per_byte" is the heap
// one parsed tree holds per byte of its text. Every writer escapes non-ASCII text (the framework's writer
// always does), so the outputs are alike.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <nlohmann/json.hpp>

#include <memory>

#include "bench/support/HeapBytes.h"
#include "bench/utils/BenchData.h"
#include "orbkit/utils/OrbJSON.h"

namespace {

using OrbKit::Utils::OrbJSON;

// Indexes 0 to 2 match DenseRange(0, 2) in the registrations and the names in DocumentName; a new
// document needs a change in all three places.
const std::string& Document(std::int64_t which) {
    switch (which) {
        case 0:
            return bench_data::MixedDocument();
        case 1:
            return bench_data::LocalizationTable();
        default:
            return bench_data::TrackerBatch();
    }
}

const char* DocumentName(std::int64_t which) {
    return which == 0 ? "mixed_1MB" : which == 1 ? "localization" : "tracker_batch";
}

// Expects the first argument to be a document index. `bytes` is the text handled per iteration:
// the input for parsers, the output for writers.
void Label(benchmark::State& state, std::size_t bytes) {
    state.SetLabel(DocumentName(state.range(0)));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// The heap one tree made by `parse` holds, per byte of text.
template <typename Parse>
void HeapPerByte(benchmark::State& state, const std::string& text, Parse parse) {
    // A tree held meanwhile takes up whatever memory an allocator keeps for reuse from earlier trees.
    const auto held = parse(text);
    // Handing over the address makes the compiler assume that the tree is read, so it cannot drop
    // the parse.
    benchmark::DoNotOptimize(&held);
    const std::size_t before = bench_support::HeapBytesInUse();
    const auto tree = parse(text);
    // Read while `tree` is still alive; the text existed before both readings and cancels out.
    const std::size_t after = bench_support::HeapBytesInUse();
    benchmark::DoNotOptimize(&tree);
    state.counters["heap_per_byte"] = static_cast<double>(after - before) / static_cast<double>(text.size());
}

// The three wrappers share one signature, so each can be passed to HeapPerByte. Their return types
// are deduced, so they must be defined before they are used.
auto ParseOrbJSON(const std::string& text) {
    return OrbJSON::Deserialize(text);
}

auto ParseNlohmann(const std::string& text) {
    return nlohmann::ordered_json::parse(text);
}

auto ParseRapidJSON(const std::string& text) {
    // On the heap, so the count includes the Document object itself. Its pool takes memory in
    // chunks, and the unused rest of a chunk counts too, which weighs most on small texts.
    auto document = std::make_unique<rapidjson::Document>();
    document->Parse(text.c_str(), text.size());
    return document;
}

void BM_JsonParse_OrbJSON(benchmark::State& state) {
    const std::string& text = Document(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(ParseOrbJSON(text));
    Label(state, text.size());
    // Comes after the timed loop, so its two extra parses do not enter the time.
    HeapPerByte(state, text, ParseOrbJSON);
}

void BM_JsonParse_Nlohmann(benchmark::State& state) {
    const std::string& text = Document(state.range(0));
    // The temporary tree is destroyed at the end of the statement, so each iteration times freeing
    // as well as parsing.
    for (auto _ : state) benchmark::DoNotOptimize(ParseNlohmann(text));
    Label(state, text.size());
    HeapPerByte(state, text, ParseNlohmann);
}

void BM_JsonParse_RapidJSON(benchmark::State& state) {
    const std::string& text = Document(state.range(0));
    // One flag read from the tree is enough to keep the parse; the tree is then freed within the
    // iteration.
    for (auto _ : state) benchmark::DoNotOptimize(ParseRapidJSON(text)->IsArray());
    Label(state, text.size());
    HeapPerByte(state, text, ParseRapidJSON);
}

// Parse speed by size: the argument is the text size in KB.
const std::string& MixedOfSize(std::int64_t kilobytes) {
    return kilobytes <= 10     ? bench_data::MixedDocument10KB()
           : kilobytes <= 1000 ? bench_data::MixedDocument()
                               : bench_data::MixedDocument20MB();
}

// The parser is a template argument, known at compile time, so the timed loop calls it directly
// and not through a pointer held at run time.
template <auto Parse>
void JsonParseBySize(benchmark::State& state) {
    const std::string& text = MixedOfSize(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(Parse(text));
    // Set here rather than through Label, because the argument is a size: Label would take 1000
    // for an index and print "tracker_batch".
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    HeapPerByte(state, text, Parse);
}

void BM_JsonParseBySize_OrbJSON(benchmark::State& state) {
    JsonParseBySize<ParseOrbJSON>(state);
}

void BM_JsonParseBySize_RapidJSON(benchmark::State& state) {
    JsonParseBySize<ParseRapidJSON>(state);
}

void BM_JsonSerialize_OrbJSON(benchmark::State& state) {
    const auto tree = OrbJSON::Deserialize(Document(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = OrbJSON::Serialize(tree);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    Label(state, bytes);
}

void BM_JsonSerialize_Nlohmann(benchmark::State& state) {
    const auto tree = nlohmann::ordered_json::parse(Document(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        // -1 asks for compact output without line breaks, and `true` for escapes in place of
        // non-ASCII characters.
        const std::string text = tree.dump(-1, ' ', true);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    Label(state, bytes);
}

void BM_JsonSerialize_RapidJSON(benchmark::State& state) {
    rapidjson::Document document;
    const std::string& source = Document(state.range(0));
    document.Parse(source.c_str(), source.size());
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new buffer each time, so growing it is timed, as the other two writers also make a new
        // string per iteration.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::ASCII<>> writer(buffer);
        document.Accept(writer);
        bytes = buffer.GetSize();
        benchmark::DoNotOptimize(buffer.GetString());
    }
    Label(state, bytes);
}

BENCHMARK(BM_JsonParse_OrbJSON)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonParse_Nlohmann)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonParse_RapidJSON)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
// The arguments are kilobytes for MixedOfSize, which picks the 10 KB, 1 MB and 20 MB texts;
// another value would silently get one of these three.
BENCHMARK(BM_JsonParseBySize_OrbJSON)->Arg(10)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonParseBySize_RapidJSON)->Arg(10)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonSerialize_OrbJSON)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonSerialize_Nlohmann)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonSerialize_RapidJSON)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
