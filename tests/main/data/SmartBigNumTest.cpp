#include "main/data/SmartBigNum.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// A number from its text record "mantissa_exponent_sign", as it stands.
SmartBigNum num(const std::string& record) {
  SmartBigNum n;
  n.importFromString(record);
  return n;
}

std::string recordOf(const SmartBigNum& n) { return n.exportToString(); }

TEST(SmartBigNum, SettingNormalises) {
  struct Case {
    long long value;
    int extraExponent;
    const char* expected;
  };
  const Case cases[] = {
      {10000000, 0, "100000_2_1"},         // more than six digits: divided down
      {1234567890123LL, 0, "123456_7_1"},  // 13 digits keep their six leading ones
      {1, 1, "19_0_1"},                    // refilled with 9s down to exponent 0
      {0, 2, "99_0_1"},
      {0, 7, "999999_1_1"},
      {12345, 3, "123459_2_1"},  // one 9 makes six digits
      {5, -3, "5_0_1"},          // a negative exponent becomes 0
      {-700, 0, "700_0_0"},
      {LLONG_MIN, 0, "922337_13_0"},
      {999999, INT_MAX, "999999_2147483647_1"},  // the exponent is held at its limit
  };
  for (const Case& c : cases) {
    SmartBigNum n;
    n.set(c.value, c.extraExponent);
    EXPECT_EQ(recordOf(n), c.expected) << c.value << " e" << c.extraExponent;
  }
  EXPECT_EQ(recordOf(SmartBigNum(10000000)), "100000_2_1");
  EXPECT_EQ(recordOf(SmartBigNum(INT_MIN)), "214748_4_0");
  EXPECT_EQ(recordOf(SmartBigNum(-5)), "5_0_0");
  // operator=(long long) stores without refilling.
  SmartBigNum n;
  n = 1234567LL;
  EXPECT_EQ(recordOf(n), "123456_1_1");
}

TEST(SmartBigNum, SettingFromADouble) {
  struct Case {
    double x;
    int exponent;
    const char* expected;
  };
  const Case cases[] = {
      {1.5, 3, "1500_0_1"},    // scaled up by tens while below 100000 and the exponent lasts
      {1.5, 6, "150000_1_1"},  // the digits below the point survive
      {0.0, 9, "0_0_1"},       // zero stays zero whatever the exponent
      {2.5e18, 0, "250000_13_1"},
      {9.3e18, 0, "930000_13_1"},  // at or beyond 2^63: divided by 10 first, no undefined conversion
      {-9.3e19, 0, "930000_14_0"},
      {std::numeric_limits<double>::quiet_NaN(), 4, "0_0_1"},
      {std::numeric_limits<double>::infinity(), 0, "999999_2147483647_1"},
      {-std::numeric_limits<double>::infinity(), 0, "999999_2147483647_0"},
  };
  for (const Case& c : cases) {
    SmartBigNum n;
    n.set(c.x, c.exponent);
    EXPECT_EQ(recordOf(n), c.expected) << c.x << " e" << c.exponent;
  }
  SmartBigNum huge;
  huge.set(1e300, 0);
  EXPECT_GE(huge.getMainNum(), 100000);
  EXPECT_EQ(huge.getENum(), 295);
}

enum class Op { Add, Subtract, Multiply };

TEST(SmartBigNum, AdditionSubtractionAndMultiplication) {
  struct Case {
    const char* a;
    Op op;
    const char* b;
    const char* expected;
  };
  // clang-format off
  const Case cases[] = {
      {"999999_0_1",  Op::Add,      "1_0_1",        "100000_1_1"},  // 1M
      {"100000_1_1",  Op::Subtract, "999999_0_1",   "19_0_1"},      // 1000000 - 999999: refilled 9s
      {"500_0_1",     Op::Subtract, "700_0_1",      "0_0_1"},       // clamped at zero
      {"123456_9_1",  Op::Add,      "5_0_1",        "123456_9_1"},  // more than five decades down: ignored
      {"5_0_1",       Op::Add,      "123456_9_1",   "123456_9_1"},  // ... from either side
      {"123456_6_1",  Op::Add,      "100000_1_1",   "123457_6_1"},
      {"300_0_1",     Op::Add,      "500_0_0",      "0_0_1"},       // 300 + (-500): zero at exponent 0
      {"123456_2_1",  Op::Add,      "123456_2_0",   "99_0_1"},      // spending all at a positive exponent
      {"500_0_0",     Op::Subtract, "700_0_0",      "0_0_1"},       // a zero result is positive
      {"700_0_0",     Op::Subtract, "500_0_0",      "0_0_1"},       // -700 <= -500: clamped too
      {"5_0_1",       Op::Subtract, "100000_1_0",   "100000_1_1"},  // 5 - (-1000000) keeps the plus sign
      {"5_0_0",       Op::Subtract, "100000_1_1",   "100000_1_0"},  // -5 - 1000000 keeps the minus sign
      {"5_0_1",       Op::Subtract, "123456_9_0",   "123456_9_1"},
      {"2000_0_1",    Op::Multiply, "3_0_0",        "6000_0_0"},
      {"123456_3_1",  Op::Multiply, "654321_2_1",   "807798_10_1"},  // 80779853376 keeps six digits
      {"123456_5_1",  Op::Multiply, "0_0_1",        "0_0_1"},        // zero, not 0 at exponent 5
      {"123456_5_0",  Op::Multiply, "0_0_0",        "0_0_1"},
      {"100000_2147483000_1", Op::Multiply, "100000_2000_1", "100000_2147483647_1"},  // held at the limit
  };
  // clang-format on
  for (const Case& c : cases) {
    SmartBigNum a = num(c.a);
    const SmartBigNum b = num(c.b);
    if (c.op == Op::Add) a += b;
    if (c.op == Op::Subtract) a -= b;
    if (c.op == Op::Multiply) a *= b;
    EXPECT_EQ(recordOf(a), c.expected) << c.a << " op " << int(c.op) << " " << c.b;
  }
}

TEST(SmartBigNum, AnOperandMayBeTheNumberItself) {
  SmartBigNum n = num("600000_0_1");
  n += n;
  EXPECT_EQ(recordOf(n), "120000_1_1");
  n *= n;
  EXPECT_EQ(recordOf(n), "144000_7_1");
  n -= n;
  EXPECT_EQ(recordOf(n), "0_0_1");
}

TEST(SmartBigNum, ScalingByADouble) {
  struct Case {
    const char* a;
    bool divide;
    double x;
    const char* expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"1000_0_1", false, 0.5, "500_0_1"},
      {"100000_1_1", false, 0.5, "500000_0_1"},  // the lost decade comes back as digits
      {"7_0_1", false, -2.0, "14_0_0"},          // a negative factor flips the sign
      {"7_0_0", false, -2.0, "14_0_1"},
      {"123456_5_0", false, 0.0, "0_0_1"},  // zero is positive
      {"123456_5_1", false, inf, "999999_2147483647_1"},
      {"100000_1_1", true, 2.0, "500000_0_1"},
      {"9_0_1", true, 2.0, "4_0_1"},                // truncated
      {"5_0_1", true, 0.0, "999999_2147483647_1"},  // dividing by zero: the largest number, no trap
      {"0_0_1", true, 0.0, "0_0_1"},
  };
  for (const Case& c : cases) {
    SmartBigNum a = num(c.a);
    if (c.divide) {
      a /= c.x;
    } else {
      a *= c.x;
    }
    EXPECT_EQ(recordOf(a), c.expected) << c.a << (c.divide ? " / " : " * ") << c.x;
  }
}

TEST(SmartBigNum, IntOperandsAreBigNumbers) {
  SmartBigNum n(100);
  n += 50;
  n -= 20;
  EXPECT_EQ(recordOf(n), "130_0_1");
  n -= 1000;
  EXPECT_TRUE(n.isZero());
}

TEST(SmartBigNum, Comparisons) {
  struct Case {
    const char* a;
    const char* b;
    bool less;
    bool equal;
  };
  const Case cases[] = {
      {"5_0_1", "6_0_1", true, false},      {"999999_0_1", "100000_1_1", true, false},  // the exponent decides first
      {"5_0_0", "5_0_1", true, false},                                                  // negative below positive
      {"6_0_0", "5_0_0", true, false},  // among negatives the larger magnitude is less
      {"100000_2_0", "5_0_0", true, false}, {"7_3_1", "7_3_1", false, true},
      {"0_0_0", "0_0_1", true, false},  // a negative zero differs from zero
  };
  for (const Case& c : cases) {
    const SmartBigNum a = num(c.a), b = num(c.b);
    EXPECT_EQ(a < b, c.less) << c.a << " < " << c.b;
    EXPECT_EQ(b > a, c.less) << c.b << " > " << c.a;
    EXPECT_EQ(a == b, c.equal) << c.a << " == " << c.b;
    EXPECT_EQ(a != b, !c.equal);
    EXPECT_EQ(a >= b, !c.less);
    EXPECT_EQ(a <= b, c.less || c.equal);
  }
  const SmartBigNum million(1000000);
  EXPECT_TRUE(million == 1000000LL);
  EXPECT_TRUE(million > 999999LL);
  EXPECT_TRUE(million <= 1000009LL);  // 1000009 keeps six digits too: 100000 x 10^1
  EXPECT_FALSE(million != 1000009LL);
}

TEST(SmartBigNum, RatioForBars) {
  struct Case {
    const char* a;
    const char* b;
    float ratio;
  };
  const Case cases[] = {
      {"200_0_1", "100_0_1", 2.f},
      {"100000_3_1", "100000_1_1", 100.f},
      {"200_0_0", "100_0_1", -2.f},
      {"150000_0_1", "0_0_1", SmartBigNum::kRatioOfZero},  // any number to zero
      {"0_0_1", "0_9_1", SmartBigNum::kRatioOfZero},
      {"100000_900_1", "100000_0_1", SmartBigNum::kRatioOfZero},  // held at the largest float
      {"100000_900_0", "100000_0_1", -SmartBigNum::kRatioOfZero},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(num(c.a) / num(c.b), c.ratio) << c.a << " / " << c.b;
}

TEST(SmartBigNum, ShortText) {
  struct Case {
    const char* number;
    const char* text;
  };
  const Case cases[] = {
      {"0_0_1", "0"},
      {"99999_0_1", "99999"},
      {"100000_0_1", "100K"},
      {"123456_0_0", "123K"},  // never a minus sign
      {"100000_1_1", "1M"},
      {"123000_1_1", "1.23M"},
      {"120000_1_1", "1.2M"},
      {"123000_2_1", "12.3M"},
      {"120000_5_1", "12B"},
      {"999999_1_1", "10M"},
      {"999999_2_1", "100M"},
      {"123456_3_1", "123M"},
      {"456789_9_1", "456T"},
      {"100000_4_1", "1B"},
      {"100000_10_1", "1e15"},
      {"123000_10_1", "1.23e15"},
      {"100000_994_1", "1e999"},
      {"100000_5000_1", "1e999"},
      {"100000_2147483647_1", "1e999"},
      {"5_1_1", "0M"},  // a short mantissa as read from a record: no read past the text
      {"50_4_1", "0B"},
  };
  for (const Case& c : cases) {
    SmartBigNum n = num(c.number);
    EXPECT_STREQ(n.getString(), c.text) << c.number;
  }
  SmartBigNum n = num("123000_1_1");
  const char* text = n.getString();
  EXPECT_EQ(text, n.getString()) << "the text lives in the number";
}

TEST(SmartBigNum, TextRecord) {
  struct Case {
    const char* text;
    const char* reads;
  };
  const Case cases[] = {
      {"123456_3_1", "123456_3_1"},
      {"5_0_0", "5_0_0"},          // -5
      {"5_0_", "5_0_1"},           // an empty sign piece is positive
      {"__5__7_0", "5_7_0"},       // empty pieces are skipped and not counted
      {"5_1_2_1", "5_2_1"},        // every later piece is the exponent
      {"12345_3_1", "12345_3_1"},  // not normalised
      {"", "0_0_1"},
      {"x_y_z", "0_0_1"},
      {"99999999999_1_1", "2147483647_1_1"},
  };
  for (const Case& c : cases) EXPECT_EQ(recordOf(num(c.text)), c.reads) << c.text;
}

TEST(SmartBigNum, ByteRecordIsPinned) {
  const SmartBigNum n = num("123456_3_1");
  DataIO data;
  n.exportToData(data);
  ASSERT_EQ(data.getSize(), SmartBigNum::kRecordSize);
  EXPECT_FALSE(data.isBorrowed());
  std::string hex;
  for (unsigned i = 0; i < data.getSize(); ++i) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", data.getData()[i]);
    hex += two;
  }
  // Each holder: marker N, kind 0, the value little-endian, its inverse, two check bytes; then the sign.
  EXPECT_EQ(hex,
            "4e0040e20100bf1dfeffa8ea"
            "4e0003000000fcffffffa866"
            "01");

  SmartBigNum back;
  ASSERT_TRUE(back.importFromData(data));
  EXPECT_EQ(back, n);
}

TEST(SmartBigNum, ByteRecordOfAnyOtherSizeOrDamagedLeavesTheNumber) {
  DataIO data;
  num("123456_3_0").exportToData(data);
  SmartBigNum n(42);
  DataIO shorter;
  shorter.copyFrom(data.getData(), SmartBigNum::kRecordSize - 1);
  EXPECT_FALSE(n.importFromData(shorter));
  DataIO empty;
  EXPECT_FALSE(n.importFromData(empty));
  DataIO damaged = data;
  damaged.getData()[3] ^= 0x40;
  EXPECT_FALSE(n.importFromData(damaged));
  EXPECT_EQ(recordOf(n), "42_0_1");

  ASSERT_TRUE(n.importFromData(data));
  EXPECT_EQ(recordOf(n), "123456_3_0");
  data.getData()[SmartBigNum::kRecordSize - 1] = 7;  // any non-zero sign byte is positive
  ASSERT_TRUE(n.importFromData(data));
  EXPECT_FALSE(n.isNegated());
}

TEST(SmartBigNum, ByteRecordIsNormalisedOnLoad) {
  DataIO data;
  num("1_1_1").exportToData(data);
  SmartBigNum n;
  ASSERT_TRUE(n.importFromData(data));
  EXPECT_EQ(recordOf(n), "19_0_1");
}

}  // namespace
