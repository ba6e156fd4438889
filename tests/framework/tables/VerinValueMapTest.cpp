#include "framework/tables/VerinValueMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "framework/save/DataCoder.h"

namespace {

rapidjson::Document parse(const char* json) {
  rapidjson::Document doc;
  doc.Parse(json);
  EXPECT_FALSE(doc.HasParseError()) << json;
  return doc;
}

TEST(VerinValueMap, JsonGettersConvertTextAndTakeNumbersOfTheirKind) {
  const auto doc = parse(R"({"t1":"12abc","t2":"abc","t3":" 7","i":300,"f":2.5,"tf":"2.5","n":null,"big":5000000000,)"
                         R"("b":true,"tl":"-9000000000x","tt":"true","obj":{}})");
  const VerinValueMap row(doc);
  struct Case {
    const char* key;
    int asInt;
    long long asLongLong;
    float asFloat;
    bool asBool;
  };
  const Case cases[] = {
      {"t1", 12, 12, 12.f, true}, {"t2", 0, 0, 0.f, false},
      {"t3", 7, 7, 7.f, true},    {"i", 300, 300, 300.f, true},
      {"f", 2, 2, 2.5f, true},    {"tf", 2, 2, 2.5f, true},
      {"n", 0, 0, 0.f, false},    {"big", 2147483647, 5000000000LL, 5e9f, true},
      {"b", 1, 1, 1.f, true},     {"tl", -2147483648, -9000000000LL, -9e9f, true},
      {"tt", 0, 0, 0.f, false},   {"missing", 0, 0, 0.f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(row[c.key].asInt(), c.asInt) << c.key;
    EXPECT_EQ(row[c.key].asLongLong(), c.asLongLong) << c.key;
    EXPECT_FLOAT_EQ(row[c.key].asFloat(), c.asFloat) << c.key;
    EXPECT_EQ(row[c.key].asBool(), c.asBool) << c.key;
  }
  EXPECT_EQ(row["n"].asString(), "");
  EXPECT_EQ(row["t1"].asString(), "12abc");
  EXPECT_EQ(row["i"].asString(), "300");
  EXPECT_EQ(row["f"].asString(), "2.5");
  EXPECT_DOUBLE_EQ(row["tf"].asDouble(), 2.5);
  EXPECT_EQ(row["obj"].asString(), "");
  EXPECT_TRUE(row["missing"]["deeper"].hasError());
  EXPECT_EQ(row["missing"]["deeper"].asString(), "");
}

TEST(VerinValueMap, LookupsIterationAndFrontValue) {
  const auto doc = parse(R"({"a":1,"b":2,"a":3,"c":[10,20,30]})");
  const VerinValueMap root(doc);
  EXPECT_TRUE(root.isMap());
  EXPECT_EQ(root.getMemberCount(), 4);
  EXPECT_EQ(root["a"].asInt(), 1) << "first of repeated names";
  EXPECT_EQ(root.getFrontValue().asInt(), 1);
  EXPECT_EQ(root["c"][1].asInt(), 20);
  EXPECT_TRUE(root["c"][3].hasError());
  EXPECT_TRUE(root["c"][-1].hasError());
  EXPECT_EQ(root["c"].getFrontValue().asInt(), 10);

  std::vector<std::string> keys;
  EXPECT_EQ(root.forEachWithBreak([&](const std::string& k, const VerinValueMap&) {
    keys.push_back(k);
    return k != "b";
  }),
            2);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b"}));
  int sum = 0;
  EXPECT_EQ(root["c"].forVectorEach([&](int i, const VerinValueMap& v) { sum += i * v.asInt(); }), 3);
  EXPECT_EQ(sum, 0 * 10 + 1 * 20 + 2 * 30);
  EXPECT_EQ(root.forVectorEach([](int, const VerinValueMap&) {}), -1);
  EXPECT_EQ(root["c"].forEach([](const std::string&, const VerinValueMap&) {}), -1);
  EXPECT_EQ(VerinValueMap().forEach([](const std::string&, const VerinValueMap&) {}), -1);
  EXPECT_EQ(root["c"].forVectorEachWithBreak([](int i, const VerinValueMap&) { return i < 1; }), 2);
}

TEST(VerinValueMap, EngineValuesUseEngineConversionsAndAcceptInsertion) {
  brio::Value value{brio::ValueMap()};
  VerinValueMap view(value);
  EXPECT_TRUE(view.isMap());
  view.put("n", brio::Value(5));
  view.putMap("m").put("x", brio::Value("7"));
  EXPECT_EQ(view["n"].asInt(), 5);
  EXPECT_EQ(view["m"]["x"].asInt(), 7);
  EXPECT_EQ(view["n"].asLongLong(), 5);

  EXPECT_TRUE(view.emplaceKeyValueForValueMap("n", brio::Value(9), 2).hasError());
  EXPECT_EQ(view["n"].asInt(), 5);
  EXPECT_TRUE(view.emplaceKeyValueForValueMap("none", brio::Value(1), 1).hasError());
  EXPECT_TRUE(view["none"].hasError());
  EXPECT_EQ(view.emplaceKeyValueForValueMap("n", brio::Value(9), 1).asInt(), 9);
  EXPECT_EQ(view.emplaceKeyValueForValueMap("new", brio::Value(4), 2).asInt(), 4);
  EXPECT_TRUE(view.emplaceKeyValueForValueMap("n", brio::Value(1), 3).hasError());

  brio::Value list{brio::ValueVector()};
  VerinValueMap vec(list);
  EXPECT_EQ(vec.pushBack(brio::Value("a")).asString(), "a");
  EXPECT_EQ(vec.getMemberCount(), 1);
  EXPECT_TRUE(view.pushBack(brio::Value(1)).hasError()) << "push on a map";

  const brio::Value frozen{brio::ValueMap()};
  EXPECT_TRUE(VerinValueMap(frozen).put("k", brio::Value(1)).hasError());
  EXPECT_TRUE(frozen.asValueMap().empty());
}

TEST(VerinValueMap, InsertionOnJsonChangesNothing) {
  auto doc = parse(R"({"a":1})");
  const VerinValueMap view(doc);
  EXPECT_TRUE(view.put("b", brio::Value(2)).hasError());
  EXPECT_TRUE(view.putMap("c").hasError());
  EXPECT_TRUE(view.emplaceKeyValueForValueMap("a", brio::Value(2), 0).hasError());
  EXPECT_FALSE(view.copyMapFromDataMapWhenThisIsValueMap(view));
  EXPECT_EQ(doc.MemberCount(), 1u);
  EXPECT_EQ(doc["a"].GetInt(), 1);
}

TEST(VerinValueMap, SetJsonValueRepointsAReusedViewAndNullEmptiesIt) {
  const auto first = parse(R"({"id":1,"name":"a"})");
  const auto second = parse(R"({"id":2})");
  brio::Value engine{brio::ValueMap()};
  VerinValueMap view(engine);

  // A writable engine view re-pointed at a JSON row reads that row and no longer writes anywhere.
  view.setJsonValue(&first);
  EXPECT_EQ(view.getValueType(), VerinValueMapType_Json);
  EXPECT_EQ(view["id"].asInt(), 1);
  EXPECT_TRUE(view.put("k", brio::Value(1)).hasError());
  EXPECT_TRUE(engine.asValueMap().empty());
  EXPECT_EQ(first.MemberCount(), 2u);

  view.setJsonValue(&second);
  EXPECT_EQ(view["id"].asInt(), 2);
  EXPECT_TRUE(view["name"].hasError()) << "nothing of the earlier row is left";

  view.setJsonValue(nullptr);
  EXPECT_TRUE(view.hasError());
  EXPECT_EQ(view.getValueType(), VerinValueMapType_None);
  EXPECT_EQ(view.getJsonValue(), nullptr);
  EXPECT_EQ(view["id"].asInt(), 0);
  EXPECT_EQ(view.asString(), "");
}

TEST(VerinValueMap, CopyJsonObjectIntoEngineMap) {
  const auto doc = parse(R"({"i":3,"s":"x","m":{"k":1},"m":{"k":2},"i":4,"l":[1,"a"],"d":1.5})");
  brio::ValueMap target{{"old", brio::Value(1)}};
  EXPECT_TRUE(VerinValueMap(doc).copyMapToValueMap(target));
  EXPECT_EQ(target.count("old"), 0u);
  EXPECT_EQ(target.at("i"), brio::Value(3));
  EXPECT_EQ(target.at("s"), brio::Value("x"));
  EXPECT_EQ(target.at("m").asValueMap().at("k"), brio::Value(1));
  EXPECT_EQ(target.at("l").asValueVector().size(), 2u);
  EXPECT_EQ(target.at("d"), brio::Value(1.5));

  brio::ValueMap untouched{{"keep", brio::Value(1)}};
  EXPECT_FALSE(VerinValueMap(doc["i"]).copyMapToValueMap(untouched));
  EXPECT_EQ(untouched.size(), 1u);

  brio::Value engine{brio::ValueMap()};
  EXPECT_TRUE(VerinValueMap(engine).copyMapFromDataMapWhenThisIsValueMap(VerinValueMap(doc)));
  EXPECT_EQ(VerinValueMap(engine)["m"]["k"].asInt(), 1);
}

}  // namespace
