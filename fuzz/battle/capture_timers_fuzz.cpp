// The capture timers' file "capturet": the bytes are the file. Parsed, then encoded and parsed again, which must
// give the same timers (every id once, in order), and a timer walk over them as the capture thread runs it.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "main/battle/CaptureTimerFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CaptureTimerFile::Timers timers = CaptureTimerFile::parse(bytes);
  if (size % CaptureTimerFile::kRecordSize != 0 && !timers.empty()) std::abort();
  const std::string again = CaptureTimerFile::encode(timers);
  if (again.size() != timers.size() * CaptureTimerFile::kRecordSize) std::abort();
  const CaptureTimerFile::Timers reparsed = CaptureTimerFile::parse(again);
  if (reparsed.size() != timers.size()) std::abort();
  for (auto& [id, seconds] : timers) {
    const float back = reparsed.at(id);
    if (!(back == seconds || (std::isnan(back) && std::isnan(seconds)))) std::abort();
    seconds -= 0.5f;
  }
  return 0;
}
