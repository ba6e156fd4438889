/*
 * Converts the capture timers between a map and fixed-size records on disk. Integers are put
 * together byte by byte, so the file does not depend on the machine's byte order. A failed read
 * gives an empty map, which leaves the caller to fill in full periods.
 */
#include "main/battle/CaptureTimerFile.h"

#include <cstdint>
#include <cstring>

#include "engine/core/data.h"
#include "engine/core/file_utils.h"
#include "framework/save/DataCoder.h"

namespace {

std::uint32_t readLittle32(const unsigned char* in) {
  return static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8U) |
         (static_cast<std::uint32_t>(in[2]) << 16U) | (static_cast<std::uint32_t>(in[3]) << 24U);
}

void appendLittle32(std::string& out, std::uint32_t value) {
  // Lowest byte first: 6005, which is 0x1775, is stored as 75 17 00 00.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFFU));
}

}  // namespace

CaptureTimerFile::Timers CaptureTimerFile::parse(const std::string& bytes) {
  Timers timers;
  // A partial record rejects the whole file: 20 bytes give no timers, while 16 are read as two
  // records.
  if (bytes.empty() || bytes.size() % kRecordSize != 0) return timers;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t at = 0; at < bytes.size(); at += kRecordSize) {
    const auto id = static_cast<std::int32_t>(readLittle32(data + at));
    const std::uint32_t bits = readLittle32(data + at + 4);
    float seconds = 0.f;
    // memcpy moves the bits without reading an integer through a float pointer, which the aliasing
    // rules forbid.
    std::memcpy(&seconds, &bits, sizeof seconds);
    timers.emplace(id, seconds);
  }
  return timers;
}

std::string CaptureTimerFile::encode(const Timers& timers) {
  std::string bytes;
  bytes.reserve(timers.size() * kRecordSize);
  for (const auto& [id, seconds] : timers) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &seconds, sizeof bits);
    appendLittle32(bytes, static_cast<std::uint32_t>(id));
    appendLittle32(bytes, bits);
  }
  return bytes;
}

CaptureTimerFile::Timers CaptureTimerFile::read(const std::string& path) {
  const brio::Data data = brio::FileUtils::getInstance().getDataFromFile(path);
  if (data.isNull()) return {};
  // The length is passed along because records contain zero bytes, at which a plain C string would
  // end.
  return parse(std::string(reinterpret_cast<const char*>(data.getBytes()), data.getSize()));
}

bool CaptureTimerFile::write(const std::string& path, const Timers& timers) {
  const std::string bytes = encode(timers);
  return brio::FileUtils::getInstance().writeDataToFile(bytes.data(), bytes.size(), path);
}

std::string CaptureTimerFile::defaultPath() { return DataCoder::getInstance()->getUserDataPath() + kFileName; }
