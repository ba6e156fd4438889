#include "particle_textures.h"

#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "engine/core/base64.h"

namespace particletex {

namespace {

using Bytes = std::vector<unsigned char>;

struct Rgba {
  float r, g, b, a;
};

// A straight-alpha picture of size x size pixels from a shape function of (dx, dy), the offsets from the picture's
// centre in units of its radius (-1 to 1 across).
Bytes draw(int size, const std::function<Rgba(float dx, float dy)>& shape) {
  Bytes pixels(std::size_t(size) * size * 4);
  const float centre = float(size - 1) / 2.f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Rgba c = shape((float(x) - centre) / centre, (float(y) - centre) / centre);
      unsigned char* p = &pixels[(std::size_t(y) * size + x) * 4];
      const float channels[4] = {c.r, c.g, c.b, c.a};
      for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(std::lround(std::clamp(channels[i], 0.f, 1.f) * 255));
    }
  }
  return pixels;
}

float falloff(float distance, float power) { return std::pow(std::max(0.f, 1.f - distance), power); }

// A white spot fading out to its rim.
Rgba softSpot(float dx, float dy) { return {1.f, 1.f, 1.f, falloff(std::hypot(dx, dy), 2.f)}; }

// A white four-pointed sparkle: a small glow and two thin beams.
Rgba sparkle(float dx, float dy) {
  const float glow = falloff(std::hypot(dx, dy) * 1.6f, 2.5f);
  const auto beam = [](float along, float across) {
    return std::exp(-across * across * 180.f) * falloff(std::fabs(along), 1.5f);
  };
  return {1.f, 1.f, 1.f, std::max(glow, std::max(beam(dx, dy), beam(dy, dx)))};
}

// A fire ball: white-hot in the middle, orange towards its soft edge.
Rgba fireBall(float dx, float dy) {
  const float d = std::min(1.f, std::hypot(dx, dy));
  return {1.f, 1.f - 0.45f * d, 1.f - 0.9f * std::sqrt(d), std::pow(std::max(0.f, 1.f - d * d), 1.5f)};
}

// A soft white ring with a faint centre.
Rgba ring(float dx, float dy) {
  const float d = std::hypot(dx, dy);
  const float band = (d - 0.62f) / 0.2f;
  return {1.f, 1.f, 1.f, std::max(std::exp(-band * band), 0.25f * falloff(d, 2.f))};
}

void appendPng(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

Bytes encodePng(const Bytes& pixels, int size) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Bytes out;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("PNG encoding failed");
  }
  png_set_write_fn(png, &out, appendPng, nullptr);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, png_uint_32(size), png_uint_32(size), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < size; ++y) png_write_row(png, &pixels[std::size_t(y) * size * 4]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// --- TIFF into memory ---------------------------------------------------------------------------------------------

struct TiffSink {
  Bytes bytes;
  toff_t position = 0;
};

tsize_t tiffRead(thandle_t, tdata_t, tsize_t) { return 0; }

tsize_t tiffWrite(thandle_t handle, tdata_t data, tsize_t size) {
  auto* sink = static_cast<TiffSink*>(handle);
  const std::size_t end = std::size_t(sink->position) + std::size_t(size);
  if (sink->bytes.size() < end) sink->bytes.resize(end);
  std::memcpy(sink->bytes.data() + sink->position, data, std::size_t(size));
  sink->position = end;
  return size;
}

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence) {
  auto* sink = static_cast<TiffSink*>(handle);
  const toff_t base = whence == SEEK_CUR ? sink->position : whence == SEEK_END ? sink->bytes.size() : 0;
  sink->position = base + offset;
  return sink->position;
}

int tiffClose(thandle_t) { return 0; }
toff_t tiffSize(thandle_t handle) { return static_cast<TiffSink*>(handle)->bytes.size(); }
int tiffMap(thandle_t, tdata_t*, toff_t*) { return 0; }
void tiffUnmap(thandle_t, tdata_t, toff_t) {}

// An uncompressed RGBA TIFF (straight alpha marked as an extra sample), rows top first.
Bytes encodeTiff(const Bytes& pixels, int size) {
  TiffSink sink;
  TIFF* tiff = TIFFClientOpen("memory", "w", &sink, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize, tiffMap,
                              tiffUnmap);
  if (tiff == nullptr) throw std::runtime_error("TIFF encoding failed");
  const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(size));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(size));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(4));
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
  TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT));
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE));
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(size));
  Bytes rows = pixels;
  const bool written = TIFFWriteEncodedStrip(tiff, 0, rows.data(), tmsize_t(rows.size())) >= 0;
  TIFFClose(tiff);
  if (!written) throw std::runtime_error("TIFF encoding failed");
  return sink.bytes;
}

// --- Compressed streams ------------------------------------------------------------------------------------------

// windowBits 15 gives a zlib stream, 31 a gzip one (with a zero time stamp, so the bytes never change).
Bytes deflateStream(const Bytes& input, int windowBits) {
  z_stream stream{};
  if (deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  Bytes out(deflateBound(&stream, uLong(input.size())) + 32);
  stream.next_in = const_cast<Bytef*>(input.data());
  stream.avail_in = uInt(input.size());
  stream.next_out = out.data();
  stream.avail_out = uInt(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("deflate failed");
  return out;
}

std::string base64Of(const Bytes& bytes) { return brio::base64::encode(bytes.data(), bytes.size()); }

// --- The source file ---------------------------------------------------------------------------------------------

constexpr std::size_t kEscapedBytesPerLine = 27;
constexpr std::size_t kBase64PerLine = 110;

std::string escapedLines(const Bytes& bytes) {
  std::string out;
  char escaped[8];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % kEscapedBytesPerLine == 0) out += i == 0 ? "    \"" : "\"\n    \"";
    std::snprintf(escaped, sizeof escaped, "\\x%02x", bytes[i]);
    out += escaped;
  }
  return out + "\"";
}

std::string base64Lines(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += kBase64PerLine) {
    out += (i == 0 ? "    \"" : "\"\n    \"") + text.substr(i, kBase64PerLine);
  }
  return out + "\"";
}

std::string textConstant(const char* comment, const char* name, const std::string& base64) {
  return std::string("// ") + comment + " (" + std::to_string(base64.size()) + " characters).\nconst char* const " +
         name + " =\n" + base64Lines(base64) + ";\n";
}

}  // namespace

Bytes firePng() { return encodePng(draw(32, softSpot), 32); }

std::string fiveColorBase64() { return base64Of(deflateStream(encodePng(draw(31, sparkle), 31), 15)); }

std::string ballFireBase64() { return base64Of(deflateStream(encodeTiff(draw(64, fireBall), 64), 31)); }

std::string burstPipeBase64() { return base64Of(deflateStream(encodePng(draw(64, ring), 64), 15)); }

std::string sourceFile() {
  const Bytes fire = firePng();
  return "// The particle presets' built-in images, drawn by tools/particletex (kri_particletex): do not edit, run\n"
         "// the tool again.\n"
         "#include \"framework/ui/ParticleTextureData.h\"\n\n"
         "namespace ParticleTextureData {\n\n"
         "// A white spot fading to its rim (" +
         std::to_string(fire.size()) + " bytes).\nconst char kFirePng[] =\n" + escapedLines(fire) +
         ";\nconst std::size_t kFirePngSize = sizeof kFirePng - 1;\n\n" +
         textConstant("A white four-pointed sparkle", "kFiveColorBase64", fiveColorBase64()) + "\n" +
         textConstant("A fire ball, white-hot in the middle", "kBallFireBase64", ballFireBase64()) + "\n" +
         textConstant("A soft white ring", "kBurstPipeBase64", burstPipeBase64()) +
         "\n}  // namespace ParticleTextureData\n";
}

}  // namespace particletex
