// The big number's addition, multiplication and short text against the same work on doubles (the floor: the
// hardware's own floating point, with the short text made by the same rule from a double) and on GMP's
// floating-point numbers (the peer a programmer would take for numbers beyond a double's range).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#ifdef KRI_BENCH_GMP
#include <gmpxx.h>
#endif

#include "main/data/SmartBigNum.h"

namespace {

// The size of the data set and also the operations per iteration, so each benchmark here reports
// iterations times kCount as its items. Partners are taken at (i + 1) % kCount, which pairs the
// last value, 1023, with value 0 instead of reading past the end.
constexpr int kCount = 1024;

// Mantissas of six digits at exponents 0 to 12, and the same values as doubles.
struct Numbers {
  std::vector<SmartBigNum> big;
  std::vector<double> plain;
};

// The table is built on the first call and shared by every later one, so all benchmarks work on
// the same values. It is handed out const; a benchmark that needs to change numbers takes its own
// copy.
const Numbers& numbers() {
  static const Numbers made = [] {
    // The fixed seed gives the same data from run to run.
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> mantissa(100000, 999999), exponent(0, 12);
    Numbers n;
    for (int i = 0; i < kCount; ++i) {
      const int m = mantissa(rng), e = exponent(rng);
      SmartBigNum b;
      b.set(static_cast<long long>(m), e);
      n.big.push_back(b);
      // A mantissa of 123456 with exponent 3 gives 123456000. The largest value is just under
      // 1e18, above 2^53, so a double may hold it rounded.
      n.plain.push_back(m * std::pow(10.0, e));
    }
    return n;
  }();
  return made;
}

void BM_Add_SmartBigNum(benchmark::State& state) {
  const Numbers& n = numbers();
  std::vector<SmartBigNum> out(kCount);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) {
      // The sum is formed in place, so the left operand is copied first to keep the shared table
      // unchanged. The time of that copy is part of the result.
      out[i] = n.big[i];
      out[i] += n.big[(i + 1) % kCount];
    }
    // Marks the output as used; without it the compiler could drop the loop, since nothing reads
    // out afterwards.
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_Add_Double(benchmark::State& state) {
  const Numbers& n = numbers();
  std::vector<double> out(kCount);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) out[i] = n.plain[i] + n.plain[(i + 1) % kCount];
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_Multiply_SmartBigNum(benchmark::State& state) {
  const Numbers& n = numbers();
  std::vector<SmartBigNum> out(kCount);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) {
      out[i] = n.big[i];
      out[i] *= n.big[(i + 1) % kCount];
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_Multiply_Double(benchmark::State& state) {
  const Numbers& n = numbers();
  std::vector<double> out(kCount);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) out[i] = n.plain[i] * n.plain[(i + 1) % kCount];
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_ShortText_SmartBigNum(benchmark::State& state) {
  // The copy is made before timing starts. The loop needs non-const objects, which the shared
  // table does not give, and it asks the same objects again in each iteration.
  std::vector<SmartBigNum> big = numbers().big;
  std::size_t length = 0;
  for (auto _ : state) {
    for (SmartBigNum& b : big) length += std::strlen(b.getString());
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

// The same rule from a double: the decade picks the unit and the digits shown, then the trailing zeros go.
void shortTextOf(double v, char* out, std::size_t size) {
  static const char* const kUnits[] = {"M", "B", "T"};
  // The decade of the value: 123456 gives 5. Values below 1 are sent to 0 first, because log10(0)
  // is minus infinity and has no int value.
  const int digits = v < 1 ? 0 : int(std::floor(std::log10(v)));
  if (digits < 5) {
    std::snprintf(out, size, "%d", int(v));
  } else if (digits == 5) {
    // Integer conversion cuts instead of rounding: 123999 becomes 123K.
    std::snprintf(out, size, "%dK", int(v / 1000));
  } else if (digits < 15) {
    // Digits 6 to 14 give groups 0 to 2, which stay inside kUnits. For 12345600000, digits is 10,
    // so group is 1 and place is 1; the value is divided by 1e9 and printed with one decimal as
    // 12.3B.
    const int group = (digits - 6) / 3, place = (digits - 6) % 3;
    const double shown = v / std::pow(10.0, 6 + 3 * group);
    std::snprintf(out, size, place == 0 ? "%.2f" : place == 1 ? "%.1f" : "%.0f", shown);
    std::strncat(out, kUnits[group], size - std::strlen(out) - 1);
  } else {
    // From 1e15 on there is no unit left: 123456 with exponent 12 is printed as 1.23e17.
    std::snprintf(out, size, "%.2fe%d", v / std::pow(10.0, digits), digits);
  }
}

void BM_ShortText_Double(benchmark::State& state) {
  const Numbers& n = numbers();
  char text[32];
  std::size_t length = 0;
  for (auto _ : state) {
    for (double v : n.plain) {
      shortTextOf(v, text, sizeof text);
      length += std::strlen(text);
    }
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

#ifdef KRI_BENCH_GMP
// Built from the doubles, so GMP starts from the same rounded values. The 64 bits asked for hold a
// double's 53-bit mantissa without loss.
std::vector<mpf_class> gmpNumbers() {
  std::vector<mpf_class> values;
  for (double v : numbers().plain) values.emplace_back(v, 64);
  return values;
}

void BM_Add_Gmp(benchmark::State& state) {
  const std::vector<mpf_class> values = gmpNumbers();
  // A GMP float keeps its own precision when it is assigned to, so the results are set up with the
  // 64 bits of the operands.
  std::vector<mpf_class> out(kCount, mpf_class(0, 64));
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) out[i] = values[i] + values[(i + 1) % kCount];
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_Multiply_Gmp(benchmark::State& state) {
  const std::vector<mpf_class> values = gmpNumbers();
  std::vector<mpf_class> out(kCount, mpf_class(0, 64));
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) out[i] = values[i] * values[(i + 1) % kCount];
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_ShortText_Gmp(benchmark::State& state) {
  const std::vector<mpf_class> values = gmpNumbers();
  char text[64];
  std::size_t length = 0;
  for (auto _ : state) {
    // The length comes from the return value, so no strlen is needed here. The variadic call takes
    // the C type, hence get_mpf_t.
    for (const mpf_class& v : values) length += std::size_t(gmp_snprintf(text, sizeof text, "%.2Fe", v.get_mpf_t()));
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_Add_Gmp);
BENCHMARK(BM_Multiply_Gmp);
BENCHMARK(BM_ShortText_Gmp);
#endif

BENCHMARK(BM_Add_SmartBigNum);
BENCHMARK(BM_Add_Double);
BENCHMARK(BM_Multiply_SmartBigNum);
BENCHMARK(BM_Multiply_Double);
BENCHMARK(BM_ShortText_SmartBigNum);
BENCHMARK(BM_ShortText_Double);

}  // namespace

BENCHMARK_MAIN();
