// Owned byte buffer: what file reads, inflation and base64 decoding hand back.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace brio {

class Data {
 public:
  static const Data kNull;

  Data() = default;
  // Copies size bytes from bytes (bytes may be null only when size is 0).
  Data(const unsigned char* bytes, std::size_t size);
  Data(const Data& other);  // deep copy
  Data(Data&& other) noexcept;
  Data& operator=(const Data& other);
  Data& operator=(Data&& other) noexcept;
  ~Data() = default;

  // Null after clear, a failed read, or when the buffer holds no bytes.
  bool isNull() const { return m_size == 0; }
  const unsigned char* getBytes() const { return m_bytes.get(); }
  unsigned char* getBytes() { return m_bytes.get(); }
  std::size_t getSize() const { return m_size; }

  // Replaces the content with a copy of size bytes.
  void copy(const unsigned char* bytes, std::size_t size);
  // Takes ownership of bytes (allocated with new unsigned char[]), without copying.
  void fastSet(std::unique_ptr<unsigned char[]> bytes, std::size_t size);
  // Gives up the buffer to the caller; this becomes null. size receives the byte count when not null.
  std::unique_ptr<unsigned char[]> takeBuffer(std::size_t* size);
  // Frees the bytes; this becomes null.
  void clear();

  // The bytes as a text (may hold zero bytes).
  std::string toString() const;

  bool operator==(const Data& other) const;
  bool operator!=(const Data& other) const { return !(*this == other); }

 private:
  std::unique_ptr<unsigned char[]> m_bytes;
  std::size_t m_size = 0;
};

}  // namespace brio
