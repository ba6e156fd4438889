// QuickLZ 1.5.0 compressed blocks, compression level 3, without streaming buffer: the byte format other QuickLZ
// readers and writers of that configuration exchange. Safe from any thread; the output depends on the input only.
// Each thread that compresses keeps its own match table (260 KB) from its first compress() until it ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class QuickLZ {
 public:
  // Largest decompressed size a block may state; larger claims are treated as corrupt.
  static constexpr std::size_t kMaxDecompressedSize = 64u * 1024u * 1024u;
  // Worst-case growth of compress() over its input (the caller's buffer must hold size + this).
  static constexpr std::size_t kMaxOverhead = 400;

  // One block holding size bytes of source (header included); empty for size 0. Incompressible input is stored.
  static std::vector<std::uint8_t> compress(const std::uint8_t* source, std::size_t size);

  // Decompressed size stated by the block's header; 0 when the header is short, malformed, inconsistent with
  // length (the bytes available) or states more than kMaxDecompressedSize.
  static std::size_t decompressedSize(const std::uint8_t* block, std::size_t length);

  // Decodes the block into destination (capacity bytes); the decompressed size, or 0 when the block is corrupt,
  // truncated or does not fit. Never reads or writes outside the given buffers.
  static std::size_t decompress(const std::uint8_t* block, std::size_t length, std::uint8_t* destination,
                                std::size_t capacity);
};
