/*
 * Decodes hand-built PVR, CCZ, PNG and TIFF data and checks the format, the alpha flag and single
 * pixels of the result. The byte builders nest: pixels go into a PVR header, and that file may go
 * into a CCZ wrapper, so a test can vary or damage one layer and leave the rest valid. Colours are
 * compared with a tolerance of 0 where they must survive exactly, and a larger one where
 * premultiplying or four-bit channels round them. Whether PVR data counts as premultiplied is also
 * a static setting of Image, so a test that changes it has to put it back.
 */
#include <gtest/gtest.h>
#include <tiffio.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "engine/render/image.h"
#include "gl_test_env.h"

namespace brio {
namespace {

using test::RGBA;

using Bytes = std::vector<unsigned char>;

// Appends the lowest byte first, whatever the byte order of the host: 52 becomes 34 00 00 00 in
// hex. The PVR headers are built with it.
void putLE32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// Appends the highest byte first, as PNG chunks and the CCZ header need: 13 becomes 00 00 00 0d in
// hex.
void putBE32(Bytes& out, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// Four pixels in a 2 x 2 texture: opaque red, green, blue, and half-transparent white.
Bytes pixels8888() { return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}; }
// The same four pixels with four bits a channel, red in the highest bits. Alpha 8 of 15 is the
// nearest to one half: widened to eight bits it is 8 x 17 = 136, not 128.
Bytes pixels4444() {
  const std::uint16_t v[4] = {0xf00f, 0x0f0f, 0x00ff, 0xfff8};
  Bytes out(8);
  std::memcpy(out.data(), v, 8);
  return out;
}

// Builds a version 2 file: 13 fields of four bytes, 52 in all, then the pixels. Height comes
// before width. The stated size is not checked against the pixels, which lets a test declare a
// picture far larger than its data. The format argument fills the whole flags field, so flag bits
// can be added to it with |.
Bytes pvrV2(std::uint32_t formatCode, const Bytes& pixels, std::uint32_t width = 2, std::uint32_t height = 2) {
  Bytes out;
  putLE32(out, 52);
  putLE32(out, height);
  putLE32(out, width);
  putLE32(out, 0);           // mipmaps
  putLE32(out, formatCode);  // flags: format in the low byte
  putLE32(out, std::uint32_t(pixels.size()));
  putLE32(out, formatCode == 0x12 ? 32 : 16);
  for (int i = 0; i < 4; ++i) putLE32(out, 0);  // channel masks
  out.insert(out.end(), {'P', 'V', 'R', '!'});
  putLE32(out, 1);
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

// Builds a version 3 file of fixed size 2 x 2. The 64-bit format code is written low half first,
// and the pixels start at byte 56: 52 bytes of header and 4 of metadata.
Bytes pvrV3(std::uint64_t formatCode, std::uint32_t flags, const Bytes& pixels) {
  Bytes out;
  putLE32(out, 0x03525650);
  putLE32(out, flags);
  putLE32(out, std::uint32_t(formatCode));
  putLE32(out, std::uint32_t(formatCode >> 32));
  putLE32(out, 0);  // colour space
  putLE32(out, 0);  // channel type
  putLE32(out, 2);  // height
  putLE32(out, 2);  // width
  putLE32(out, 1);  // depth
  putLE32(out, 1);  // surfaces
  putLE32(out, 1);  // faces
  putLE32(out, 1);  // mipmaps
  putLE32(out, 4);  // metadata size
  // Filler that the decoder has to skip by the stated metadata size; if it did not, these four
  // bytes would be read as the first pixel.
  putLE32(out, 0xdeadbeef);
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

// Wraps a payload in a 16-byte header and a zlib stream. The unpacked size sits highest byte first
// in bytes 12 to 15, which the broken-file test counts on.
Bytes ccz(const Bytes& payload) {
  uLongf packedSize = compressBound(payload.size());
  Bytes packed(packedSize);
  // compressBound gave an upper limit; compress sets packedSize to the real length, and only that
  // much of the buffer is copied out.
  compress(packed.data(), &packedSize, payload.data(), payload.size());
  Bytes out = {'C', 'C', 'Z', '!', 0, 0, 0, 2};
  putBE32(out, 0);
  putBE32(out, std::uint32_t(payload.size()));
  out.insert(out.end(), packed.begin(), packed.begin() + long(packedSize));
  return out;
}

// A PNG that declares a width x height RGBA picture and holds no pixel data.
Bytes pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Length, type and data are kept apart because a PNG checksum covers the type and the data but
  // not the length.
  Bytes chunk = {'I', 'H', 'D', 'R'};
  putBE32(chunk, width);
  putBE32(chunk, height);
  // Eight bits a channel, colour type 6 (RGBA), then default compression, filter and no interlace.
  // With the two sizes this makes the 13 bytes of data stated below.
  chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
  putBE32(out, 13);
  out.insert(out.end(), chunk.begin(), chunk.end());
  putBE32(out, std::uint32_t(crc32(0, chunk.data(), uInt(chunk.size()))));
  for (const Bytes& empty : {Bytes{'I', 'D', 'A', 'T'}, Bytes{'I', 'E', 'N', 'D'}}) {
    putBE32(out, 0);
    out.insert(out.end(), empty.begin(), empty.end());
    putBE32(out, std::uint32_t(crc32(0, empty.data(), uInt(empty.size()))));
  }
  return out;
}

// One file and what it must decode to. The image counts as premultiplied when either the global
// setting or the file's own flag says so.
struct PvrCase {
  const char* name;
  Bytes file;
  PixelFormat format;
  bool globalPremultiplied;
  bool expectPremultiplied;
};

TEST(ImageTest, PvrInsideCczDecodesEachFormatAndPremultipliedFlag) {
  const PvrCase cases[] = {
      {"v2 8888", ccz(pvrV2(0x12, pixels8888())), PixelFormat::RGBA8888, false, false},
      {"v2 8888 flag on", ccz(pvrV2(0x12, pixels8888())), PixelFormat::RGBA8888, true, true},
      {"v2 4444", ccz(pvrV2(0x10, pixels4444())), PixelFormat::RGBA4444, false, false},
      {"v3 8888", ccz(pvrV3(0x0808080861626772ULL, 0, pixels8888())), PixelFormat::RGBA8888, false, false},
      {"v3 8888 file flag", ccz(pvrV3(0x0808080861626772ULL, 2, pixels8888())), PixelFormat::RGBA8888, false, true},
      {"v3 4444", ccz(pvrV3(0x0404040461626772ULL, 0, pixels4444())), PixelFormat::RGBA4444, true, true},
      {"bare v2", pvrV2(0x12, pixels8888()), PixelFormat::RGBA8888, false, false},
  };
  for (const PvrCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Must be set before decoding, since it takes part in the flag the image gets.
    Image::setPVRImagesHavePremultipliedAlpha(c.globalPremultiplied);
    Image image;
    ASSERT_TRUE(image.initWithImageData(c.file.data(), c.file.size()));
    EXPECT_EQ(image.getFileType(), Image::FileType::Pvr);
    EXPECT_EQ(image.getPixelFormat(), c.format);
    EXPECT_EQ(image.hasPremultipliedAlpha(), c.expectPremultiplied);
    ASSERT_EQ(image.getWidth(), 2);
    ASSERT_EQ(image.getHeight(), 2);
    // The same pixels are expected in all cases: the premultiplied flag says how to read the
    // stored colours and does not change them.
    EXPECT_TRUE(test::near(test::pixelOf(image, 0, 0), RGBA{255, 0, 0, 255}, 0));
    EXPECT_TRUE(test::near(test::pixelOf(image, 1, 0), RGBA{0, 255, 0, 255}, 0));
    EXPECT_TRUE(test::near(test::pixelOf(image, 0, 1), RGBA{0, 0, 255, 255}, 0));
    // The tolerance of 8 is for the 4444 files, whose alpha comes back as 136 instead of 128.
    EXPECT_TRUE(test::near(test::pixelOf(image, 1, 1), RGBA{255, 255, 255, 128}, 8)) << test::pixelOf(image, 1, 1);
  }
  // The setting outlives this test, and later PVR tests expect it off.
  Image::setPVRImagesHavePremultipliedAlpha(false);
}

// Intensity must read as opaque grey and alpha as black with that alpha. The flag 0x10000 marks
// rows stored bottom first.
TEST(ImageTest, PvrV2IntensityAndAlphaFormatsAndRowsStoredBottomFirst) {
  const Bytes ramp = {0, 85, 170, 255};
  struct Case {
    const char* name;
    std::uint32_t flags;
    Bytes pixels;
    PixelFormat format;
    // Flipped, the first stored row (0, 85) is the bottom one, so the top left is 170 and the
    // bottom right 85. For the colour picture the same swap puts blue at the top left and green at
    // the bottom right.
    RGBA topLeft, bottomRight;
  };
  const Case cases[] = {
      {"I8", 0x16, ramp, PixelFormat::I8, {0, 0, 0, 255}, {255, 255, 255, 255}},
      {"A8", 0x1B, ramp, PixelFormat::A8, {0, 0, 0, 0}, {0, 0, 0, 255}},
      {"I8 flipped", 0x16 | 0x10000, ramp, PixelFormat::I8, {170, 170, 170, 255}, {85, 85, 85, 255}},
      {"8888 flipped", 0x12 | 0x10000, pixels8888(), PixelFormat::RGBA8888, {0, 0, 255, 255}, {0, 255, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = pvrV2(c.flags, c.pixels);
    Image image;
    ASSERT_TRUE(image.initWithImageData(file.data(), file.size()));
    EXPECT_EQ(image.getPixelFormat(), c.format);
    EXPECT_TRUE(test::near(test::pixelOf(image, 0, 0), c.topLeft, 0)) << test::pixelOf(image, 0, 0);
    EXPECT_TRUE(test::near(test::pixelOf(image, 1, 1), c.bottomRight, 0)) << test::pixelOf(image, 1, 1);
  }
}

// A PNG is premultiplied while loading unless the caller says that its colours already are. PVR
// colours stay as stored either way, and just the flag differs.
TEST(ImageTest, ColoursPremultipliedInTheFileAreKeptAsStored) {
  test::TempDir dir;
  const Image stored = test::makeImage(1, 1, [](int, int) { return RGBA{100, 50, 25, 128}; });
  ASSERT_TRUE(stored.saveToFile(dir.file("p.png")));
  const Bytes pvr = pvrV2(0x12, {100, 50, 25, 128}, 1, 1);
  struct Case {
    const char* name;
    bool png;
    bool premultipliedInFile;
    // Premultiplying by 128/255 takes 100, 50, 25 to 50, 25, 13. Doing it to colours that are
    // premultiplied already would darken them a second time.
    RGBA pixel;
    bool premultiplied;
  };
  const Case cases[] = {
      {"straight PNG", true, false, {50, 25, 13, 128}, true},
      {"premultiplied PNG", true, true, {100, 50, 25, 128}, true},
      {"straight PVR", false, false, {100, 50, 25, 128}, false},
      {"premultiplied PVR", false, true, {100, 50, 25, 128}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image;
    ASSERT_TRUE(c.png ? image.initWithImageFile(dir.file("p.png"), c.premultipliedInFile)
                      : image.initWithImageData(pvr.data(), pvr.size(), c.premultipliedInFile));
    EXPECT_EQ(image.hasPremultipliedAlpha(), c.premultiplied);
    EXPECT_TRUE(test::near(test::pixelOf(image, 0, 0), c.pixel, 1)) << test::pixelOf(image, 0, 0);
  }
}

// Every file is wrong in one way, and decoding must return false and leave the image invalid.
TEST(ImageTest, BrokenFilesAreRejectedWithoutCrashing) {
  Bytes truncatedPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  Bytes shortPvr = pvrV2(0x12, pixels8888());
  // The header still promises 16 bytes of pixels, but 13 are left.
  shortPvr.resize(shortPvr.size() - 3);
  // 100000 x 100000 pixels of four bytes are 40,000,000,000 bytes, more than 32 bits can count, so
  // a size computed in 32 bits would wrap round.
  Bytes hugePvr = pvrV2(0x12, pixels8888(), 100000, 100000);
  Bytes unknownFormat = pvrV2(0x0c, pixels8888());
  Bytes badCcz = ccz(pvrV2(0x12, pixels8888()));
  // Byte 15 is the lowest of the unpacked size. The payload has 52 + 16 = 68 bytes, hex 44, and
  // the flipped bit turns that into 4.
  badCcz[15] ^= 0x40;  // stated length no longer matches
  Bytes metadataPastEnd = pvrV3(0x0808080861626772ULL, 0, pixels8888());
  // Bytes 48 and 49 are the low half of the metadata size, which becomes 65535 in a file of 72
  // bytes.
  metadataPastEnd[48] = 0xff;
  metadataPastEnd[49] = 0xff;
  const std::pair<const char*, Bytes> cases[] = {{"truncated png", truncatedPng},
                                                 {"short pvr", shortPvr},
                                                 {"huge pvr", hugePvr},
                                                 {"unknown pvr format", unknownFormat},
                                                 {"ccz length", badCcz},
                                                 {"v3 metadata", metadataPastEnd},
                                                 {"garbage", Bytes(64, 0x5a)},
                                                 {"png of 16000 x 16000", pngHeaderOnly(16000, 16000)},
                                                 {"png without pixels", pngHeaderOnly(4, 4)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    Image image;
    EXPECT_FALSE(image.initWithImageData(c.second.data(), c.second.size()));
    EXPECT_FALSE(image.isValid());
  }
  Image missing;
  EXPECT_FALSE(missing.initWithImageFile("/nonexistent/kri/none.png"));
}

TEST(ImageTest, PngRoundTripKeepsStraightColoursAndPremultipliesOnLoad) {
  test::TempDir dir;
  // The top row is opaque, so premultiplying leaves it exact; the bottom row is translucent and
  // shows whether it took place.
  const Image source = test::makeImage(3, 2, [](int x, int y) {
    if (y == 1) return RGBA{200, 100, 50, 128};
    return x == 0 ? RGBA{255, 0, 0, 255} : RGBA{10, 20, 30, 255};
  });
  ASSERT_TRUE(source.saveToFile(dir.file("a.png")));

  Image loaded;
  ASSERT_TRUE(loaded.initWithImageFile(dir.file("a.png")));
  EXPECT_EQ(loaded.getFileType(), Image::FileType::Png);
  EXPECT_EQ(loaded.getPixelFormat(), PixelFormat::RGBA8888);
  EXPECT_TRUE(loaded.hasPremultipliedAlpha());
  EXPECT_TRUE(test::near(test::pixelOf(loaded, 0, 0), RGBA{255, 0, 0, 255}, 0));
  EXPECT_TRUE(test::near(test::pixelOf(loaded, 2, 0), RGBA{10, 20, 30, 255}, 0));
  EXPECT_TRUE(test::near(test::pixelOf(loaded, 1, 1), RGBA{100, 50, 25, 128}, 1)) << test::pixelOf(loaded, 1, 1);

  // Saving the premultiplied image writes straight alpha again.
  ASSERT_TRUE(loaded.saveToFile(dir.file("b.png")));
  Image again;
  ASSERT_TRUE(again.initWithImageFile(dir.file("b.png")));
  // Had b.png been written with the premultiplied colours, this second load would multiply again
  // and give about 50, 25, 13.
  EXPECT_TRUE(test::near(test::pixelOf(again, 1, 1), RGBA{100, 50, 25, 128}, 1));

  // Without alpha the file decodes as RGB888.
  ASSERT_TRUE(source.saveToFile(dir.file("c.png"), true));
  Image rgb;
  ASSERT_TRUE(rgb.initWithImageFile(dir.file("c.png")));
  EXPECT_EQ(rgb.getPixelFormat(), PixelFormat::RGB888);
  EXPECT_FALSE(rgb.hasAlpha());
  // The alpha is dropped without being applied: the straight 200, 100, 50 comes back, now opaque.
  EXPECT_TRUE(test::near(test::pixelOf(rgb, 1, 1), RGBA{200, 100, 50, 255}, 0));
}

TEST(ImageTest, TiffDecodesTopRowFirstWithPremultipliedAlpha) {
  test::TempDir dir;
  const std::string path = dir.file("t.tif");
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tif, nullptr);
  const std::uint32_t w = 2, h = 2;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  // Declares the fourth sample as alpha not yet applied to the colours, so the decoder has to
  // premultiply: 200, 100, 50 at alpha 128 becomes 100, 50, 25.
  const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
  TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
  unsigned char rows[2][8] = {{255, 0, 0, 255, 0, 255, 0, 255}, {0, 0, 255, 255, 200, 100, 50, 128}};
  for (std::uint32_t r = 0; r < h; ++r) ASSERT_EQ(TIFFWriteScanline(tif, rows[r], r, 0), 1);
  // Closing writes out what libtiff still buffers, so it must come before the file is loaded.
  TIFFClose(tif);

  Image image;
  ASSERT_TRUE(image.initWithImageFile(path));
  EXPECT_EQ(image.getFileType(), Image::FileType::Tiff);
  EXPECT_TRUE(image.hasPremultipliedAlpha());
  EXPECT_TRUE(test::near(test::pixelOf(image, 0, 0), RGBA{255, 0, 0, 255}, 0));
  EXPECT_TRUE(test::near(test::pixelOf(image, 1, 0), RGBA{0, 255, 0, 255}, 0));
  EXPECT_TRUE(test::near(test::pixelOf(image, 0, 1), RGBA{0, 0, 255, 255}, 0));
  EXPECT_TRUE(test::near(test::pixelOf(image, 1, 1), RGBA{100, 50, 25, 128}, 2)) << test::pixelOf(image, 1, 1);
}

// 2 x 2 pixels need 16 bytes as RGBA8888, and 15 are refused; the same image object then accepts
// 12 bytes as RGB888. An image that was never filled cannot be saved.
TEST(ImageTest, RawDataOfTheWrongSizeIsRefused) {
  const Bytes bytes(15, 0);
  Image image;
  EXPECT_FALSE(image.initWithRawData(bytes.data(), bytes.size(), 2, 2, PixelFormat::RGBA8888, false));
  EXPECT_TRUE(image.initWithRawData(bytes.data(), 12, 2, 2, PixelFormat::RGB888, false));
  Image a8;
  EXPECT_FALSE(a8.saveToFile("/tmp/kri_never_written.png"));
}

}  // namespace
}  // namespace brio
