/*
 * Parses atlas text held in string literals and compares the resulting pages and regions field by
 * field. Both the classic keys and the compact bounds/offsets keys must fill the same AtlasRegion
 * fields. Atlas::parse returns null on malformed text and describes the problem through its error
 * argument, which the tests also print when a parse fails unexpectedly.
 */
#include "engine/skeleton/atlas.h"

#include <gtest/gtest.h>

namespace brio {
namespace {

TEST(AtlasTest, ReadsPagesAndRegionsOfTheClassicFormat) {
  // The literal begins with a line break, so a leading blank line must be skipped. The later blank
  // line closes the first page, which makes "second.png" a page name and not another region.
  const char* text = R"(
first.png
size: 128,64
format: RGBA4444
filter: Nearest,MipMapLinearLinear
repeat: xy
leg
  rotate: true
  xy: 2, 4
  size: 10, 20
  orig: 14, 26
  offset: 1, 3
  index: 5
eye
  xy: 40, 4
  size: 6, 6

second.png
size: 32,32
format: RGBA8888
filter: Linear,Linear
repeat: none
tail
  rotate: false
  xy: 0, 0
  size: 32, 32
  orig: 32, 32
  offset: 0, 0
  index: -1
)";
  std::string error;
  auto atlas = Atlas::parse(text, &error);
  ASSERT_NE(atlas, nullptr) << error;
  ASSERT_EQ(atlas->pages().size(), 2u);
  const AtlasPage& first = atlas->pages()[0];
  EXPECT_EQ(first.name, "first.png");
  EXPECT_EQ(first.width, 128);
  EXPECT_EQ(first.height, 64);
  EXPECT_EQ(first.format, "RGBA4444");
  // The first filter name is for minifying and the second for magnifying; the MipMapLinearLinear
  // name maps to the single MipMap value.
  EXPECT_EQ(first.minFilter, AtlasFilter::Nearest);
  EXPECT_EQ(first.magFilter, AtlasFilter::MipMap);
  EXPECT_TRUE(first.repeatX && first.repeatY);
  EXPECT_FALSE(atlas->pages()[1].repeatX);

  const AtlasRegion* leg = atlas->findRegion("leg");
  ASSERT_NE(leg, nullptr);
  // The page is an index into pages(), in file order.
  EXPECT_EQ(leg->page, 0);
  EXPECT_TRUE(leg->rotated);
  EXPECT_EQ(leg->x, 2);
  EXPECT_EQ(leg->y, 4);
  // Width and height stay as written in the text, 10 by 20, even though the region is rotated.
  EXPECT_EQ(leg->width, 10);
  EXPECT_EQ(leg->height, 20);
  EXPECT_EQ(leg->originalWidth, 14);
  EXPECT_EQ(leg->originalHeight, 26);
  EXPECT_EQ(leg->offsetX, 1);
  EXPECT_EQ(leg->offsetY, 3);
  EXPECT_EQ(leg->index, 5);

  // The eye has only xy and size, so its rotation, original size and index show the defaults.
  const AtlasRegion* eye = atlas->findRegion("eye");
  ASSERT_NE(eye, nullptr);
  EXPECT_FALSE(eye->rotated);
  EXPECT_EQ(eye->originalWidth, 6) << "orig defaults to the packed size";
  EXPECT_EQ(eye->index, -1);

  const AtlasRegion* tail = atlas->findRegion("tail");
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(tail->page, 1);
  EXPECT_EQ(atlas->findRegion("wing"), nullptr);
}

TEST(AtlasTest, ReadsTheCompactFormWithBoundsOffsetsAndPremultipliedPages) {
  // Here bounds packs x, y, width and height, and offsets packs the two offsets followed by the
  // original size. "rotate: 90" means the same as "rotate: true".
  const char* text =
      "page.png\nsize: 64, 64\npma: true\nhead\nbounds: 2, 3, 20, 10\noffsets: 1, 2, 24, 14\n"
      "rotate: 90\n";
  std::string error;
  auto atlas = Atlas::parse(text, &error);
  ASSERT_NE(atlas, nullptr) << error;
  EXPECT_TRUE(atlas->pages()[0].premultipliedAlpha);
  const AtlasRegion* head = atlas->findRegion("head");
  ASSERT_NE(head, nullptr);
  EXPECT_TRUE(head->rotated);
  EXPECT_EQ(head->x, 2);
  EXPECT_EQ(head->y, 3);
  EXPECT_EQ(head->width, 20);
  EXPECT_EQ(head->height, 10);
  EXPECT_EQ(head->offsetX, 1);
  EXPECT_EQ(head->offsetY, 2);
  EXPECT_EQ(head->originalWidth, 24);
  EXPECT_EQ(head->originalHeight, 14);
}

TEST(AtlasTest, MalformedTextGivesNullAndNamesTheLine) {
  struct Case {
    const char* text;
    const char* expected;  // part of the error
  };
  // Each text breaks one rule. 99999999999 does not fit a 32-bit int and must be refused like the
  // letter, not wrapped; 45 is a readable angle but not a supported one, so its error differs from
  // that of "maybe".
  const Case cases[] = {
      {"", "no page"},
      {"size: 2, 2\n", "line 1"},
      {"p.png\nsize: 2\n", "expected 2 numbers"},
      {"p.png\nr\nxy: a, 1\n", "not a whole number"},
      {"p.png\nr\nxy: 99999999999, 1\n", "not a whole number"},
      {"p.png\nr\nrotate: 45\n", "unsupported rotation"},
      {"p.png\nr\nrotate: maybe\n", "bad rotate"},
      {"p.png\nr\nsize: -1, 4\n", "negative region size"},
      {"p.png\nfilter: Blurry,Linear\n", "bad filter"},
      {"p.png\nrepeat: z\n", "bad repeat"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(Atlas::parse(c.text, &error), nullptr) << c.text;
    // Searches for a part of the message, so the rest of its wording may change.
    EXPECT_NE(error.find(c.expected), std::string::npos) << "text: " << c.text << " error: " << error;
  }
}

}  // namespace
}  // namespace brio
