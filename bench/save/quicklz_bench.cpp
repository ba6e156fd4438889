// QuickLZ compression and decompression of the reference vectors and of a 10 MB mixed buffer, each beside memcpy of
// the same bytes (the floor: no coder moves bytes faster). Throughput is counted in bytes of uncompressed data.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "framework/save/QuickLZ.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the bytes unchanged, white space included. A file that cannot be opened gives an empty
// result, which main treats as a missing vector.
Bytes readRaw(const std::string& name) {
  std::ifstream in(std::string(KRI_TESTDATA_DIR) + "/quicklz/" + name + ".raw", std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// 10 MB in 64 KB stretches that take turns: words of text, random bytes, little-endian records, zero runs with noise.
Bytes mixedBuffer() {
  constexpr std::size_t kSize = 10u * 1024u * 1024u;
  constexpr std::size_t kStretch = 64u * 1024u;
  static const char* const kWords[] = {"the ",  "hero ", "wall ", "wave ",  "boss ", "fairy ", "gold ", "capture ",
                                       "shop ", "fuse ", "role ", "stage ", "of ",   "and ",   "\n",    "diamond "};
  std::mt19937 rng(2024);
  Bytes out;
  out.reserve(kSize);
  // The kind moves on after each stretch, about 160 stretches in all. The inner loop can
  // overshoot, as words, records and runs are added whole; the next stretch counts its end from
  // the size actually reached.
  for (std::size_t kind = 0; out.size() < kSize; kind = (kind + 1) % 4) {
    const std::size_t end = out.size() + kStretch;
    while (out.size() < end) {
      if (kind == 0) {
        // The 16 must match the number of entries in kWords.
        const char* word = kWords[rng() % 16];
        out.insert(out.end(), word, word + std::strlen(word));
      } else if (kind == 1) {
        out.push_back(std::uint8_t(rng()));
      } else if (kind == 2) {
        // Twelve bytes per record: a counter taken from the current offset, a value from 1000 to
        // 1007 and a constant. Neighbouring records are therefore nearly alike.
        const std::uint32_t record[3] = {std::uint32_t(out.size() / 12), std::uint32_t(1000u + rng() % 8), 0x3f800000u};
        out.insert(out.end(), reinterpret_cast<const std::uint8_t*>(record),
                   reinterpret_cast<const std::uint8_t*>(record) + sizeof record);
      } else {
        // A run of 0 to 199 zeros. The byte added after it makes the loop advance even when the
        // run is empty.
        out.insert(out.end(), rng() % 200, std::uint8_t(0));
        out.push_back(std::uint8_t(rng()));
      }
    }
  }
  // Cuts off what the last stretch wrote past 10 MB, so the size is exact.
  out.resize(kSize);
  return out;
}

void compressBench(benchmark::State& state, const Bytes& raw) {
  // compress returns a new buffer on each call, so providing that buffer is part of the time.
  for (auto _ : state) benchmark::DoNotOptimize(QuickLZ::compress(raw.data(), raw.size()));
  state.SetBytesProcessed(std::int64_t(state.iterations() * raw.size()));
}

void decompressBench(benchmark::State& state, const Bytes& raw) {
  // Compressed once, before timing, so that the loop measures decompression alone.
  const Bytes block = QuickLZ::compress(raw.data(), raw.size());
  Bytes out(raw.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(QuickLZ::decompress(block.data(), block.size(), out.data(), out.size()));
    // Makes the compiler treat the written bytes as read; otherwise it could drop or merge
    // repeated writes to out.
    benchmark::ClobberMemory();
  }
  // Compared after the loop, so the check costs no measured time. It sees what the last iteration
  // left in out.
  if (out != raw) state.SkipWithError("decompression differs from the input");
  state.SetBytesProcessed(std::int64_t(state.iterations() * raw.size()));
  // Compressed size over raw size: 0.25 means a quarter of the input, and a value above 1 means
  // the block grew.
  state.counters["ratio"] = double(block.size()) / double(raw.size());
}

void memcpyBench(benchmark::State& state, const Bytes& raw) {
  Bytes out(raw.size());
  for (auto _ : state) {
    std::memcpy(out.data(), raw.data(), raw.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * raw.size()));
}

}  // namespace

int main(int argc, char** argv) {
  static std::vector<std::pair<std::string, Bytes>> inputs;
  for (const char* name :
       {"one_byte", "short_text", "len215_periodic", "len216_periodic", "random_5000", "text_100k", "zeros_300k"}) {
    inputs.emplace_back(name, readRaw(name));
    if (inputs.back().second.empty()) {
      std::fprintf(stderr, "reference vector %s missing under %s/quicklz\n", name, KRI_TESTDATA_DIR);
      // One missing vector ends the program before any benchmark is registered.
      return 1;
    }
  }
  inputs.emplace_back("mixed_10m", mixedBuffer());
  // References into inputs are taken only after the last entry is added, since a growing vector
  // would move its elements.
  for (const auto& input : inputs) {
    const Bytes& raw = input.second;
    // Each of the 8 inputs gets three benchmarks, 24 in all, with names such as
    // Compress/zeros_300k that a filter can select.
    benchmark::RegisterBenchmark(("Compress/" + input.first).c_str(), compressBench, raw);
    benchmark::RegisterBenchmark(("Decompress/" + input.first).c_str(), decompressBench, raw);
    benchmark::RegisterBenchmark(("Memcpy/" + input.first).c_str(), memcpyBench, raw);
  }
  benchmark::Initialize(&argc, argv);
  // Runs what has been registered by now, so the loop above has to come first.
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
