/*
 * Holds a byte buffer together with its length and keeps the two in step: the pointer is null
 * exactly when the size is 0. copy and fastSet enforce this for new content, while the moves zero
 * the source's size by hand, since moving the pointer alone would leave the old size behind.
 */
#include "engine/core/data.h"

#include <cstring>

namespace brio {

const Data Data::kNull;

Data::Data(const unsigned char* bytes, std::size_t size) { copy(bytes, size); }

Data::Data(const Data& other) { copy(other.getBytes(), other.getSize()); }

Data::Data(Data&& other) noexcept : m_bytes(std::move(other.m_bytes)), m_size(other.m_size) { other.m_size = 0; }

Data& Data::operator=(const Data& other) {
  if (this != &other) copy(other.getBytes(), other.getSize());
  return *this;
}

Data& Data::operator=(Data&& other) noexcept {
  if (this != &other) {
    m_bytes = std::move(other.m_bytes);
    m_size = other.m_size;
    other.m_size = 0;
  }
  return *this;
}

void Data::copy(const unsigned char* bytes, std::size_t size) {
  if (bytes == nullptr || size == 0) {
    clear();
    return;
  }
  // Filled before the old buffer is freed, so bytes may point into this object's own content.
  auto buffer = std::make_unique<unsigned char[]>(size);
  std::memcpy(buffer.get(), bytes, size);
  fastSet(std::move(buffer), size);
}

void Data::fastSet(std::unique_ptr<unsigned char[]> bytes, std::size_t size) {
  m_bytes = std::move(bytes);
  // Tests m_bytes because the argument is already empty after the move.
  m_size = m_bytes ? size : 0;
  if (m_size == 0) m_bytes.reset();
}

std::unique_ptr<unsigned char[]> Data::takeBuffer(std::size_t* size) {
  if (size) *size = m_size;
  m_size = 0;
  return std::move(m_bytes);
}

void Data::clear() {
  m_bytes.reset();
  m_size = 0;
}

std::string Data::toString() const {
  return m_size ? std::string(reinterpret_cast<const char*>(m_bytes.get()), m_size) : std::string();
}

bool Data::operator==(const Data& other) const {
  return m_size == other.m_size && (m_size == 0 || std::memcmp(m_bytes.get(), other.m_bytes.get(), m_size) == 0);
}

}  // namespace brio
