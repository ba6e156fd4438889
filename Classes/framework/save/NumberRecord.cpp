/*
 * Frames a holder's value bytes with marker, kind and check, and carries the record to and from
 * DataCoder. The holders supply the middle through callbacks that call seal or isSealed in turn.
 */
#include "framework/save/NumberRecord.h"

#include <chrono>
#include <thread>

#include "framework/save/DataCoder.h"
#include "framework/save/DataIO.h"
#include "framework/save/UserFileKeyStatus.h"

std::uint16_t NumberRecord::check(const std::uint8_t* data) {
  // b sums the running values of a, so the order of the bytes counts too. Ten zero bytes leave a
  // at 0x5a and bring b to 1095 % 255 = 0x4b, giving 0x4b5a.
  std::uint32_t a = 0x5a, b = 0xc3;
  for (std::size_t i = 0; i < 10; ++i) {
    a = (a + data[i]) % 255;
    b = (b + a) % 255;
  }
  return std::uint16_t((b << 8) | a);
}

void NumberRecord::seal(std::uint8_t* out, std::uint8_t marker, std::uint8_t kind) {
  out[0] = marker;
  out[1] = kind;
  const std::uint16_t sum = check(out);
  out[10] = std::uint8_t(sum);
  out[11] = std::uint8_t(sum >> 8);
}

bool NumberRecord::isSealed(const std::uint8_t* data, std::size_t size, std::uint8_t marker) {
  // Null and size are tested before any byte is read.
  if (data == nullptr || size != kSize || data[0] != marker || data[1] > 1) return false;
  const std::uint16_t sum = check(data);
  return data[10] == std::uint8_t(sum) && data[11] == std::uint8_t(sum >> 8);
}

bool NumberRecord::save(const std::string& key, const std::string& defaultKey, const Writer& write) {
  const std::string& name = key.empty() ? defaultKey : key;
  if (name.empty()) return false;
  std::uint8_t record[kSize];
  write(record);
  DataIO data;
  // record is declared before data and so outlives it.
  data.borrow(record, kSize);
  DataCoder* coder = DataCoder::getInstance();
  if (coder->setUserFileDefault(name, data)) return true;
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return coder->setUserFileDefault(name, data);
}

int NumberRecord::load(const std::string& key, const std::string& defaultKey, const Reader& read) {
  const std::string& name = key.empty() ? defaultKey : key;
  if (name.empty()) return UserFileKeyStatus_NeverSaved;
  DataIO data;
  const int status = DataCoder::getInstance()->getUserFileDefault(name, data);
  // The reader is not called here, so the holder keeps what it had before the call.
  if (status != UserFileKeyStatus_Saved) return status;
  return read(data.getData(), data.getSize()) ? UserFileKeyStatus_Saved : UserFileKeyStatus_Missing;
}
