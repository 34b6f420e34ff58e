// [MS-NRBF] speed on a queue-file-sized list: 10 000 event records (seven members, a string array each)
// written and read through the typed list format, and read into the generic document alone.
#include <benchmark/benchmark.h>

#include "engine/serialization/NrbfListFormat.h"

using namespace engine;

namespace {

// Measures how fast a list of records turns into an NRBF byte stream and back. The record lists
// its members by name, one shared format object uses that list, and a generator fills as many
// records as the benchmark argument asks for. Writing and reading are each timed twice: once
// between typed records and bytes, and once between the generic document and bytes. Comparing the
// two shows what the typed mapping adds. All input is prepared before the timed loops.
struct Event {
    int32_t time = 0;
    std::string action;
    std::vector<std::optional<std::string>> v;
    int32_t level = 0;
    int32_t confVersion = 0;
    std::string appVersion;
    bool persist = true;
    // Pairs each member's name in the stream with the field that holds it. The names are plain
    // strings, so renaming a C++ field leaves the stream format as it was.
    static void NrbfFields(NrbfFieldList<Event>& f) {
        f.Add("time", &Event::time)
            .Add("action", &Event::action)
            .Add("v", &Event::v)
            .Add("level", &Event::level)
            .Add("confVersion", &Event::confVersion)
            .Add("appVersion", &Event::appVersion)
            .Add("persist", &Event::persist);
    }
};

// NRBF identifies a class by its type name together with its library name, so the format is given
// both.
const NrbfListFormat<Event> kFormat("OrbKit.TrackItem",
                                    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");

std::vector<Event> Events(int n) {
    static const char* kActions[] = {"level_start", "level_win", "on_timeline_played", "inter_showed",
                                     "install"};
    std::vector<Event> events(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Event& e = events[static_cast<size_t>(i)];
        // Values depend on the index alone, so each run gets the same data. Record 30 has time
        // 1700000030, action "level_start", v of "value-30", "2", null and "choice_2", level 3,
        // and persist false. Some strings are thus unique, others repeat, and each array holds one
        // null.
        e.time = 1700000000 + i;
        e.action = kActions[i % 5];
        e.v = {"value-" + std::to_string(i), std::to_string(i % 28), std::nullopt,
               "choice_" + std::to_string(i % 7)};
        e.level = i % 28 + 1;
        e.confVersion = 3;
        e.appVersion = "1.0.0";
        e.persist = i % 10 != 0;
    }
    return events;
}

void BM_WriteList(benchmark::State& state) {
    auto events = Events(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        auto out = kFormat.Write(events);
        // The events never change, so each pass gives the same size, and the last one can stand
        // for all in the byte rate after the loop.
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["stream_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteList)->Arg(10000)->Unit(benchmark::kMillisecond);

// The writer alone, over a document built once.
void BM_WriteDocument(benchmark::State& state) {
    // The typed records are converted here, outside the loop, and are no longer needed once the
    // document exists.
    NrbfDocument doc = kFormat.ToDocument(Events(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        auto out = NrbfWriter::Write(doc);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteDocument)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReadList(benchmark::State& state) {
    auto bytes = kFormat.Write(Events(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        auto events = kFormat.Read(bytes);
        // The result is empty on failure, so that is tested before its size; a list of the wrong
        // length also counts as a failed read.
        if (!events || events->size() != static_cast<size_t>(state.range(0)))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(events);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadList)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReadDocument(benchmark::State& state) {
    auto bytes = kFormat.Write(Events(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        // Stops at the generic document and makes no Event objects. The input is the same stream
        // as in BM_ReadList, so the two times can be compared directly.
        auto r = NrbfReader::Read(bytes);
        if (!r.document) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Throughput counts bytes of the encoded stream, not the memory that the document takes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadDocument)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
