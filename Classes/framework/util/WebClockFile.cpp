/*
 * Stores the last web time synchronisation together with readings of both local clocks, so that a
 * later read can tell whether it still holds. save and read share a lock around the file, and
 * accept judges the bytes by comparing how far each clock has moved since.
 */
#include "framework/util/WebClockFile.h"

#include <cstdio>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "framework/save/DataCoder.h"

namespace {

constexpr const char* kTag = "GameUtils";
constexpr long long kNanosPerMilli = 1000000LL;

// Going through an unsigned value keeps the shifts well defined for negative times, and fixes the
// byte order on any host.
void writeLittleEndian(unsigned char* out, std::int64_t value) {
  const auto bits = static_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

std::int64_t readLittleEndian(const unsigned char* in) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(in[i]) << (8 * i);
  return static_cast<std::int64_t>(bits);
}

// The drift of the steady clock against the system clock since the saved pair; false when it overflows.
bool driftSince(std::int64_t savedSteady, std::int64_t savedSystem, std::int64_t& drift) {
  // Saved values may hold any bits, so each subtraction is checked for overflow.
  std::int64_t steadyMoved = 0;
  std::int64_t systemMoved = 0;
  return !__builtin_sub_overflow(brio::Clock::steadyMillis(), savedSteady, &steadyMoved) &&
         !__builtin_sub_overflow(brio::Clock::systemMillis(), savedSystem, &systemMoved) &&
         !__builtin_sub_overflow(steadyMoved, systemMoved, &drift);
}

}  // namespace

std::string WebClockFile::path() { return DataCoder::getInstance()->getUserDataPath() + kFileName; }

void WebClockFile::save(const Sync& sync) {
  unsigned char bytes[kFileSize];
  writeLittleEndian(bytes, brio::Clock::steadyMillis());
  writeLittleEndian(bytes + 8, brio::Clock::systemMillis());
  writeLittleEndian(bytes + 16, sync.webTime);
  // The fraction of a millisecond is dropped here, so read returns whole milliseconds expressed in
  // nanoseconds.
  writeLittleEndian(bytes + 24, sync.steadyNanos / kNanosPerMilli);
  const std::string file = path();
  std::lock_guard<std::mutex> lock(m_lock);
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) {
    brio::log(brio::LogLevel::Warn, kTag, "cannot write the web clock file");
    return;
  }
  const bool written = std::fwrite(bytes, 1, sizeof bytes, out) == sizeof bytes;
  // fclose runs even after a short write, and its result counts too, because buffered data may
  // fail only when flushed.
  if (std::fclose(out) != 0 || !written) brio::log(brio::LogLevel::Warn, kTag, "web clock file write failed");
}

std::optional<WebClockFile::Sync> WebClockFile::read() {
  unsigned char bytes[kFileSize];
  std::size_t got = 0;
  {
    const std::string file = path();
    std::lock_guard<std::mutex> lock(m_lock);
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) return std::nullopt;
    got = std::fread(bytes, 1, sizeof bytes, in);
    std::fclose(in);
  }
  if (got != sizeof bytes) return std::nullopt;
  return accept(bytes);
}

std::optional<WebClockFile::Sync> WebClockFile::accept(const unsigned char* bytes) {
  const std::int64_t savedBegin = readLittleEndian(bytes + 16);
  std::int64_t drift = 0;
  Sync sync;
  // The overflow result is tested before drift is compared, since a failed driftSince can leave
  // drift at 0, which would look perfect. If the system clock is set forward an hour, drift is
  // about -3600000 and the file is rejected.
  if (savedBegin <= 0 || !driftSince(readLittleEndian(bytes), readLittleEndian(bytes + 8), drift) ||
      drift < -kTolerance || drift > kTolerance ||
      __builtin_mul_overflow(readLittleEndian(bytes + 24), kNanosPerMilli, &sync.steadyNanos)) {
    return std::nullopt;
  }
  sync.webTime = savedBegin;
  return sync;
}
