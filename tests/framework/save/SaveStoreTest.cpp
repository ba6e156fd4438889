/*
 * Exercises DataCoder's save folder through its public calls: saving registers a key and writes
 * its record, loading answers a status and fills the output. Many tests reach behind the coder,
 * deleting, cutting or planting files, and then check which status comes back. reloadUserData
 * stands in for a restart, since it makes the coder read the register from disk again. Two themes
 * run through the cases: a failed load must leave no old content in the output, and a failed write
 * must not lose keys that were registered before.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <rapidjson/document.h>

#include "../SaveFolderFixture.h"
#include "framework/save/DataCoder.h"
#include "framework/tables/VerinValueMap.h"
#include "support/log_capture.h"

namespace {

// Takes every free file descriptor (under a lowered soft limit) for its lifetime, so no file can be opened.
class NoFreeDescriptors {
 public:
  // Copies descriptor 0 until dup fails, which happens once the soft limit is reached. The cap of
  // 1024 keeps that loop short where the limit is very high, and the minimum avoids raising a
  // lower one. The limit belongs to the whole process, so other threads cannot open files
  // meanwhile either.
  NoFreeDescriptors() {
    getrlimit(RLIMIT_NOFILE, &m_saved);
    rlimit low = m_saved;
    low.rlim_cur = std::min<rlim_t>(m_saved.rlim_cur, 1024);
    setrlimit(RLIMIT_NOFILE, &low);
    for (int fd = dup(0); fd >= 0; fd = dup(0)) m_taken.push_back(fd);
  }
  // Gives the descriptors back and restores the old limit, so code after the scope can open files
  // again.
  ~NoFreeDescriptors() {
    for (const int fd : m_taken) close(fd);
    setrlimit(RLIMIT_NOFILE, &m_saved);
  }

 private:
  rlimit m_saved{};
  std::vector<int> m_taken;
};

class SaveStore : public SaveFolderFixture {
 protected:
  // Decodes the register file from disk, not the coder's copy in memory. Keys stand between
  // slashes, so a single key "G" reads "/G/".
  std::string registerText() const { return DataCoder::deepDecodeString(kri_test::readFile(fileOf("CHECKD"))); }
};

TEST_F(SaveStore, FreshInstallThenFirstSaveRegistersTheKey) {
  EXPECT_EQ(coder()->checkKey("G"), UserFileKeyStatus_NeverSaved);
  int value = 5;
  EXPECT_EQ(coder()->loadValue("G", &value), UserFileKeyStatus_NeverSaved);
  // The 5 is gone: a load that finds nothing resets the output instead of leaving it.
  EXPECT_EQ(value, 0);
  coder()->saveValue("G", 42);
  EXPECT_EQ(registerText(), "/G/");
  EXPECT_EQ(coder()->checkKey("G"), UserFileKeyStatus_Saved);
  EXPECT_EQ(coder()->loadValue("G", &value), UserFileKeyStatus_Saved);
  EXPECT_EQ(value, 42);

  // The register survives a restart.
  coder()->reloadUserData();
  EXPECT_EQ(coder()->getAllKeys(), (std::unordered_set<std::string>{"G"}));
}

// Walks through the statuses. A key without register entry or file is NeverSaved, a registered key
// whose file is gone is Missing, and a file whose key the register lacks is Unregistered.
TEST_F(SaveStore, StatusesForMissingAndUnregisteredFiles) {
  coder()->saveValue("K", std::string("text"));
  // Deletes the record behind the coder's back, so the register still names the key.
  std::remove(fileOf("K").c_str());
  EXPECT_EQ(coder()->checkKey("K"), UserFileKeyStatus_Missing);
  std::string text = "stale";
  EXPECT_EQ(coder()->loadValue("K", &text), UserFileKeyStatus_Missing);
  EXPECT_EQ(text, "");
  coder()->saveValue("K", std::string("again"));
  EXPECT_EQ(coder()->loadValue("K", &text), UserFileKeyStatus_Saved);
  EXPECT_EQ(text, "again");

  // Plants a well-formed record without going through a save, as if the file had been copied in
  // from elsewhere.
  kri_test::writeFile(fileOf("U"), DataCoder::deepEncodeString("copied"));
  EXPECT_EQ(coder()->checkKey("U"), UserFileKeyStatus_Unregistered);
  brio::Value out;
  // The first default answers for a key never saved, the second for other failures. "U" therefore
  // gives "other" although its record could be decoded: an unregistered file's content is not
  // handed out.
  EXPECT_EQ(coder()->getUserFileDefault("U", out, brio::Value("never"), brio::Value("other")),
            UserFileKeyStatus_Unregistered);
  EXPECT_EQ(out.asString(), "other");
  EXPECT_EQ(coder()->getUserFileDefault("Z", out, brio::Value("never"), brio::Value("other")),
            UserFileKeyStatus_NeverSaved);
  EXPECT_EQ(out.asString(), "never");
  // Saving over an unregistered file adopts the key, after which its content is returned as usual.
  coder()->saveValue("U", std::string("mine"));
  EXPECT_EQ(coder()->checkKey("U"), UserFileKeyStatus_Saved);
  EXPECT_EQ(coder()->getUserFileDefaultAsString("U", "d"), "mine");
  EXPECT_EQ(coder()->getUserFileDefaultAsInt("Z", 17), 17);
}

// Saves one value of each scalar kind under its own key before loading any, so records that
// disturbed one another would show. The fractions are exact in binary, which is why plain equality
// works for them.
TEST_F(SaveStore, ScalarsRoundTrip) {
  coder()->saveValue("i", -123);
  coder()->saveValue("b", true);
  coder()->saveValue("f", 2.5f);
  coder()->saveValue("ll", 1234567890123LL);
  coder()->saveValue("d", -0.125);
  coder()->saveValue("s", "a \"quoted\" text\n");
  coder()->setUserFileDefault("v", brio::Value(77));
  EncodeNum holder(EncodeNum(3.75f));
  coder()->saveValue("en", holder);
  coder()->saveValue("len", LongEncodeNum(1LL << 40));

  int i = 0;
  bool b = false;
  float f = 0;
  long long ll = 0;
  double d = 0;
  std::string s;
  EncodeNum en;
  LongEncodeNum len;
  EXPECT_EQ(coder()->loadValue("i", &i), UserFileKeyStatus_Saved);
  EXPECT_EQ(coder()->loadValue("b", &b), UserFileKeyStatus_Saved);
  EXPECT_EQ(coder()->loadValue("f", &f), UserFileKeyStatus_Saved);
  EXPECT_EQ(coder()->loadValue("ll", &ll), UserFileKeyStatus_Saved);
  EXPECT_EQ(coder()->loadValue("d", &d), UserFileKeyStatus_Saved);
  EXPECT_EQ(coder()->loadValue("s", &s), UserFileKeyStatus_Saved);
  EXPECT_EQ(coder()->loadValue("en", &en), UserFileKeyStatus_Saved);
  EXPECT_EQ(coder()->loadValue("len", &len), UserFileKeyStatus_Saved);
  EXPECT_EQ(i, -123);
  EXPECT_TRUE(b);
  EXPECT_EQ(f, 2.5f);
  EXPECT_EQ(ll, 1234567890123LL);
  EXPECT_EQ(d, -0.125);
  EXPECT_EQ(s, "a \"quoted\" text\n");
  EXPECT_EQ(coder()->getUserFileDefaultAsInt("v", 0), 77);
  EXPECT_EQ(en.getFloat(), 3.75f);
  EXPECT_EQ(len.get(), 1LL << 40);

  coder()->saveValue("two", 2);
  // b is still true from the earlier load, so the false below can come only from this call.
  EXPECT_EQ(coder()->loadValue("two", &b), UserFileKeyStatus_Saved);
  EXPECT_FALSE(b) << "only a stored 1 reads as true";
}

TEST_F(SaveStore, ContainersRoundTrip) {
  const std::vector<int> vi{3, -1, 7};
  const std::vector<float> vf{0.5f, -2.f};
  const std::vector<long long> vll{1LL << 50, -3};
  const std::vector<double> vd{1e300, -0.5};
  // The empty string in the middle must survive; dropping it would shift the elements after it.
  const std::vector<std::string> vs{"a", "", "c d"};
  const std::set<int> si{5, 1};
  const std::set<std::string> ss{"x", "y"};
  const std::unordered_set<std::string> us{"p", "q"};
  const std::map<int, int> mii{{1, 10}, {-2, 20}};
  const std::map<int, float> mif{{1, 0.25f}};
  const std::map<std::string, int> msi{{"gold", 5}, {"gem", -1}};
  const std::unordered_map<std::string, int> umsi{{"a", 1}};
  const std::map<std::string, float> msf{{"r", 0.75f}};
  const std::map<std::string, long long> msll{{"big", 1LL << 45}};
  const std::map<int, std::string> mis{{4, "four"}, {5, ""}};
  // An empty key inside a map is valid, unlike an empty key for a record.
  const std::map<std::string, std::string> mss{{"k", "v"}, {"", "empty key"}};
  const std::unordered_map<std::string, std::string> umss{{"k2", "v2"}};
  const std::map<int, LongEncodeNum> mil{{9, LongEncodeNum(123456789012LL)}};
  const std::map<std::string, LongEncodeNum> msl{{"l", LongEncodeNum(-5LL)}};
  const std::map<std::string, EncodeNum> mse{{"e", EncodeNum(8)}};
  const std::map<int, EncodeNum> mie{{2, EncodeNum(-8)}};
  const std::vector<EncodeNum> ve{EncodeNum(4), EncodeNum(6)};
  const std::vector<LongEncodeNum> vl{LongEncodeNum(7LL)};

  coder()->saveVector("vi", vi);
  coder()->saveVector("vf", vf);
  coder()->saveVector("vll", vll);
  coder()->saveVector("vd", vd);
  coder()->saveVector("vs", vs);
  coder()->saveVector("ve", ve);
  coder()->saveVector("vl", vl);
  coder()->saveSet("si", si);
  coder()->saveSet("ss", ss);
  coder()->saveSet("us", us);
  coder()->saveMap("mii", mii);
  coder()->saveMap("mif", mif);
  coder()->saveMap("msi", msi);
  coder()->saveMap("umsi", umsi);
  coder()->saveMap("msf", msf);
  coder()->saveMap("msll", msll);
  coder()->saveMap("mis", mis);
  coder()->saveMap("mss", mss);
  coder()->saveMap("umss", umss);
  coder()->saveMap("mil", mil);
  coder()->saveMap("msl", msl);
  coder()->saveMap("mse", mse);
  coder()->saveMap("mie", mie);

  std::vector<int> vi2;
  std::vector<float> vf2;
  std::vector<long long> vll2;
  std::vector<double> vd2;
  std::vector<std::string> vs2;
  std::vector<EncodeNum> ve2;
  std::vector<LongEncodeNum> vl2;
  std::set<int> si2;
  std::set<std::string> ss2;
  std::unordered_set<std::string> us2;
  std::map<int, int> mii2;
  std::map<int, float> mif2;
  std::map<std::string, int> msi2;
  std::unordered_map<std::string, int> umsi2;
  std::map<std::string, float> msf2;
  std::map<std::string, long long> msll2;
  std::map<int, std::string> mis2;
  std::map<std::string, std::string> mss2;
  std::unordered_map<std::string, std::string> umss2;
  std::map<int, LongEncodeNum> mil2;
  std::map<std::string, LongEncodeNum> msl2;
  std::map<std::string, EncodeNum> mse2;
  std::map<int, EncodeNum> mie2;
  // Each load goes into a fresh container, so matching content must have come from its record. The
  // statuses are collected first and checked together below.
  const int statuses[] = {
      coder()->loadVector("vi", vi2),  coder()->loadVector("vf", vf2),  coder()->loadVector("vll", vll2),
      coder()->loadVector("vd", vd2),  coder()->loadVector("vs", vs2),  coder()->loadVector("ve", ve2),
      coder()->loadVector("vl", vl2),  coder()->loadSet("si", si2),     coder()->loadSet("ss", ss2),
      coder()->loadSet("us", us2),     coder()->loadMap("mii", mii2),   coder()->loadMap("mif", mif2),
      coder()->loadMap("msi", msi2),   coder()->loadMap("umsi", umsi2), coder()->loadMap("msf", msf2),
      coder()->loadMap("msll", msll2), coder()->loadMap("mis", mis2),   coder()->loadMap("mss", mss2),
      coder()->loadMap("umss", umss2), coder()->loadMap("mil", mil2),   coder()->loadMap("msl", msl2),
      coder()->loadMap("mse", mse2),   coder()->loadMap("mie", mie2),
  };
  for (int s : statuses) EXPECT_EQ(s, UserFileKeyStatus_Saved);
  EXPECT_EQ(vi2, vi);
  EXPECT_EQ(vf2, vf);
  EXPECT_EQ(vll2, vll);
  EXPECT_EQ(vd2, vd);
  EXPECT_EQ(vs2, vs);
  EXPECT_EQ(ve2, ve);
  EXPECT_EQ(vl2, vl);
  EXPECT_EQ(si2, si);
  EXPECT_EQ(ss2, ss);
  EXPECT_EQ(us2, us);
  EXPECT_EQ(mii2, mii);
  EXPECT_EQ(mif2, mif);
  EXPECT_EQ(msi2, msi);
  EXPECT_EQ(umsi2, umsi);
  EXPECT_EQ(msf2, msf);
  EXPECT_EQ(msll2, msll);
  EXPECT_EQ(mis2, mis);
  EXPECT_EQ(mss2, mss);
  EXPECT_EQ(umss2, umss);
  EXPECT_EQ(mil2, mil);
  EXPECT_EQ(msl2, msl);
  EXPECT_EQ(mse2, mse);
  EXPECT_EQ(mie2, mie);
}

// Fixes the byte layout, which saved files depend on: changing it would make existing records
// unreadable.
TEST_F(SaveStore, StringIntMapRecordIsKeyZeroAndFourBytesInKeyOrder) {
  coder()->saveMap("m", std::map<std::string, int>{{"b", 2}, {"a", 1}});
  DataIO record;
  ASSERT_EQ(coder()->getUserFileDefault("m", record), UserFileKeyStatus_Saved);
  // An entry is the key, a zero byte and the value as four bytes, lowest first: "a" with 1 takes 1
  // + 1 + 4 = 6 bytes, so two entries take 12. The length is given because the literal holds zero
  // bytes, at which it would otherwise end. "a" comes first although "b" was listed first, since
  // std::map sorts its keys.
  const std::string expected("a\0\x01\0\0\0b\0\x02\0\0\0", 12);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record.getData()), record.getSize()), expected);
  EXPECT_FALSE(record.isBorrowed());
}

// Damages records in several ways; each must answer Missing with an emptied output, so a caller
// can't mistake leftovers for loaded data.
TEST_F(SaveStore, DamagedRecordsAnswerMissingWithEmptyOutput) {
  coder()->saveVector("list", std::vector<int>{1, 2, 3});
  std::string raw = kri_test::readFile(fileOf("list"));
  raw[0] = char(raw[0] ^ 0x40);  // the low byte of the first value: covered by the check bytes
  kri_test::writeFile(fileOf("list"), raw);
  std::vector<int> list{9};
  EXPECT_EQ(coder()->loadVector("list", list), UserFileKeyStatus_Missing);
  EXPECT_TRUE(list.empty());

  coder()->saveValueMap("json", brio::ValueMap{{"a", brio::Value(1)}});
  // The encoding is valid here and the JSON inside is cut off, so it is the parser that must
  // reject it.
  kri_test::writeFile(fileOf("json"), DataCoder::deepEncodeString("{\"a\":"));
  rapidjson::Document doc;
  doc.SetObject();
  EXPECT_EQ(coder()->loadJsonDoc("json", doc), UserFileKeyStatus_Missing);
  EXPECT_TRUE(doc.IsObject() && doc.MemberCount() == 0);

  coder()->saveValue("num", 7);
  // Cuts the end off an otherwise good record.
  kri_test::writeFile(fileOf("num"), kri_test::readFile(fileOf("num")).substr(0, 11));
  int num = 5;
  EXPECT_EQ(coder()->loadValue("num", &num), UserFileKeyStatus_Missing);
  EXPECT_EQ(num, 0);

  coder()->saveMap("cut", std::map<std::string, int>{{"abc", 1}});
  // The entry alone needs 3 + 1 + 4 = 8 bytes, so six end in the middle of its value.
  kri_test::writeFile(fileOf("cut"), kri_test::readFile(fileOf("cut")).substr(0, 6));
  std::map<std::string, int> cut;
  EXPECT_EQ(coder()->loadMap("cut", cut), UserFileKeyStatus_Missing);
  EXPECT_TRUE(cut.empty());

  coder()->saveVector("empty", std::vector<std::string>{});
  EXPECT_EQ(coder()->checkKey("empty"), UserFileKeyStatus_Saved);
  std::vector<std::string> texts;
  // An empty list saves and its key counts as Saved, yet loading it answers Missing. A caller that
  // must tell an empty list from a lost one has to ask checkKey.
  EXPECT_EQ(coder()->loadVector("empty", texts), UserFileKeyStatus_Missing);
  long long ll = 1;
  coder()->saveVector("short", std::vector<int>{});
  EXPECT_EQ(coder()->loadValue("short", &ll), UserFileKeyStatus_Missing) << "3-byte record read as 8 bytes";
}

TEST_F(SaveStore, ValueMapRecordIsEscapedJson) {
  // The name holds a quote, a backslash, a line break and a control character, each of which JSON
  // needs escaped. One member name holds a quote as well, because names go through the same
  // escaping.
  brio::ValueMap role{{"nickname", brio::Value("Bo\"b\\\n\x01")},
                      {"lv", brio::Value(12)},
                      {"new", brio::Value(true)},
                      {"off", brio::Value(false)},
                      {"skills", brio::Value(brio::ValueVector{brio::Value(1), brio::Value("x")})},
                      {"hp", brio::Value(brio::ValueMap{{"e", brio::Value(3)}})},
                      {"key\"", brio::Value("v")}};
  coder()->saveValueMap("_R_1", role);
  rapidjson::Document doc;
  ASSERT_EQ(coder()->loadJsonDoc("_R_1", doc), UserFileKeyStatus_Saved);
  const VerinValueMap view(doc);
  EXPECT_EQ(view.getMemberCount(), 7);
  EXPECT_EQ(view["nickname"].asString(), "Bo\"b\\\n\x01");
  EXPECT_EQ(view["lv"].asInt(), 12);
  EXPECT_TRUE(view["new"].asBool());
  EXPECT_FALSE(view["off"].asBool());
  EXPECT_TRUE(view["skills"].isVector());
  EXPECT_EQ(view["skills"][1].asString(), "x");
  EXPECT_EQ(view["hp"]["e"].asInt(), 3);
  EXPECT_EQ(view["key\""].asString(), "v");

  brio::ValueMap back;
  // Copies the parsed view back into a ValueMap, the reverse of the save.
  ASSERT_TRUE(view.copyMapToValueMap(back));
  EXPECT_TRUE(back.at("new").asBool());
}

TEST_F(SaveStore, KeysLeavingTheFolderOrNamingSharedFilesAreRefused) {
  const kri_test::LogCapture logged;
  // Keys leaving the folder, the key register's own key, then the keys whose files would be the shared files.
  std::vector<std::string> refused = {"../x", "a/b", "..", std::string("a\0b", 3), "CHECKD"};
  for (const char* file : {"wt.atm", "capturet", "ads_setting.server", "graph", "resupdate"}) {
    // Works backwards from a file name to the key that would encode to it. Saving under such a key
    // would overwrite a file that is not a record.
    refused.push_back(DataCoder::decodeFileName(file));
  }
  for (const std::string& key : refused) {
    // Tries both a number and a text, since refusal must not depend on the type saved.
    coder()->saveValue(key, 1);
    coder()->saveValue(key, std::string("x"));
    EXPECT_EQ(coder()->checkKey(key), UserFileKeyStatus_NeverSaved) << key;
  }
  EXPECT_GE(logged.size(), refused.size());
  EXPECT_TRUE(coder()->getAllKeys().empty());
  // Not even a register may appear, so a refused key is turned away before it is registered.
  EXPECT_EQ(brio::FileUtils::getInstance().listFiles(coder()->getUserDataPath()).size(), 0u);
  // Looks outside the save folder, for what the key "../x" might have left there.
  EXPECT_FALSE(brio::FileUtils::getInstance().isFileExist(m_dir.file("x")));

  coder()->saveValue("", 1);
  EXPECT_EQ(coder()->checkKey(""), UserFileKeyStatus_NeverSaved);
}

TEST_F(SaveStore, RemovingKeys) {
  for (const char* key : {"a", "b", "c"}) coder()->saveValue(key, 1);
  coder()->removeKey("b");
  EXPECT_EQ(coder()->checkKey("b"), UserFileKeyStatus_NeverSaved);
  EXPECT_EQ(coder()->getAllKeys().size(), 2u);
  // A key must be removable even when its file has already gone; otherwise it would stay Missing
  // for good.
  std::remove(fileOf("c").c_str());
  coder()->removeKey("c");
  EXPECT_EQ(coder()->checkKey("c"), UserFileKeyStatus_NeverSaved);

  // Registers a key without a value: its file exists but is empty, and the key still counts as
  // Saved.
  coder()->saveKey("empty");
  EXPECT_EQ(coder()->checkKey("empty"), UserFileKeyStatus_Saved);
  EXPECT_EQ(kri_test::readFile(fileOf("empty")), "");
  coder()->saveValue("d", 1);
  // Three records and the register.
  EXPECT_EQ(brio::FileUtils::getInstance().listFiles(coder()->getUserDataPath()).size(), 4u);
  // Takes the register file along with the records, leaving the folder empty.
  coder()->removeAllKeys();
  EXPECT_TRUE(brio::FileUtils::getInstance().listFiles(coder()->getUserDataPath()).empty());
  EXPECT_TRUE(coder()->getAllKeys().empty());
}

TEST_F(SaveStore, StartUpRemovesStrayTemporaryFilesOnly) {
  coder()->saveValue("kept", 3);
  // Imitates a write that was interrupted before its temporary file replaced the record.
  const std::string stray = fileOf("kept") + ".~tmp";
  kri_test::writeFile(stray, "half");
  // This name belongs to no key and is not a temporary one, so the clean-up must leave it alone.
  kri_test::writeFile(coder()->getUserDataPath() + "wt.atm", "clock");
  coder()->reloadUserData();
  EXPECT_FALSE(brio::FileUtils::getInstance().isFileExist(stray));
  EXPECT_TRUE(brio::FileUtils::getInstance().isFileExist(coder()->getUserDataPath() + "wt.atm"));
  int v = 0;
  EXPECT_EQ(coder()->loadValue("kept", &v), UserFileKeyStatus_Saved);
  EXPECT_EQ(v, 3);
}

// The answer is true when the record is on disk and the register file names the key. The test
// breaks one condition at a time: first no file can be opened, then just the register file cannot
// be replaced.
TEST_F(SaveStore, SavesAnswerWhetherTheRecordAndANewKeysRegistrationWereWritten) {
  EXPECT_TRUE(coder()->saveValue("t", std::string("x")));
  EXPECT_TRUE(coder()->saveValue("i", 1));
  EXPECT_TRUE(coder()->saveValue("l", 1LL << 40));
  EXPECT_TRUE(coder()->saveVector("v", std::vector<int>{1, 2}));
  EXPECT_TRUE(coder()->saveMap("m", std::map<std::string, std::string>{{"a", "b"}}));
  EXPECT_TRUE(coder()->saveValueMap("j", brio::ValueMap{{"n", brio::Value(1)}}));
  EXPECT_FALSE(coder()->saveValue("../x", 1));
  EXPECT_FALSE(coder()->saveValue("", std::string("x")));
  {
    const kri_test::LogCapture logged;
    // Declared after the log capture and so destroyed before it: the descriptors are free again by
    // the time the capture ends.
    const NoFreeDescriptors none;
    EXPECT_FALSE(coder()->saveValue("t", std::string("y")));  // a known key whose record cannot be written
    EXPECT_FALSE(coder()->saveValue("i", 2));                 // the same, after the holder's retry
    EXPECT_FALSE(coder()->saveVector("new", std::vector<int>{3}));
    EXPECT_GE(logged.count({"set encode user file failed!"}), 1);
  }
  // The failed save still registered the key in memory, so it is Missing and not NeverSaved.
  EXPECT_EQ(coder()->checkKey("new"), UserFileKeyStatus_Missing);

  // The register file cannot be replaced (a folder stands in its place), the records can: a new key's save answers
  // false, and goes on answering false while the register file lacks it; known keys still answer true.
  const std::string registerFile = fileOf("CHECKD");
  ASSERT_EQ(std::remove(registerFile.c_str()), 0);
  ASSERT_TRUE(brio::FileUtils::getInstance().createDirectory(registerFile));
  EXPECT_FALSE(coder()->saveValue("late", 3));
  // The status comes from the register in memory and the record on disk, so it can be Saved while
  // the save itself answered false.
  EXPECT_EQ(coder()->checkKey("late"), UserFileKeyStatus_Saved);
  EXPECT_FALSE(coder()->saveValue("late", 4));
  EXPECT_TRUE(coder()->saveValue("t", std::string("z")));
  ASSERT_TRUE(brio::FileUtils::getInstance().removeDirectory(registerFile));
  EXPECT_TRUE(coder()->saveValue("other", 5));  // rewrites the whole register, "late" with it
  EXPECT_TRUE(coder()->saveValue("late", 6));
  // Drops the copy in memory, so "late" is found below only if it reached the register file.
  coder()->reloadUserData();
  EXPECT_EQ(coder()->getAllKeys().count("late"), 1u);
}

TEST_F(SaveStore, UnreadableRegisterStartsEmptyAndKeysReRegister) {
  coder()->saveValue("k", 1);
  // An empty file opens but holds no register. The coder then starts with no keys, while the
  // record of "k" stays where it was.
  kri_test::writeFile(coder()->getUserDataPath() + DataCoder::encodeFileName("CHECKD"), "");
  coder()->reloadUserData();
  EXPECT_EQ(coder()->checkKey("k"), UserFileKeyStatus_Unregistered);
  coder()->saveValue("k", 2);
  EXPECT_EQ(coder()->checkKey("k"), UserFileKeyStatus_Saved);
}

// The counterpart to an unreadable register: one that could not be opened must not be taken for
// empty. If it were, saving "n" would write a register naming "n" alone, and "a" and "b" would
// turn Unregistered.
TEST_F(SaveStore, RegisterThatCannotBeOpenedAtStartIsReadAtTheNextUseAndKeepsItsKeys) {
  coder()->saveValue("a", 1);
  coder()->saveValue("b", 2);
  {
    const NoFreeDescriptors none;
    // The reload cannot open the register here. The scope ends before the next load, which then
    // has descriptors to read it with.
    coder()->reloadUserData();
  }
  int v = 0;
  EXPECT_EQ(coder()->loadValue("a", &v), UserFileKeyStatus_Saved);
  EXPECT_EQ(v, 1);
  coder()->saveValue("n", 3);
  coder()->reloadUserData();
  // Reads the register from disk once more, to show that saving "n" added to the old keys and did
  // not replace them.
  EXPECT_EQ(coder()->getAllKeys(), (std::unordered_set<std::string>{"a", "b", "n"}));
}

}  // namespace
