#include "engine/core/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/log_capture.h"

namespace {

using brio::Value;
using brio::ValueMap;
using brio::ValueMapIntKey;
using brio::ValueVector;

struct ScalarCase {
  const char* label;
  Value value;
  int asInt;
  unsigned int asUnsigned;
  double asDouble;
  bool asBool;
  std::string asString;
};

TEST(ValueTest, ScalarConversionsFollowTheTable) {
  const std::vector<ScalarCase> cases = {
      {"none", Value(), 0, 0u, 0.0, false, ""},
      {"int", Value(12), 12, 12u, 12.0, true, "12"},
      {"negative int", Value(-3), -3, 4294967293u, -3.0, true, "-3"},
      {"zero", Value(0), 0, 0u, 0.0, false, "0"},
      {"unsigned above int range", Value(3000000000u), -1294967296, 3000000000u, 3e9, true, "3000000000"},
      {"float truncates", Value(2.75f), 2, 2u, 2.75, true, "2.75"},
      {"negative float truncates toward zero", Value(-2.75f), -2, 0u, -2.75, true, "-2.75"},
      {"float shortest text", Value(0.1f), 0, 0u, static_cast<double>(0.1f), true, "0.1"},
      {"double", Value(1.5), 1, 1u, 1.5, true, "1.5"},
      {"huge double clamps", Value(1e20), 2147483647, 4294967295u, 1e20, true, "1e+20"},
      {"bool true", Value(true), 1, 1u, 1.0, true, "true"},
      {"bool false", Value(false), 0, 0u, 0.0, false, "false"},
      {"text number", Value("12"), 12, 12u, 12.0, true, "12"},
      {"text leading number", Value("12abc"), 12, 12u, 12.0, true, "12abc"},
      {"text leading blank", Value(" 7"), 7, 7u, 7.0, true, " 7"},
      {"text no digits", Value("abc"), 0, 0u, 0.0, false, "abc"},
      {"text fraction", Value("2.5"), 2, 2u, 2.5, true, "2.5"},
      {"text zero", Value("0"), 0, 0u, 0.0, false, "0"},
      {"text true", Value("true"), 0, 0u, 0.0, true, "true"},
      {"text YES", Value("YES"), 0, 0u, 0.0, true, "YES"},
      {"text false", Value("false"), 0, 0u, 0.0, false, "false"},
      {"empty text", Value(""), 0, 0u, 0.0, false, ""},
      {"null char pointer", Value(static_cast<const char*>(nullptr)), 0, 0u, 0.0, false, ""},
      {"text out of int range clamps", Value("99999999999"), 2147483647, 4294967295u, 99999999999.0, true,
       "99999999999"},
      {"negative text clamps unsigned", Value("-3"), -3, 0u, -3.0, true, "-3"},
      {"vector", Value(ValueVector{Value(1)}), 0, 0u, 0.0, false, ""},
      {"map", Value(ValueMap{{"a", Value(1)}}), 0, 0u, 0.0, false, ""},
  };
  for (const ScalarCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.value.asInt(), c.asInt);
    EXPECT_EQ(c.value.asUnsignedInt(), c.asUnsigned);
    EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
    EXPECT_FLOAT_EQ(c.value.asFloat(), static_cast<float>(c.asDouble));
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_EQ(c.value.asString(), c.asString);
  }
}

TEST(ValueTest, NonFiniteFloatsConvertWithoutUndefinedBehaviour) {
  EXPECT_EQ(Value(std::nan("")).asInt(), 0);
  EXPECT_EQ(Value(std::nan("")).asString(), "nan");
  EXPECT_EQ(Value(-INFINITY).asInt(), -2147483647 - 1);
  EXPECT_EQ(Value(static_cast<double>(INFINITY)).asString(), "inf");
}

TEST(ValueTest, KindsComeFromConstructorsAndAssignments) {
  EXPECT_EQ(Value().getType(), Value::Type::None);
  EXPECT_TRUE(Value().isNull());
  EXPECT_TRUE(Value::kNull.isNull());
  EXPECT_EQ(Value(1).getType(), Value::Type::Int);
  EXPECT_EQ(Value(1u).getType(), Value::Type::UnsignedInt);
  EXPECT_EQ(Value(1.f).getType(), Value::Type::Float);
  EXPECT_EQ(Value(1.0).getType(), Value::Type::Double);
  EXPECT_EQ(Value(true).getType(), Value::Type::Bool);
  EXPECT_EQ(Value("x").getType(), Value::Type::String);
  EXPECT_EQ(Value(ValueVector{}).getType(), Value::Type::Vector);
  EXPECT_EQ(Value(ValueMap{}).getType(), Value::Type::Map);
  EXPECT_EQ(Value(ValueMapIntKey{}).getType(), Value::Type::IntKeyMap);

  Value v("text");
  v = 5;
  EXPECT_EQ(v.getType(), Value::Type::Int);
  EXPECT_EQ(v.asString(), "5");
  v = ValueMap{{"k", Value(1)}};
  v = "back to text";
  EXPECT_EQ(v.getType(), Value::Type::String);
  EXPECT_TRUE(v.asValueMap().empty());
  v.clear();
  EXPECT_TRUE(v.isNull());
}

TEST(ValueTest, CopiesAreDeepAndMovesLeaveNone) {
  Value original(ValueMap{{"list", Value(ValueVector{Value(1), Value("two")})}});
  Value copy = original;
  copy.asValueMap()["list"].asValueVector().push_back(Value(3));
  EXPECT_EQ(original.asValueMap().at("list").asValueVector().size(), 2u);
  EXPECT_EQ(copy.asValueMap().at("list").asValueVector().size(), 3u);

  Value moved = std::move(copy);
  EXPECT_TRUE(copy.isNull());  // NOLINT(bugprone-use-after-move): moved-from state is part of the contract
  EXPECT_EQ(moved.asValueMap().at("list").asValueVector().size(), 3u);
}

TEST(ValueTest, AssigningAValueFromInsideItselfKeepsTheInnerValue) {
  Value tree(ValueMap{{"inner", Value(ValueVector{Value(7)})}});
  tree = tree.asValueMap().at("inner");
  ASSERT_EQ(tree.getType(), Value::Type::Vector);
  EXPECT_EQ(tree.asValueVector().at(0).asInt(), 7);

  Value list(ValueVector{Value("kept")});
  list = std::move(list.asValueVector()[0]);
  EXPECT_EQ(list.asString(), "kept");
}

TEST(ValueTest, ConstContainerAccessOnOtherKindsGivesEmptyContainers) {
  const Value text("abc");
  EXPECT_TRUE(text.asValueVector().empty());
  EXPECT_TRUE(text.asValueMap().empty());
  EXPECT_TRUE(text.asIntKeyMap().empty());
  EXPECT_EQ(text.asString(), "abc");
}

TEST(ValueTest, MutableContainerAccessTurnsNoneIntoContainerAndLogsOtherKinds) {
  const kri_test::LogCapture log;
  Value none;
  none.asValueMap()["a"] = 1;
  EXPECT_EQ(none.getType(), Value::Type::Map);
  EXPECT_EQ(log.count({"line:"}), 0);

  Value number(3);
  number.asValueVector().push_back(Value(1));
  EXPECT_EQ(number.getType(), Value::Type::Vector);
  EXPECT_EQ(log.count({"line:"}), 1);

  Value intKeys;
  intKeys.asIntKeyMap()[4] = "four";
  EXPECT_EQ(intKeys.asIntKeyMap().at(4).asString(), "four");
}

TEST(ValueTest, EqualityComparesKindAndContentDeeply) {
  const Value a(ValueMap{{"x", Value(1)}, {"y", Value(ValueVector{Value("s"), Value(2.5)})}});
  const Value b(ValueMap{{"y", Value(ValueVector{Value("s"), Value(2.5)})}, {"x", Value(1)}});
  EXPECT_EQ(a, b);
  EXPECT_NE(a, Value(ValueMap{{"x", Value(1)}}));
  EXPECT_NE(Value(1), Value(1.f));
  EXPECT_NE(Value(1), Value("1"));
  EXPECT_EQ(Value(), Value::kNull);
  EXPECT_EQ(Value(ValueMapIntKey{{1, Value("a")}}), Value(ValueMapIntKey{{1, Value("a")}}));
}

TEST(ValueTest, DescriptionShowsTheTreeWithSortedKeys) {
  const Value v(ValueMap{{"b", Value(ValueVector{Value(1), Value("t")})}, {"a", Value(true)}});
  EXPECT_EQ(v.getDescription(),
            "{\n"
            "  a: true\n"
            "  b: [\n"
            "    1\n"
            "    \"t\"\n"
            "  ]\n"
            "}\n");
  EXPECT_EQ(Value().getDescription(), "null\n");
}

}  // namespace
