// The cloud's request-list answers read record by record, and a record's own text form.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <rapidjson/document.h>

#include "framework/platform/DataSyncRequestList.h"
#include "framework/tables/VerinValueMap.h"

namespace {

// Key to "t,i,d", ordered for comparison.
using Flat = std::map<std::string, std::string>;

// Turns a record list into plain strings so that one EXPECT_EQ compares and prints the whole map.
// The two numbers come first and hold no commas, so commas inside d stay unambiguous: {3, -4, ""}
// becomes "3,-4,".
Flat flatten(const DataSyncRequestList::Records& records) {
  Flat flat;
  for (const auto& [key, unit] : records) {
    flat[key] = std::to_string(unit.t) + "," + std::to_string(unit.i) + "," + unit.d;
  }
  return flat;
}

TEST(DataSyncRequestListTest, EachRecordIsReadOnItsOwnAndBadOnesAreSkipped) {
  // Balanced brackets, so the text is valid JSON, but 100000 levels deep: code that recursed once
  // per level could run out of stack here.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const struct {
    const char* name;
    std::string text;
    Flat expected;
  } cases[] = {
      {"no list marker", R"({"t":"1"})", {}},
      {"empty list", "value = {}", {}},
      {"two records",
       R"(value = {-a={"t":"1","i":"2","d":"x"}, -b={"t":"3","i":"-4","d":""}})",
       {{"-a", "1,2,x"}, {"-b", "3,-4,"}}},
      {"text before the marker", R"(list 7: value = {-a={"t":"1"}})", {{"-a", "1,0,"}}},
      {"the list's marks inside a text",
       R"(value = {-a={"d":"p, -q={r}=s"}, -b={"t":"2"}})",
       {{"-a", "0,0,p, -q={r}=s"}, {"-b", "2,0,"}}},
      {"escapes", R"(value = {-a={"d":"\"q\"\\\n\u00e9"}})", {{"-a", "0,0,\"q\"\\\n\u00e9"}}},
      {"numbers as JSON numbers", R"(value = {-a={"t":5,"i":6}})", {{"-a", "5,6,"}}},
      {"broken record in the middle",
       R"(value = {-a={"t":"1"}, -b={"t":, -c={"t":"3"}})",
       {{"-a", "1,0,"}, {"-c", "3,0,"}}},
      {"record that is not an object", R"(value = {-a=["t"], -b=7, -c={"t":"3"}})", {{"-c", "3,0,"}}},
      {"key without a name", R"(value = {-={"t":"1"}, -c={"t":"3"}})", {{"-c", "3,0,"}}},
      {"key with a blank", R"(value = {-a b={"t":"1"}, -c={"t":"3"}})", {{"-c", "3,0,"}}},
      {"repeated key keeps the later", R"(value = {-a={"t":"1"}, -a={"t":"2"}})", {{"-a", "2,0,"}}},
      {"truncated last record", R"(value = {-a={"t":"1"}, -b={"t":"2)", {{"-a", "1,0,"}}},
      {"no closing brace", R"(value = {-a={"t":"1"})", {{"-a", "1,0,"}}},
      {"trailing text", R"(value = {-a={"t":"1"}} and more)", {{"-a", "1,0,"}}},
      {"zero byte inside", std::string("value = {-a={\"d\":\"x\"}, -b={\"d\":\"\0\"}}", 34), {{"-a", "0,0,x"}}},
      {"deep nesting",
       "value = {-a={\"x\":" + deep + ",\"t\":\"1\"}, -b={\"t\":" + deep + "}, -c={\"t\":\"3\"}}",
       {{"-a", "1,0,"}, {"-b", "0,0,"}, {"-c", "3,0,"}}},  // a value that is no number reads as 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The list starts with a stale entry that no case expects, so parse must replace the old
    // content and not merge into it. This holds even for a text without the list marker, where the
    // expected result is empty.
    DataSyncRequestList::Records records{{"-old", {9, 9, "stale"}}};
    DataSyncRequestList::parse(c.text, records);
    EXPECT_EQ(flatten(records), c.expected);
  }
}

TEST(DataSyncRequestListTest, ARecordsTextReadsBackWhateverItsTextHolds) {
  // The values sit at the edges of the text form: a negative number, the largest 32-bit int, and a
  // text with quotes, a backslash, control characters, a non-ASCII letter and the list's own ",
  // -x={" mark.
  const DataSyncRequestUnit unit{-3, 2147483647, "say \"hi\", -x={y}\\\n\t\u00e9"};
  const std::string json = unit.exportToJsonString();
  rapidjson::Document doc;
  doc.Parse(json.c_str(), json.size());
  // Fatal, because the member reads below need a parsed object.
  ASSERT_FALSE(doc.HasParseError()) << json;
  EXPECT_STREQ(doc["t"].GetString(), "-3");  // every value a JSON text
  EXPECT_STREQ(doc["i"].GetString(), "2147483647");
  DataSyncRequestUnit back;
  back.importFromVerinValueMap(VerinValueMap(doc));
  EXPECT_EQ(back.t, unit.t);
  EXPECT_EQ(back.i, unit.i);
  EXPECT_EQ(back.d, unit.d);

  DataSyncRequestList::Records records;
  // The count of 1 shows that ", -x={y}" inside the text did not start a second record.
  EXPECT_EQ(DataSyncRequestList::parse("value = {-k=" + json + "}", records), 1);
  // If the key were missing, operator[] would add an empty unit and the comparison would fail
  // without a crash.
  EXPECT_EQ(records["-k"].d, unit.d);
}

}  // namespace
