// Replies of the web-time service as the web clock reads them: whole seconds, in milliseconds, or 0 when the reply
// is not a number of seconds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/net/HttpSender.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::uint64_t millis = HttpSender::parseWebTimeMillis(std::string(reinterpret_cast<const char*>(data), size));
  if (millis % 1000 != 0) std::abort();
  return 0;
}
