// The folders of the ads harnesses: each one a fresh folder of its own under $TMPDIR (or /tmp), made once.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <string>

namespace ads_fuzz {

// "<temp>/<name>-XXXXXX" made, with a trailing "/"; the process stops when it cannot be made.
inline std::string makeFolder(const char* name) {
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + name + "-XXXXXX";
  if (mkdtemp(path.data()) == nullptr) std::abort();
  return path + "/";
}

}  // namespace ads_fuzz
