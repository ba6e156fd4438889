/*
 * Streams a file out or in piece by piece, with the byte coder applied on the way when asked. A
 * write runs startWrite, write and endWrite over one Write record, whose failed flag carries an
 * earlier error to the final rename; a read runs startRead, read and endRead over its own handle.
 * The two sides share no state, so one of each may be open together. Coding works byte by byte, so
 * the pieces may be split anywhere.
 */
#include "framework/save/CodedFileStream.h"

#include <cstdint>

#include "engine/core/log.h"
#include "framework/save/CodedText.h"
#include "framework/save/RecordFiles.h"
#include "framework/save/SubstitutionCoder.h"

CodedFileStream::~CodedFileStream() {
  if (m_write.file != nullptr) std::fclose(m_write.file);
  if (m_read != nullptr) std::fclose(m_read);
}

bool CodedFileStream::startWrite(const std::string& path, bool coded) {
  // Comes before the open, because the new write may use the same temporary path as the one being
  // dropped.
  dropOpenWrite();
  const std::string temp = path + RecordFiles::kTempSuffix;
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) return false;
  m_write = {file, path, temp, coded, false};
  return true;
}

void CodedFileStream::dropOpenWrite() {
  if (m_write.file != nullptr) {
    BRIO_CHECK(m_write.file == nullptr);  // a streamed write was left open: drop it, keep its old file
    std::fclose(m_write.file);
    std::remove(m_write.tempPath.c_str());
  }
  m_write = Write();
}

void CodedFileStream::write(const void* bytes, std::size_t length) {
  if (m_write.file == nullptr || bytes == nullptr || length == 0) return;
  std::string data(static_cast<const char*>(bytes), length);
  if (m_write.coded) data = CodedText::bytes(data, true);
  if (std::fwrite(data.data(), 1, data.size(), m_write.file) != data.size()) m_write.failed = true;
}

bool CodedFileStream::endWrite() {
  if (m_write.file == nullptr) return false;
  const bool ok = RecordFiles::finishTemp(m_write.file, m_write.tempPath, m_write.path, !m_write.failed);
  m_write = Write();
  return ok;
}

std::size_t CodedFileStream::startRead(const std::string& path, bool coded) {
  endRead();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return 0;
  const long size = sizeOf(file);
  if (size <= 0) {
    std::fclose(file);
    return 0;
  }
  m_read = file;
  m_readCoded = coded;
  return std::size_t(size);
}

// The size, with the file positioned at its start again; -1 when either seek fails.
long CodedFileStream::sizeOf(std::FILE* file) {
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  // A failed ftell and an empty file pass through as they are; just a positive size needs the
  // rewind.
  return size > 0 && std::fseek(file, 0, SEEK_SET) != 0 ? -1 : size;
}

std::size_t CodedFileStream::read(void* buffer, std::size_t n) {
  if (m_read == nullptr || buffer == nullptr) return 0;
  auto* p = static_cast<std::uint8_t*>(buffer);
  // got may be below n near the end of the file; the decoding stops there and leaves the rest of
  // buffer alone.
  const std::size_t got = std::fread(p, 1, n, m_read);
  if (m_readCoded) {
    for (std::size_t i = 0; i < got; ++i) p[i] = SubstitutionCoder::decodeByte(p[i]);
  }
  return got;
}

bool CodedFileStream::endRead() {
  if (m_read == nullptr) return false;
  std::fclose(m_read);
  m_read = nullptr;
  return true;
}
