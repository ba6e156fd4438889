// Byte buffer that binary records pass through: the bytes, their count, and whether the buffer owns them.
#pragma once

#include <cstddef>
#include <cstdint>

class DataIO {
 public:
  // Empty: no bytes, size 0, borrowed.
  DataIO() = default;
  DataIO(const DataIO& other);  // deep copy: the copy owns its bytes
  DataIO(DataIO&& other) noexcept;
  DataIO& operator=(const DataIO& other);
  DataIO& operator=(DataIO&& other) noexcept;
  ~DataIO();

  // Frees owned bytes and allocates n new, uninitialised bytes that the buffer owns; returns them.
  unsigned char* resize(std::uint32_t n);
  // Owned bytes are freed, borrowed ones dropped; the buffer becomes empty (null, 0, borrowed).
  void clear();
  // Replaces the content with an owned copy of n bytes.
  void copyFrom(const void* bytes, std::uint32_t n);
  // Points at bytes the caller keeps alive (not freed by the buffer).
  void borrow(unsigned char* bytes, std::uint32_t n);
  // Keeps the first n bytes (n not above the size); the allocation stays.
  void shrink(std::uint32_t n);

  unsigned char* getData() const { return m_data; }
  std::uint32_t getSize() const { return m_size; }
  bool isBorrowed() const { return m_borrowed; }
  bool isEmpty() const { return m_size == 0; }

  // Same size and the same bytes.
  bool operator==(const DataIO& other) const;
  bool operator!=(const DataIO& other) const { return !(*this == other); }

 private:
  unsigned char* m_data = nullptr;
  std::uint32_t m_size = 0;
  bool m_borrowed = true;
};
