/*
 * Checks that a Data object owns its buffer: construction and copying duplicate the bytes, while
 * fastSet and takeBuffer pass the same allocation in and out, and an object that was cleared,
 * taken from or moved from ends up null.
 */
#include "engine/core/data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using brio::Data;

// The zero before the last byte shows that the size is carried separately: a length found by
// scanning for a terminator would be 3, not 5.
const unsigned char kBytes[] = {1, 2, 3, 0, 5};

TEST(DataTest, CopyOwnsItsBytes) {
  unsigned char source[5];
  std::memcpy(source, kBytes, sizeof(source));
  Data data(source, sizeof(source));
  source[0] = 99;
  ASSERT_EQ(data.getSize(), 5u);
  EXPECT_EQ(data.getBytes()[0], 1);
  // The explicit length keeps the embedded zero; built from the literal alone, the expected string
  // would stop after three bytes.
  EXPECT_EQ(data.toString(), std::string("\x01\x02\x03\x00\x05", 5));

  Data copy = data;
  copy.getBytes()[1] = 42;
  EXPECT_EQ(data.getBytes()[1], 2);
  EXPECT_NE(copy, data);
}

TEST(DataTest, FastSetAndTakeBufferPassOwnershipWithoutCopying) {
  auto buffer = std::make_unique<unsigned char[]>(3);
  unsigned char* raw = buffer.get();
  Data data;
  data.fastSet(std::move(buffer), 3);
  EXPECT_EQ(data.getBytes(), raw);

  std::size_t size = 0;
  auto taken = data.takeBuffer(&size);
  EXPECT_EQ(taken.get(), raw);
  EXPECT_EQ(size, 3u);
  EXPECT_TRUE(data.isNull());
  EXPECT_EQ(data.getBytes(), nullptr);
}

TEST(DataTest, EmptyAndClearedBuffersAreNull) {
  EXPECT_TRUE(Data().isNull());
  EXPECT_TRUE(Data::kNull.isNull());
  // A valid pointer with size 0 still gives a null object.
  EXPECT_TRUE(Data(kBytes, 0).isNull());
  Data data(kBytes, sizeof(kBytes));
  EXPECT_FALSE(data.isNull());
  data.clear();
  EXPECT_TRUE(data.isNull());
  EXPECT_EQ(data.getSize(), 0u);
  EXPECT_EQ(data, Data());

  Data moved(kBytes, sizeof(kBytes));
  Data target = std::move(moved);
  EXPECT_TRUE(moved.isNull());  // NOLINT(bugprone-use-after-move): moved-from state is part of the contract
  EXPECT_EQ(target.getSize(), 5u);
}

}  // namespace
