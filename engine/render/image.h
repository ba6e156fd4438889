// Decoded bitmap in memory: PNG (libpng), TIFF (libtiff) and PVR v2/v3 textures, bare or inside a CCZ or gzip
// container (".pvr.ccz"). Rows are stored top row first. Saving writes PNG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace brio {

// Layout of one pixel in memory and in a texture. 16-bit formats hold native-endian shorts with red in the high bits.
// A8 is alpha only (colour black), I8 intensity only (grey, opaque).
enum class PixelFormat { RGBA8888, RGB888, RGBA4444, RGB565, A8, I8 };

// Bytes per pixel of a format.
int bytesPerPixel(PixelFormat format);

class Image {
 public:
  enum class FileType { Unknown, Png, Tiff, Pvr, Raw };

  // Whether PVR images (which carry no flag of their own in v2) hold premultiplied alpha. Process-wide; default
  // false. Read when a PVR image is decoded; a v3 file whose header says premultiplied is always taken as such.
  static void setPVRImagesHavePremultipliedAlpha(bool premultiplied);
  static bool pvrImagesHavePremultipliedAlpha();

  Image() = default;

  // Reads a file through FileUtils (search paths apply) and decodes it. False (logged) when missing or undecodable.
  // premultipliedInFile: see initWithImageData.
  bool initWithImageFile(const std::string& path, bool premultipliedInFile = false);
  // Decodes encoded bytes; the kind is found from the content (PNG, TIFF, PVR, or CCZ/gzip around a PVR). Pictures
  // above 16384 pixels a side or 8192 x 8192 in all are refused. Colours end up multiplied by alpha once: straight
  // PNG colours are premultiplied here; with premultipliedInFile (the file's colours are premultiplied already, as
  // an atlas page marked "pma" says) PNG and PVR colours are kept as they are and the image is marked
  // premultiplied. TIFF files state their alpha kind themselves. PVR v2 pixel formats: 0x10 RGBA4444, 0x12
  // RGBA8888, 0x13 RGB565, 0x15 RGB888, 0x16 I8, 0x1B A8; the v2 vertical-flip flag (0x10000) marks rows stored
  // bottom first, which are turned over.
  bool initWithImageData(const unsigned char* bytes, std::size_t size, bool premultipliedInFile = false);
  // Copies width x height pixels of the given format (rows top first, tightly packed). False on a size mismatch.
  bool initWithRawData(const unsigned char* bytes, std::size_t size, int width, int height, PixelFormat format,
                       bool premultipliedAlpha);

  // Writes a PNG file (the path is used as given). Premultiplied pixels are turned back to straight alpha. With
  // toRGB the alpha channel is dropped. Only 8888 and 888 images can be saved. False (logged) on failure.
  bool saveToFile(const std::string& path, bool toRGB = false) const;

  bool isValid() const { return m_width > 0 && m_height > 0; }
  const unsigned char* getData() const { return m_data.data(); }
  std::size_t getDataLen() const { return m_data.size(); }
  int getWidth() const { return m_width; }
  int getHeight() const { return m_height; }
  PixelFormat getPixelFormat() const { return m_format; }
  FileType getFileType() const { return m_fileType; }
  bool hasPremultipliedAlpha() const { return m_premultiplied; }
  bool hasAlpha() const;

  // The pixel at (x, y), top row y = 0, widened to 8 bits a channel as stored (premultiplied or not). {0,0,0,0}
  // outside the image.
  void getPixelRGBA(int x, int y, std::uint8_t out[4]) const;

 private:
  bool decode(const unsigned char* bytes, std::size_t size, bool premultipliedInFile);
  bool initWithPng(const unsigned char* bytes, std::size_t size, bool premultipliedInFile);
  bool initWithTiff(const unsigned char* bytes, std::size_t size);
  bool initWithPvr(const unsigned char* bytes, std::size_t size, bool premultipliedInFile);
  bool initWithPvrV2(const unsigned char* bytes, std::size_t size, bool premultipliedInFile);
  bool initWithPvrV3(const unsigned char* bytes, std::size_t size, bool premultipliedInFile);
  bool takePixels(const unsigned char* bytes, std::size_t available, int width, int height, PixelFormat format);
  void premultiplyRGBA8888();
  void flipRows();

  std::vector<unsigned char> m_data;
  int m_width = 0;
  int m_height = 0;
  PixelFormat m_format = PixelFormat::RGBA8888;
  FileType m_fileType = FileType::Unknown;
  bool m_premultiplied = false;
};

}  // namespace brio
