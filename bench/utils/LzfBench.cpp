// LZF on a 10 MB corpus (5 MB text, 5 MB binary) against liblzf. "raw" runs one pass into a buffer made
// ahead, as liblzf's calls do; "api" is CompressBytes/DecompressBytes with their growth and result copy.
// The counter "ratio" is compressed size / original size. The compressor's output on both corpora is checked
// against the digests of the streams it has always produced; a benchmark whose output changed fails.
#include <benchmark/benchmark.h>
#include <lzf.h>

#include <utility>

#include "bench/utils/BenchData.h"
#include "orbkit/utils/LZF.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Zero picks the text corpus and any other value the binary one, the same order as the labels in
// Finish and the expected digests.
const Bytes& Corpus(std::int64_t which) {
    return which == 0 ? bench_data::TextCorpus() : bench_data::BinaryCorpus();
}

// Called after the timing loop, once the iteration count is final. packed is the compressed size
// in the decompression benchmarks too, so 1000 bytes packed to 440 give a ratio of 0.44 in both
// directions.
void Finish(benchmark::State& state, std::size_t original, std::size_t packed) {
    state.SetLabel(state.range(0) == 0 ? "text_5MB" : "binary_5MB");
    // Bytes are counted on the uncompressed side in both directions, so the throughput of two
    // libraries compares even when their streams differ in size.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * original));
    state.counters["ratio"] = static_cast<double>(packed) / static_cast<double>(original);
}

Bytes LiblzfCompress(const Bytes& input) {
    // LZF stores data it cannot shrink as runs of up to 32 literals with one control byte each, so
    // it grows by about 1/32. The reserve of 1/16 plus 64 covers that: 1600 bytes get a buffer of
    // 1764, while 50 full runs need 1650.
    Bytes out(input.size() + input.size() / 16 + 64);
    // The arguments are evaluated before resize runs, so lzf_compress sees the full capacity and
    // the vector is then cut to the bytes written. lzf_compress returns 0 when the output does not
    // fit, which would leave the vector empty.
    out.resize(lzf_compress(input.data(), static_cast<unsigned>(input.size()), out.data(),
                            static_cast<unsigned>(out.size())));
    return out;
}

// FNV-1a over the stream, with its length.
std::pair<std::size_t, std::uint64_t> Digest(const std::uint8_t* data, std::size_t size) {
    std::uint64_t hash = 1469598103934665603ull;
    // The product wraps modulo 2^64. The expected digests hold only for this exact arithmetic.
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
    return {size, hash};
}

void BM_LzfCompress_Orb_raw(benchmark::State& state) {
    const Bytes& input = Corpus(state.range(0));
    OrbKit::Utils::LZF lzf;
    // Allocated before the loop to keep its cost out of the timing. Every pass gets the same
    // buffer, so the digest taken afterwards is that of the last pass.
    Bytes out(input.size() * 2);
    int written = 0;
    for (auto _ : state) {
        written = lzf.Compress(input.data(), static_cast<int>(input.size()), out.data(),
                               static_cast<int>(out.size()));
        // Nothing in the loop reads the output; this keeps the compiler from dropping the work.
        benchmark::DoNotOptimize(out.data());
    }
    // Indexed by the benchmark argument, text first. The values depend on the corpus bytes as
    // well, so changing the corpus data also needs new ones.
    const std::pair<std::size_t, std::uint64_t> expected[] = {{2328770, 0xa4397c7e14320100ull},
                                                              {3430348, 0x2b66e98a90258ac2ull}};
    if (Digest(out.data(), static_cast<std::size_t>(written)) != expected[state.range(0)])
        state.SkipWithError("the compressed stream differs from the one LZF has always produced");
    Finish(state, input.size(), static_cast<std::size_t>(written));
}

void BM_LzfCompress_Orb_api(benchmark::State& state) {
    const Bytes& input = Corpus(state.range(0));
    OrbKit::Utils::LZF lzf;
    std::size_t packed = 0;
    for (auto _ : state) {
        // The result is created and freed inside the iteration, so its allocation and release are
        // part of the measured time.
        const Bytes out = lzf.CompressBytes(input);
        packed = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    Finish(state, input.size(), packed);
}

void BM_LzfCompress_Liblzf(benchmark::State& state) {
    const Bytes& input = Corpus(state.range(0));
    Bytes out(input.size() * 2);
    unsigned written = 0;
    for (auto _ : state) {
        written = lzf_compress(input.data(), static_cast<unsigned>(input.size()), out.data(),
                               static_cast<unsigned>(out.size()));
        benchmark::DoNotOptimize(out.data());
    }
    Finish(state, input.size(), written);
}

void BM_LzfDecompress_Orb_raw(benchmark::State& state) {
    const Bytes& input = Corpus(state.range(0));
    OrbKit::Utils::LZF lzf;
    // Both libraries decode a stream made by liblzf, so they read identical bytes. It is built
    // before the loop and not timed.
    const Bytes packed = LiblzfCompress(input);
    Bytes out(input.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(lzf.Decompress(packed.data(), static_cast<int>(packed.size()), out.data(),
                                                static_cast<int>(out.size())));
    }
    Finish(state, input.size(), packed.size());
}

void BM_LzfDecompress_Orb_api(benchmark::State& state) {
    const Bytes& input = Corpus(state.range(0));
    OrbKit::Utils::LZF lzf;
    const Bytes packed = LiblzfCompress(input);
    for (auto _ : state) {
        // Only the packed stream is passed, so unlike the raw variant this call is not told the
        // original size.
        const Bytes out = lzf.DecompressBytes(packed);
        benchmark::DoNotOptimize(out.data());
    }
    Finish(state, input.size(), packed.size());
}

void BM_LzfDecompress_Liblzf(benchmark::State& state) {
    const Bytes& input = Corpus(state.range(0));
    const Bytes packed = LiblzfCompress(input);
    Bytes out(input.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(lzf_decompress(packed.data(), static_cast<unsigned>(packed.size()),
                                                out.data(), static_cast<unsigned>(out.size())));
    }
    Finish(state, input.size(), packed.size());
}

// The same stream decompressed by both, compressed by ours (its hash differs from liblzf's).
void BM_LzfDecompressOwnStream_Orb_raw(benchmark::State& state) {
    const Bytes& input = Corpus(state.range(0));
    OrbKit::Utils::LZF lzf;
    const Bytes packed = lzf.CompressBytes(input);
    Bytes out(input.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(lzf.Decompress(packed.data(), static_cast<int>(packed.size()), out.data(),
                                                static_cast<int>(out.size())));
    }
    Finish(state, input.size(), packed.size());
}

void BM_LzfDecompressOwnStream_Liblzf(benchmark::State& state) {
    const Bytes& input = Corpus(state.range(0));
    OrbKit::Utils::LZF lzf;
    // The same stream as in the Orb variant, so liblzf has to be able to read what LZF writes.
    const Bytes packed = lzf.CompressBytes(input);
    Bytes out(input.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(lzf_decompress(packed.data(), static_cast<unsigned>(packed.size()),
                                                out.data(), static_cast<unsigned>(out.size())));
    }
    Finish(state, input.size(), packed.size());
}

// DenseRange(0, 1) runs each benchmark with the arguments 0 and 1. A wider range would index past
// the two expected digests in BM_LzfCompress_Orb_raw.
BENCHMARK(BM_LzfCompress_Orb_raw)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzfCompress_Orb_api)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzfCompress_Liblzf)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzfDecompress_Orb_raw)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzfDecompress_Orb_api)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzfDecompress_Liblzf)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzfDecompressOwnStream_Orb_raw)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzfDecompressOwnStream_Liblzf)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
