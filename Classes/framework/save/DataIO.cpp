/*
 * Keeps a byte pointer, a size and a borrowed flag in step, so that only owned bytes are freed.
 * Content is replaced after clear(), which leaves the flag at borrowed, so code that allocates
 * must reset it.
 */
#include "framework/save/DataIO.h"

#include <cstring>
#include <utility>

DataIO::DataIO(const DataIO& other) { copyFrom(other.m_data, other.m_size); }

DataIO::DataIO(DataIO&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_borrowed(std::exchange(other.m_borrowed, true)) {}

DataIO& DataIO::operator=(const DataIO& other) {
  if (this != &other) copyFrom(other.m_data, other.m_size);
  return *this;
}

DataIO& DataIO::operator=(DataIO&& other) noexcept {
  if (this != &other) {
    clear();
    m_data = std::exchange(other.m_data, nullptr);
    m_size = std::exchange(other.m_size, 0);
    m_borrowed = std::exchange(other.m_borrowed, true);
  }
  return *this;
}

DataIO::~DataIO() { clear(); }

unsigned char* DataIO::resize(std::uint32_t n) {
  clear();
  m_data = new unsigned char[n == 0 ? 1 : n];
  m_size = n;
  m_borrowed = false;
  return m_data;
}

void DataIO::clear() {
  if (!m_borrowed) delete[] m_data;
  m_data = nullptr;
  m_size = 0;
  m_borrowed = true;
}

void DataIO::copyFrom(const void* bytes, std::uint32_t n) {
  if (n == 0 || bytes == nullptr) {
    clear();
    return;
  }
  // The copy is made before clear(), so bytes may point into this buffer's own memory, and a
  // failed allocation leaves the old content.
  unsigned char* fresh = new unsigned char[n];
  std::memcpy(fresh, bytes, n);
  clear();
  m_data = fresh;
  m_size = n;
  m_borrowed = false;
}

void DataIO::borrow(unsigned char* bytes, std::uint32_t n) {
  // The flag is already at borrowed after this call, so it is not set again below.
  clear();
  m_data = bytes;
  m_size = bytes == nullptr ? 0 : n;
}

void DataIO::shrink(std::uint32_t n) {
  if (n < m_size) m_size = n;
}

bool DataIO::operator==(const DataIO& other) const {
  // Ownership is not compared; the size test keeps null pointers out of memcmp.
  return m_size == other.m_size && (m_size == 0 || std::memcmp(m_data, other.m_data, m_size) == 0);
}
