// JSON parse and serialize: OrbJSON against nlohmann-json and RapidJSON on the same three documents.
// Every writer escapes non-ASCII text (the framework's writer always does), so the outputs are alike.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <nlohmann/json.hpp>

#include "bench/utils/BenchData.h"
#include "orbkit/utils/OrbJSON.h"

namespace {

using OrbKit::Utils::OrbJSON;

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

void Label(benchmark::State& state, std::size_t bytes) {
    state.SetLabel(DocumentName(state.range(0)));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_JsonParse_OrbJSON(benchmark::State& state) {
    const std::string& text = Document(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(OrbJSON::Deserialize(text));
    Label(state, text.size());
}

void BM_JsonParse_Nlohmann(benchmark::State& state) {
    const std::string& text = Document(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
    Label(state, text.size());
}

void BM_JsonParse_RapidJSON(benchmark::State& state) {
    const std::string& text = Document(state.range(0));
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text.c_str(), text.size());
        benchmark::DoNotOptimize(document.IsArray());
    }
    Label(state, text.size());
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
BENCHMARK(BM_JsonSerialize_OrbJSON)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonSerialize_Nlohmann)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonSerialize_RapidJSON)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
