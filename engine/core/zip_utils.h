// In-memory inflation of zlib, gzip and CCZ ("CCZ!" texture container) data.
#pragma once

#include <cstddef>

#include "engine/core/data.h"

namespace brio {

namespace zip_utils {

// Largest output any inflate call here produces unless told otherwise: 64 MiB.
constexpr std::size_t kDefaultMaxInflatedSize = 64u * 1024u * 1024u;

// gzip member header (1f 8b).
bool isGzip(const unsigned char* bytes, std::size_t size);
// CCZ container header ("CCZ!").
bool isCCZ(const unsigned char* bytes, std::size_t size);

// Inflates zlib or gzip data (chosen by the header). Null Data when the input is corrupt, truncated, or would
// inflate to more than maxSize bytes (logged).
Data inflateMemory(const unsigned char* bytes, std::size_t size, std::size_t maxSize = kDefaultMaxInflatedSize);
Data inflateMemory(const Data& data, std::size_t maxSize = kDefaultMaxInflatedSize);

// Inflates a CCZ container: "CCZ!", 16-bit big-endian compression type (0 = zlib), 16-bit version, 32-bit
// reserved, 32-bit big-endian uncompressed length, then zlib data. Null Data on a bad header, an unsupported
// type, a length above maxSize, corrupt data, or output of another length than the header states.
Data inflateCCZ(const unsigned char* bytes, std::size_t size, std::size_t maxSize = kDefaultMaxInflatedSize);

}  // namespace zip_utils

}  // namespace brio
