// The particle presets' built-in images: the forms they are stored in, and the source file in the tree being what
// kri_particletex writes (so the images there are the ones the tool draws, and a changed drawing shows up here).
#include <gtest/gtest.h>
#include <tiffio.h>

#include <string>

#include "engine/core/base64.h"
#include "engine/core/zip_utils.h"
#include "engine/render/image.h"
#include "particle_textures.h"
#include "support/file_bytes.h"

namespace {

// Both stages are kept because the tests check the packing of the stream and the picture inside it
// separately.
struct Decoded {
  brio::Data stream;    // the base64 text decoded
  brio::Data inflated;  // the stream inflated
};

Decoded decode(const std::string& text) {
  Decoded out;
  out.stream = brio::base64::decode(text);
  // Text that is no base64 leaves the stream null; inflating is then skipped and the picture check
  // fails on the empty data.
  if (!out.stream.isNull()) out.inflated = brio::zip_utils::inflateMemory(out.stream);
  return out;
}

// A failed ASSERT leaves only this helper, so the calling test still goes on to its other images.
void expectPicture(const brio::Data& bytes, brio::Image::FileType type, int size) {
  brio::Image image;
  ASSERT_TRUE(image.initWithImageData(bytes.getBytes(), bytes.getSize()));
  EXPECT_EQ(image.getFileType(), type);
  EXPECT_EQ(image.getWidth(), size);
  EXPECT_EQ(image.getHeight(), size);
  EXPECT_EQ(image.getPixelFormat(), brio::PixelFormat::RGBA8888);
}

// The size is tested first, so empty data is not indexed. 0x78 is the usual first byte of a zlib
// stream; a gzip stream starts with 0x1f, so the two checks cannot both hold.
bool isZlib(const brio::Data& d) { return d.getSize() > 2 && d.getBytes()[0] == 0x78; }
bool isGzip(const brio::Data& d) { return brio::zip_utils::isGzip(d.getBytes(), d.getSize()); }

TEST(ParticleTextures, EachImageIsStoredInItsForm) {
  const std::vector<unsigned char> fire = particletex::firePng();
  brio::Data fireData;
  fireData.copy(fire.data(), fire.size());
  expectPicture(fireData, brio::Image::FileType::Png, 32);

  const Decoded fiveColor = decode(particletex::fiveColorBase64());
  EXPECT_TRUE(isZlib(fiveColor.stream));
  expectPicture(fiveColor.inflated, brio::Image::FileType::Png, 31);

  const Decoded ballFire = decode(particletex::ballFireBase64());
  EXPECT_TRUE(isGzip(ballFire.stream));
  expectPicture(ballFire.inflated, brio::Image::FileType::Tiff, 64);

  const Decoded burstPipe = decode(particletex::burstPipeBase64());
  EXPECT_TRUE(isZlib(burstPipe.stream));
  expectPicture(burstPipe.inflated, brio::Image::FileType::Png, 64);
}

// Reads the sample count from the file's own tag with libtiff, instead of inferring it from the
// format of the decoded image.
TEST(ParticleTextures, TheBallFireTiffHasFourSamplesAPixel) {
  const Decoded ballFire = decode(particletex::ballFireBase64());
  const std::string path = testing::TempDir() + "ballfire.tiff";
  kri_test::writeFile(
      path, std::string(reinterpret_cast<const char*>(ballFire.inflated.getBytes()), ballFire.inflated.getSize()));
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  ASSERT_NE(tiff, nullptr);
  // libtiff stores this tag through the pointer as 16 bits, so the type must stay uint16_t. If the
  // tag is absent the value remains 0 and the check fails.
  uint16_t samples = 0;
  TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFClose(tiff);
  EXPECT_EQ(samples, 4);
}

TEST(ParticleTextures, TheSourceInTheTreeIsWhatTheToolWrites) {
  const std::string inTree = kri_test::readFile(std::string(KRI_SOURCE_DIR) +
                                                "/Classes/framework/ui/ParticleTextureData.cpp");
  // The texts must match byte for byte. Comparing inside EXPECT_TRUE makes a mismatch print the
  // command to run, not two whole source files.
  EXPECT_TRUE(inTree == particletex::sourceFile())
      << "run: build/tools/particletex/kri_particletex Classes/framework/ui/ParticleTextureData.cpp";
}

}  // namespace
