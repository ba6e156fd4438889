/*
 * Turns numbers and texts into record bytes and back, placing bytes by shifting so that the
 * machine's own byte order plays no part. The reader keeps one position, which moves only when a
 * take succeeds. The element readers take 32 or 64 bits and convert them to their type, and the
 * load rules here hand back any status other than Saved before looking at the bytes.
 */
#include "framework/save/RecordFields.h"

#include "framework/save/ChecksummedList.h"

namespace {

template <typename Bits>
Bits littleEndian(const std::string& bytes, std::size_t at) {
  Bits v = 0;
  // The step through uint8_t keeps a signed char from spreading its sign over the higher bytes.
  // Callers check first that enough bytes remain. Bytes 2C 01 00 00 give 44 + 256 = 300.
  for (std::size_t i = 0; i < sizeof(Bits); ++i) v |= Bits(std::uint8_t(bytes[at + i])) << (8 * i);
  return v;
}

}  // namespace

bool RecordReader::take32(std::uint32_t& v) {
  // m_pos never passes the size, so this subtraction cannot wrap.
  if (m_bytes.size() - m_pos < 4) return false;
  v = littleEndian<std::uint32_t>(m_bytes, m_pos);
  m_pos += 4;
  return true;
}

bool RecordReader::take64(std::uint64_t& v) {
  if (m_bytes.size() - m_pos < 8) return false;
  v = littleEndian<std::uint64_t>(m_bytes, m_pos);
  m_pos += 8;
  return true;
}

bool RecordReader::takeText(std::string& s) {
  // An empty text is a lone zero byte: end equals m_pos, s becomes empty and the position still
  // moves on by one.
  const std::size_t end = m_bytes.find('\0', m_pos);
  if (end == std::string::npos) return false;
  s.assign(m_bytes, m_pos, end - m_pos);
  m_pos = end + 1;
  return true;
}

void RecordFields::put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char(v >> (8 * i));
}

void RecordFields::put64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out += char(v >> (8 * i));
}

void RecordFields::putText(std::string& out, const std::string& s) {
  out += s;
  out += '\0';
}

std::uint32_t RecordFields::bitsOf(float v) {
  std::uint32_t b;
  // Copying the bits keeps the exact pattern instead of converting the value: 1.0f gives
  // 0x3F800000, not 1.
  std::memcpy(&b, &v, 4);
  return b;
}

std::uint64_t RecordFields::bitsOf(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, 8);
  return b;
}

float RecordFields::floatOf(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

double RecordFields::doubleOf(std::uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

int RecordFields::first64(int status, const std::string& bytes, std::uint64_t& bits) {
  // Set first, so that every failure leaves 0. Bytes after the eighth are ignored.
  bits = 0;
  if (status != UserFileKeyStatus_Saved) return status;
  RecordReader reader(bytes);
  return reader.take64(bits) ? status : int(UserFileKeyStatus_Missing);
}

int RecordFields::words(int status, const std::string& bytes, std::vector<std::uint32_t>& out) {
  out.clear();
  if (status != UserFileKeyStatus_Saved) return status;
  return ChecksummedList::parse(bytes, out) == ChecksummedList::Read::Ok ? status : int(UserFileKeyStatus_Missing);
}

bool RecordFields::Field<int>::take(RecordReader& r, int& v) {
  std::uint32_t b;
  if (!r.take32(b)) return false;
  v = int(b);
  return true;
}

bool RecordFields::Field<float>::take(RecordReader& r, float& v) {
  std::uint32_t b;
  if (!r.take32(b)) return false;
  v = floatOf(b);
  return true;
}

bool RecordFields::Field<EncodeNum>::take(RecordReader& r, EncodeNum& v) {
  std::uint32_t b;
  if (!r.take32(b)) return false;
  v.setBits(EncodeNum::Kind::Int, b);
  return true;
}

bool RecordFields::Field<long long>::take(RecordReader& r, long long& v) {
  std::uint64_t b;
  if (!r.take64(b)) return false;
  v = (long long)(b);
  return true;
}

bool RecordFields::Field<double>::take(RecordReader& r, double& v) {
  std::uint64_t b;
  if (!r.take64(b)) return false;
  v = doubleOf(b);
  return true;
}

bool RecordFields::Field<LongEncodeNum>::take(RecordReader& r, LongEncodeNum& v) {
  std::uint64_t b;
  if (!r.take64(b)) return false;
  v.setBits(LongEncodeNum::Kind::Int64, b);
  return true;
}
