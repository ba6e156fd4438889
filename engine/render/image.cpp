/*
 * Turns encoded picture bytes into a tightly packed pixel buffer and writes such a buffer back out
 * as PNG. decode() picks a decoder from the bytes themselves, unwrapping a CCZ or gzip container
 * first, and the decoder checks the size before it fills the members. PVR and raw pixels pass
 * through takePixels(), which checks their length against the stated size; PNG and TIFF pixels
 * come from libpng and libtiff. Refused input leaves the earlier picture in place, while running
 * out of memory during a decode empties it.
 */
#include "engine/render/image.h"

#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/zip_utils.h"

namespace brio {

namespace {

constexpr const char* kTag = "Image";
// Atomic, so one thread may set it while another decodes. It is ORed with the caller's argument
// and the v3 header flag, so false here never overrides either of them.
std::atomic<bool> g_pvrPremultiplied{false};

// Largest side and pixel count accepted from any file: keeps a corrupt header from asking for gigabytes.
constexpr std::uint32_t kMaxSide = 16384;
// Tighter than the side limit alone: 16384 x 4096 is exactly 67108864 pixels and passes, 16384 x
// 4097 is refused. At four bytes a pixel the largest picture takes 256 MiB.
constexpr std::uint64_t kMaxPixels = 8192ull * 8192ull;

// Zero is refused as well, so a decoded picture has at least one pixel.
bool sizeAccepted(std::uint32_t width, std::uint32_t height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
         std::uint64_t(width) * height <= kMaxPixels;
}

// The length test comes first, so memcmp does not read past a short buffer.
bool isPng(const unsigned char* b, std::size_t n) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return n >= 8 && std::memcmp(b, sig, 8) == 0;
}

// A byte-order mark, then 42 written in that order: "II" is little-endian, "MM" big-endian.
// BigTIFF has 43 there, does not match, and falls through to the PVR check.
bool isTiff(const unsigned char* b, std::size_t n) {
  return n >= 4 && ((b[0] == 'I' && b[1] == 'I' && b[2] == 42 && b[3] == 0) ||
                    (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 42));
}

// Built byte by byte, so the host's byte order and the pointer's alignment do not matter: 34 00 00
// 00 (hex) gives 52. The caller must have checked that four bytes are there.
std::uint32_t readLE32(const unsigned char* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

std::uint64_t readLE64(const unsigned char* p) {
  return std::uint64_t(readLE32(p)) | (std::uint64_t(readLE32(p + 4)) << 32);
}

// --- TIFF from memory ------------------------------------------------------------------------------------------

struct TiffSource {
  const unsigned char* bytes;
  std::size_t size;
  // Stays at or below size: tiffSeek() refuses targets beyond the end and tiffRead() advances by
  // no more than what is left.
  std::size_t pos;
};

// Gives a short count at the end: with size 100 and pos 90, a request for 20 copies 10 bytes, and
// the next read returns 0.
tsize_t tiffRead(thandle_t h, tdata_t buf, tsize_t n) {
  auto* s = static_cast<TiffSource*>(h);
  const std::size_t left = s->pos < s->size ? s->size - s->pos : 0;
  const std::size_t count = std::min<std::size_t>(left, static_cast<std::size_t>(n));
  std::memcpy(buf, s->bytes + s->pos, count);
  s->pos += count;
  return static_cast<tsize_t>(count);
}

// The source is read-only, so any write is reported as 0 bytes written.
tsize_t tiffWrite(thandle_t, tdata_t, tsize_t) { return 0; }

// SEEK_SET keeps base at 0. A target equal to size is allowed; one beyond it returns -1 and leaves
// the position as it was.
toff_t tiffSeek(thandle_t h, toff_t off, int whence) {
  auto* s = static_cast<TiffSource*>(h);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = s->pos;
  if (whence == SEEK_END) base = s->size;
  const std::uint64_t target = base + off;
  if (target > s->size) return static_cast<toff_t>(-1);
  s->pos = static_cast<std::size_t>(target);
  return s->pos;
}

// Nothing to close: the TiffSource is a local of initWithTiff() and the bytes belong to its
// caller.
int tiffClose(thandle_t) { return 0; }
toff_t tiffSize(thandle_t h) { return static_cast<TiffSource*>(h)->size; }
// Returning 0 says that no mapping is available, so libtiff reads through tiffRead() and
// tiffSeek().
int tiffMap(thandle_t, tdata_t*, toff_t*) { return 0; }
void tiffUnmap(thandle_t, tdata_t, toff_t) {}

// Drops libtiff's own messages; initWithTiff() logs a failure itself.
void tiffQuietHandler(const char*, const char*, va_list) {}

// --- PVR formats -----------------------------------------------------------------------------------------------

// Pixel-format codes of the PVR v2 header (low byte of the flags word), and its flag of rows stored bottom first.
enum : std::uint32_t {
  kPvr2RGBA4444 = 0x10,
  kPvr2RGBA8888 = 0x12,
  kPvr2RGB565 = 0x13,
  kPvr2RGB888 = 0x15,
  kPvr2I8 = 0x16,
  kPvr2A8 = 0x1B,
  kPvr2FlagVerticalFlip = 0x10000,
};

// PVR v3 pixel formats: four channel letters in the low half, bits per channel in the high half.
constexpr std::uint64_t kPvr3RGBA8888 = 0x0808080861626772ULL;
constexpr std::uint64_t kPvr3RGBA4444 = 0x0404040461626772ULL;
// The lowest byte pairs with the lowest byte of the high half: 'r' has 5 bits, 'g' 6, 'b' 5, and
// the fourth channel is absent (letter 0, 0 bits).
constexpr std::uint64_t kPvr3RGB565 = 0x0005060500626772ULL;
constexpr std::uint64_t kPvr3RGB888 = 0x0008080800626772ULL;
constexpr std::uint64_t kPvr3A8 = 0x0000000800000061ULL;
constexpr std::uint32_t kPvr3FlagPremultiplied = 0x02;

// A code not listed returns false and leaves *out unset, so callers may read it only after true.
bool pvr2Format(std::uint32_t code, PixelFormat* out) {
  switch (code) {
    case kPvr2RGBA4444: *out = PixelFormat::RGBA4444; return true;
    case kPvr2RGBA8888: *out = PixelFormat::RGBA8888; return true;
    case kPvr2RGB565: *out = PixelFormat::RGB565; return true;
    case kPvr2RGB888: *out = PixelFormat::RGB888; return true;
    case kPvr2I8: *out = PixelFormat::I8; return true;
    case kPvr2A8: *out = PixelFormat::A8; return true;
    default: return false;
  }
}

// All 64 bits must match: the same letters with other bit counts are refused.
bool pvr3Format(std::uint64_t code, PixelFormat* out) {
  if (code == kPvr3RGBA8888) *out = PixelFormat::RGBA8888;
  else if (code == kPvr3RGBA4444) *out = PixelFormat::RGBA4444;
  else if (code == kPvr3RGB565) *out = PixelFormat::RGB565;
  else if (code == kPvr3RGB888) *out = PixelFormat::RGB888;
  else if (code == kPvr3A8) *out = PixelFormat::A8;
  else return false;
  return true;
}

// A premultiplied channel back to straight alpha (0 where alpha is 0).
unsigned char straightChannel(unsigned value, unsigned alpha) {
  // Rounds to nearest: 100 at alpha 128 gives (25500 + 64) / 128 = 199. The cap matters when a
  // channel exceeds its alpha: 200 at alpha 100 would give 510, which does not fit a byte.
  return alpha == 0 ? 0 : static_cast<unsigned char>(std::min(255u, (value * 255u + alpha / 2) / alpha));
}

// 255 / 15 is exactly 17, so no rounding is needed: 8 becomes 136 and 15 becomes 255.
std::uint8_t expand4(unsigned v) { return static_cast<std::uint8_t>(v * 17); }
// Adding half the divisor rounds to nearest: 16 gives (4080 + 15) / 31 = 132, and 31 gives exactly
// 255.
std::uint8_t expand5(unsigned v) { return static_cast<std::uint8_t>((v * 255 + 15) / 31); }
std::uint8_t expand6(unsigned v) { return static_cast<std::uint8_t>((v * 255 + 31) / 63); }

}  // namespace

int bytesPerPixel(PixelFormat format) {
  switch (format) {
    case PixelFormat::RGBA8888: return 4;
    case PixelFormat::RGB888: return 3;
    case PixelFormat::RGBA4444:
    case PixelFormat::RGB565: return 2;
    case PixelFormat::A8:
    case PixelFormat::I8: return 1;
  }
  // Each enumerator returns above; only a value from outside the enum gets here.
  return 4;
}

void Image::setPVRImagesHavePremultipliedAlpha(bool premultiplied) { g_pvrPremultiplied = premultiplied; }
bool Image::pvrImagesHavePremultipliedAlpha() { return g_pvrPremultiplied; }

// Answers from the format, not the content: an RGBA picture whose pixels are all opaque still
// counts as having alpha.
bool Image::hasAlpha() const {
  return m_format == PixelFormat::RGBA8888 || m_format == PixelFormat::RGBA4444 || m_format == PixelFormat::A8;
}

bool Image::initWithImageFile(const std::string& path, bool premultipliedInFile) {
  // Needed only during this call: the decoders copy or decode out of it and keep no pointer into
  // it.
  const Data data = FileUtils::getInstance().getDataFromFile(path);
  if (data.isNull()) {
    log(LogLevel::Error, kTag, "cannot read image file \"%s\"", path.c_str());
    return false;
  }
  if (!initWithImageData(data.getBytes(), data.getSize(), premultipliedInFile)) {
    log(LogLevel::Error, kTag, "cannot decode image file \"%s\"", path.c_str());
    return false;
  }
  return true;
}

bool Image::initWithImageData(const unsigned char* bytes, std::size_t size, bool premultipliedInFile) {
  if (bytes == nullptr || size == 0) return false;
  // Even an accepted size may fail to allocate; callers then get false instead of an exception.
  try {
    return decode(bytes, size, premultipliedInFile);
  } catch (const std::bad_alloc&) {
    log(LogLevel::Error, kTag, "out of memory decoding an image");
    // The failure may have come while the members were being changed, so the picture is emptied;
    // with both sides 0, isValid() answers false.
    m_data.clear();
    m_width = m_height = 0;
    return false;
  }
}

bool Image::decode(const unsigned char* bytes, std::size_t size, bool premultipliedInFile) {
  if (isPng(bytes, size)) return initWithPng(bytes, size, premultipliedInFile);
  if (isTiff(bytes, size)) return initWithTiff(bytes, size);
  if (zip_utils::isCCZ(bytes, size)) {
    // The content goes straight to initWithPvr(), not back through decode(), so a container around
    // a PNG is refused. The inflated bytes must outlive that call, which copies the pixels.
    const Data inflated = zip_utils::inflateCCZ(bytes, size);
    return !inflated.isNull() && initWithPvr(inflated.getBytes(), inflated.getSize(), premultipliedInFile);
  }
  if (zip_utils::isGzip(bytes, size)) {
    const Data inflated = zip_utils::inflateMemory(bytes, size);
    return !inflated.isNull() && initWithPvr(inflated.getBytes(), inflated.getSize(), premultipliedInFile);
  }
  return initWithPvr(bytes, size, premultipliedInFile);
}

bool Image::initWithRawData(const unsigned char* bytes, std::size_t size, int width, int height, PixelFormat format,
                            bool premultipliedAlpha) {
  if (width <= 0 || height <= 0 || bytes == nullptr) return false;
  // The size must match exactly here, whereas takePixels() accepts extra bytes at the end: 2x2
  // pixels of RGB565 need 8 bytes, no more and no fewer.
  const std::size_t need = std::size_t(width) * std::size_t(height) * std::size_t(bytesPerPixel(format));
  if (size != need) {
    log(LogLevel::Error, kTag, "raw data of %zu bytes does not fit %dx%d", size, width, height);
    return false;
  }
  if (!takePixels(bytes, size, width, height, format)) return false;
  m_fileType = FileType::Raw;
  m_premultiplied = premultipliedAlpha;
  return true;
}

// All checks come before the first member is written. Bytes beyond the first width x height pixels
// are ignored, such as the smaller mip levels of a PVR. File type and alpha state are left for the
// caller to set.
bool Image::takePixels(const unsigned char* bytes, std::size_t available, int width, int height, PixelFormat format) {
  if (width <= 0 || height <= 0 || !sizeAccepted(std::uint32_t(width), std::uint32_t(height))) return false;
  const std::size_t need = std::size_t(width) * std::size_t(height) * std::size_t(bytesPerPixel(format));
  if (available < need) return false;
  m_data.assign(bytes, bytes + need);
  m_width = width;
  m_height = height;
  m_format = format;
  return true;
}

// Works only on four-byte pixels with alpha last, and must run once per picture, as a second pass
// would darken it again. Rounded: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
void Image::premultiplyRGBA8888() {
  for (std::size_t i = 0; i + 3 < m_data.size(); i += 4) {
    const unsigned a = m_data[i + 3];
    for (int c = 0; c < 3; ++c) m_data[i + c] = static_cast<unsigned char>((m_data[i + c] * a + 127) / 255);
  }
  m_premultiplied = true;
}

// Takes the row length from the members, so takePixels() must have run. Rows are swapped from the
// outside in; of five rows, 0 and 4 then 1 and 3 change places and the middle one stays.
void Image::flipRows() {
  const std::size_t row = std::size_t(m_width) * std::size_t(bytesPerPixel(m_format));
  for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(m_data.begin() + std::ptrdiff_t(top * row), m_data.begin() + std::ptrdiff_t((top + 1) * row),
                     m_data.begin() + std::ptrdiff_t(bottom * row));
  }
}

bool Image::initWithPng(const unsigned char* bytes, std::size_t size, bool premultipliedInFile) {
  png_image png;
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  // Reads only the header, so the size can be judged before memory for the pixels is requested.
  if (!png_image_begin_read_from_memory(&png, bytes, size)) {
    log(LogLevel::Error, kTag, "bad PNG: %s", png.message);
    return false;
  }
  if (!sizeAccepted(png.width, png.height)) {
    log(LogLevel::Error, kTag, "PNG of %ux%u pixels is too large", png.width, png.height);
    // A successful begin leaves read state allocated in png; an exit before the read has finished
    // has to free it.
    png_image_free(&png);
    return false;
  }
  const bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // Asks libpng for 8-bit RGB or RGBA, so palette, grey and 16-bit files are converted during the
  // read. It must be set before PNG_IMAGE_SIZE, which computes the buffer size from it.
  png.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
    log(LogLevel::Error, kTag, "bad PNG data: %s", png.message);
    png_image_free(&png);
    return false;
  }
  m_data = std::move(pixels);
  m_width = static_cast<int>(png.width);
  m_height = static_cast<int>(png.height);
  m_format = alpha ? PixelFormat::RGBA8888 : PixelFormat::RGB888;
  m_fileType = FileType::Png;
  // A picture without alpha is marked as not premultiplied whatever the caller says. For straight
  // alpha the mark becomes true in premultiplyRGBA8888().
  m_premultiplied = alpha && premultipliedInFile;
  if (alpha && !premultipliedInFile) premultiplyRGBA8888();
  return true;
}

bool Image::initWithTiff(const unsigned char* bytes, std::size_t size) {
  TiffSource source{bytes, size, 0};
  // These handlers are global to libtiff, so other code in the process that uses the library is
  // silenced too.
  TIFFSetErrorHandler(tiffQuietHandler);
  TIFFSetWarningHandler(tiffQuietHandler);
  // In the mode, "r" opens for reading and "m" turns memory mapping off; the name serves only for
  // messages.
  TIFF* tif = TIFFClientOpen("memory", "rm", &source, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize, tiffMap,
                             tiffUnmap);
  if (tif == nullptr) {
    log(LogLevel::Error, kTag, "bad TIFF header");
    return false;
  }
  // Both stay 0 when the file lacks the tag, and sizeAccepted() then refuses it.
  std::uint32_t w = 0;
  std::uint32_t h = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
  bool ok = sizeAccepted(w, h);
  std::vector<std::uint32_t> raster;
  if (ok) {
    raster.resize(std::size_t(w) * h);
    // The RGBA interface gives associated (premultiplied) alpha, rows in the asked orientation.
    ok = TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0) == 1;
  }
  // Closed before the result is looked at, so success and failure both release it; the raster is
  // separate memory and stays valid.
  TIFFClose(tif);
  if (!ok) {
    log(LogLevel::Error, kTag, "bad or too large TIFF (%ux%u)", w, h);
    return false;
  }
  m_data.resize(raster.size() * 4);
  // The macros take each channel out of the 32-bit word by shifting, so the bytes come out as R,
  // G, B, A on any host byte order.
  for (std::size_t i = 0; i < raster.size(); ++i) {
    m_data[i * 4 + 0] = static_cast<unsigned char>(TIFFGetR(raster[i]));
    m_data[i * 4 + 1] = static_cast<unsigned char>(TIFFGetG(raster[i]));
    m_data[i * 4 + 2] = static_cast<unsigned char>(TIFFGetB(raster[i]));
    m_data[i * 4 + 3] = static_cast<unsigned char>(TIFFGetA(raster[i]));
  }
  m_width = static_cast<int>(w);
  m_height = static_cast<int>(h);
  m_format = PixelFormat::RGBA8888;
  m_fileType = FileType::Tiff;
  m_premultiplied = true;
  return true;
}

bool Image::initWithPvr(const unsigned char* bytes, std::size_t size, bool premultipliedInFile) {
  // Both versions have a 52-byte header, and testing the size first covers the fixed-offset reads
  // in the two functions called here. Version 3 is known by its first word, version 2 by a tag at
  // byte 44.
  if (size >= 52 && readLE32(bytes) == 0x03525650u) return initWithPvrV3(bytes, size, premultipliedInFile);
  if (size >= 52 && std::memcmp(bytes + 44, "PVR!", 4) == 0) return initWithPvrV2(bytes, size, premultipliedInFile);
  log(LogLevel::Error, kTag, "unknown image format");
  return false;
}

bool Image::initWithPvrV2(const unsigned char* bytes, std::size_t size, bool premultipliedInFile) {
  // The height comes before the width in the header.
  const std::uint32_t headerLength = readLE32(bytes);
  const std::uint32_t height = readLE32(bytes + 4);
  const std::uint32_t width = readLE32(bytes + 8);
  const std::uint32_t flags = readLE32(bytes + 16);
  PixelFormat format;
  if (headerLength != 52 || !pvr2Format(flags & 0xffu, &format)) {
    log(LogLevel::Error, kTag, "unsupported PVR v2 pixel format 0x%x", flags & 0xffu);
    return false;
  }
  // A side above the limit becomes 16385, which still fails the size check. Converting it
  // unclamped could give a negative int.
  if (!takePixels(bytes + 52, size - 52, int(std::min(width, kMaxSide + 1)), int(std::min(height, kMaxSide + 1)),
                  format)) {
    log(LogLevel::Error, kTag, "PVR v2 data too short or too large");
    return false;
  }
  // Comes after takePixels(), because flipRows() works on the stored pixels and their size.
  if ((flags & kPvr2FlagVerticalFlip) != 0) flipRows();
  m_fileType = FileType::Pvr;
  m_premultiplied = premultipliedInFile || g_pvrPremultiplied;
  return true;
}

bool Image::initWithPvrV3(const unsigned char* bytes, std::size_t size, bool premultipliedInFile) {
  const std::uint32_t flags = readLE32(bytes + 4);
  const std::uint64_t formatCode = readLE64(bytes + 8);
  const std::uint32_t height = readLE32(bytes + 24);
  const std::uint32_t width = readLE32(bytes + 28);
  const std::uint32_t metaSize = readLE32(bytes + 48);
  PixelFormat format;
  if (!pvr3Format(formatCode, &format)) {
    log(LogLevel::Error, kTag, "unsupported PVR v3 pixel format 0x%llx", static_cast<unsigned long long>(formatCode));
    return false;
  }
  // The size is at least 52 here, so the subtraction cannot wrap. Metadata that fills the rest
  // exactly passes, and takePixels() then refuses the missing pixels.
  if (metaSize > size - 52) {
    log(LogLevel::Error, kTag, "PVR v3 metadata runs past the end");
    return false;
  }
  const std::size_t offset = 52 + std::size_t(metaSize);
  if (!takePixels(bytes + offset, size - offset, int(std::min(width, kMaxSide + 1)),
                  int(std::min(height, kMaxSide + 1)), format)) {
    log(LogLevel::Error, kTag, "PVR v3 data too short or too large");
    return false;
  }
  m_fileType = FileType::Pvr;
  m_premultiplied = (flags & kPvr3FlagPremultiplied) != 0 || premultipliedInFile || g_pvrPremultiplied;
  return true;
}

void Image::getPixelRGBA(int x, int y, std::uint8_t out[4]) const {
  // These zeros are also the black colour of an A8 pixel, which sets only out[3] below.
  out[0] = out[1] = out[2] = out[3] = 0;
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  const std::size_t bpp = std::size_t(bytesPerPixel(m_format));
  const unsigned char* p = m_data.data() + (std::size_t(y) * std::size_t(m_width) + std::size_t(x)) * bpp;
  std::uint16_t v = 0;
  switch (m_format) {
    case PixelFormat::RGBA8888: std::memcpy(out, p, 4); break;
    case PixelFormat::RGB888:
      std::memcpy(out, p, 3);
      out[3] = 255;
      break;
    case PixelFormat::RGBA4444:
      // Copied rather than read through a cast pointer, since the byte buffer promises no 16-bit
      // alignment. For example, 0xF80F widens to 255, 136, 0, 255.
      std::memcpy(&v, p, 2);
      out[0] = expand4(v >> 12);
      out[1] = expand4((v >> 8) & 0xf);
      out[2] = expand4((v >> 4) & 0xf);
      out[3] = expand4(v & 0xf);
      break;
    case PixelFormat::RGB565:
      std::memcpy(&v, p, 2);
      out[0] = expand5(v >> 11);
      out[1] = expand6((v >> 5) & 0x3f);
      out[2] = expand5(v & 0x1f);
      out[3] = 255;
      break;
    case PixelFormat::A8: out[3] = p[0]; break;
    case PixelFormat::I8:
      out[0] = out[1] = out[2] = p[0];
      out[3] = 255;
      break;
  }
}

bool Image::saveToFile(const std::string& path, bool toRGB) const {
  if (!isValid() || (m_format != PixelFormat::RGBA8888 && m_format != PixelFormat::RGB888)) {
    log(LogLevel::Error, kTag, "cannot save this image as PNG (\"%s\")", path.c_str());
    return false;
  }
  const bool srcAlpha = m_format == PixelFormat::RGBA8888;
  const bool outAlpha = srcAlpha && !toRGB;
  const std::size_t pixels = std::size_t(m_width) * std::size_t(m_height);
  std::vector<unsigned char> out(pixels * (outAlpha ? 4 : 3));
  const std::size_t inStep = srcAlpha ? 4 : 3;
  const std::size_t outStep = outAlpha ? 4 : 3;
  for (std::size_t i = 0; i < pixels; ++i) {
    const unsigned char* s = &m_data[i * inStep];
    unsigned char* d = &out[i * outStep];
    const unsigned a = srcAlpha ? s[3] : 255;
    // Done even when alpha is dropped, so an RGB file holds the straight colours rather than ones
    // darkened by alpha. Pixels with alpha 0 come out black.
    const bool unpremultiply = m_premultiplied && srcAlpha;
    for (int c = 0; c < 3; ++c) d[c] = unpremultiply ? straightChannel(s[c], a) : s[c];
    if (outAlpha) d[3] = static_cast<unsigned char>(a);
  }
  png_image png;
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(m_width);
  png.height = static_cast<png_uint_32>(m_height);
  png.format = outAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // A row stride of 0 tells libpng that the rows are tightly packed, as out is.
  if (!png_image_write_to_file(&png, path.c_str(), 0, out.data(), 0, nullptr)) {
    log(LogLevel::Error, kTag, "cannot write PNG \"%s\": %s", path.c_str(), png.message);
    return false;
  }
  return true;
}

}  // namespace brio
