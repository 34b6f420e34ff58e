// utils_bench: the data utilities against their peers, each pair in one program so ratios hold.
//   JSON   (OrbJSON vs nlohmann-json vs RapidJSON)   LZF (LZF vs liblzf)
//   XXTEA and MD5 (vs the textbook cipher loop / OpenSSL's MD5 call)
//   grid A* (PathFind vs the list algorithm it replaces)
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
