/*
 * Checks that EncodeNum and LongEncodeNum keep both a value and its numeric kind through
 * arithmetic, through 12-byte records and through the save folder. A record is written to a buffer
 * and read back by a second holder; the keyed tests do the same through files, using the key given
 * at construction when load gets none.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "../SaveFolderFixture.h"
#include "framework/save/EncodeNum.h"
#include "framework/save/LongEncodeNum.h"

namespace {

TEST(NumberHolder, GetSetGainKeepTheKind) {
  EncodeNum i(5);
  EXPECT_EQ(i.gain(3), 8);
  EXPECT_EQ(i.get(), 8);
  EncodeNum f(1.5f);
  EXPECT_FLOAT_EQ(f.gain(0.25f), 1.75f);
  // Reading a float holder as an integer truncates: 1.75 gives 1.
  EXPECT_EQ(f.get(), 1);
  LongEncodeNum l(1LL << 40);
  EXPECT_EQ(l.gain(1LL), (1LL << 40) + 1);
  LongEncodeNum d(0.5);
  EXPECT_DOUBLE_EQ(d.gain(0.25), 0.75);
}

TEST(NumberHolder, RecordsAreTwelveBytesAndRejectDamage) {
  std::uint8_t rec[EncodeNum::kRecordSize];
  EncodeNum(-123456).writeRecord(rec);
  EncodeNum back;
  ASSERT_TRUE(back.readRecord(rec, sizeof rec));
  EXPECT_EQ(back.get(), -123456);
  EXPECT_FALSE(back.readRecord(rec, sizeof rec - 1));
  for (std::size_t i = 0; i < sizeof rec; ++i) {
    std::uint8_t bad[sizeof rec];
    std::memcpy(bad, rec, sizeof rec);
    // Flips one bit in each of the twelve bytes in turn, so no byte may lie outside the check.
    bad[i] ^= 0x10;
    EXPECT_FALSE(back.readRecord(bad, sizeof bad)) << "byte " << i;
  }
  // A rejected record leaves the holder's earlier value alone, unlike a failed load, which resets
  // it to 0.
  EXPECT_EQ(back.get(), -123456);

  std::uint8_t lrec[LongEncodeNum::kRecordSize];
  static_assert(LongEncodeNum::kRecordSize == 12, "two records and a sign byte make 25");
  LongEncodeNum(-3.25).writeRecord(lrec);
  LongEncodeNum lback;
  ASSERT_TRUE(lback.readRecord(lrec, sizeof lrec));
  EXPECT_EQ(lback.getDouble(), -3.25);
  EXPECT_FALSE(back.readRecord(lrec, sizeof lrec)) << "a long record is not a 32-bit record";
}

class NumberHolderStore : public SaveFolderFixture {};

TEST_F(NumberHolderStore, KeyedSaveAndLoadWithDefaultKey) {
  EncodeNum stage("_EUV_ST", 7);
  stage.save();
  EncodeNum loaded("_EUV_ST", 0);
  EXPECT_EQ(loaded.load(), UserFileKeyStatus_Saved);
  EXPECT_EQ(loaded.get(), 7);
  EXPECT_EQ(EncodeNum().load(), UserFileKeyStatus_NeverSaved) << "no key at all";
  EncodeNum never(9);
  EXPECT_EQ(never.load("nothing"), UserFileKeyStatus_NeverSaved);
  EXPECT_EQ(never.get(), 0);

  LongEncodeNum t("_EUV_LO", 1700000000123LL);
  t.save();
  LongEncodeNum tl("_EUV_LO", 0);
  EXPECT_EQ(tl.load(), UserFileKeyStatus_Saved);
  EXPECT_EQ(tl.get(), 1700000000123LL);

  // The length is right but the content is not, so the key counts as missing and the 7 is cleared.
  kri_test::writeFile(fileOf("_EUV_ST"), std::string(12, 'x'));
  EXPECT_EQ(loaded.load(), UserFileKeyStatus_Missing);
  EXPECT_EQ(loaded.get(), 0);
}

}  // namespace
