/*
 * These tests write files in the save folder's coded formats and read them back: text, binary
 * data, checksummed number lists, JSON and compressed blocks. Text is coded by character position,
 * and there are two ways of counting: the plain path gives a line feed a position, the resource
 * path does not. Writer and reader must therefore agree, or multi-line text comes back wrong.
 * Several tests also damage or shorten the stored bytes directly to pin down what a reader returns
 * and what it leaves in its output.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "../SaveFolderFixture.h"
#include "framework/save/CodedText.h"
#include "framework/save/DataCoder.h"
#include "framework/save/JsonText.h"
#include "support/log_capture.h"

namespace {

// The save folder, m_dir and coder come from the shared fixture; this class only gives the tests
// their suite name.
class CodedFiles : public SaveFolderFixture {};

TEST_F(CodedFiles, CodedTextFileCountsEveryBytePositionAndReadsBackThroughThePlainPath) {
  const std::string path = m_dir.file("args.server");
  const std::string text = "{\n  \"a\": \"line one\",\r\n  \"b\": \"two\"\n}\n";
  ASSERT_TRUE(coder()->writeStringToEncodeFile(path, text));
  // The stored form: every character deep-coded by its position, line feeds counted.
  EXPECT_EQ(kri_test::readFile(path), DataCoder::deepEncodeString(text));
  std::string back;
  // The last argument picks the reader: false counts every byte as writeStringToEncodeFile does,
  // true reads as a coded resource.
  EXPECT_TRUE(coder()->readStringFromEncodeFile(path, back, false));
  EXPECT_EQ(back, text);
  // Through the resource reader, whose line feeds take no position, everything after the first one is decoded one
  // position earlier than it was coded.
  EXPECT_TRUE(coder()->readStringFromEncodeFile(path, back, true));
  // The two characters "{\n" precede any shift, so they still agree; the difference starts right
  // after the first line feed.
  EXPECT_EQ(back.substr(0, 2), text.substr(0, 2));
  EXPECT_NE(back, text);
}

TEST_F(CodedFiles, MultiLineResourceRoundTripsThroughResourceReader) {
  const std::string path = m_dir.file("table.json");
  const std::string text = "{\n  \"a\": \"line one\",\r\n  \"b\": \"two\"\n}\n";
  // CodedText::resource is the writer that matches the resource reader, so here the same kind of
  // multi-line text survives.
  kri_test::writeFile(path, CodedText::resource(text, true));
  std::string back;
  EXPECT_TRUE(coder()->readStringFromEncodeFile(path, back, true));
  EXPECT_EQ(back, text);
  std::vector<std::string> lines;
  coder()->readStringLinesFromEncodeFile(path, lines);
  // Splitting drops the carriage return of the second line, and the final line feed does not
  // produce an empty fifth entry.
  EXPECT_EQ(lines, (std::vector<std::string>{"{", "  \"a\": \"line one\",", "  \"b\": \"two\"", "}"}));
}

TEST_F(CodedFiles, MissingResourceIsEmptyButPlainReaderFails) {
  // The old content shows that both readers clear the output. With the resource reader a missing
  // file and an empty one look alike, as the call reports success.
  std::string text = "old";
  EXPECT_TRUE(coder()->readStringFromEncodeFile(m_dir.file("none.json"), text, true));
  EXPECT_EQ(text, "");
  text = "old";
  EXPECT_FALSE(coder()->readStringFromEncodeFile(m_dir.file("none.json"), text, false));
  EXPECT_EQ(text, "");
}

TEST_F(CodedFiles, PlainReaderCountsEveryByte) {
  const std::string path = m_dir.file("record");
  // The "c" is the fourth character with the line feed counted. A reader that skipped the feed
  // would decode it as the third.
  const std::string text = "ab\ncd";
  kri_test::writeFile(path, DataCoder::deepEncodeString(text));
  std::string back;
  EXPECT_TRUE(coder()->readStringFromEncodeFile(path, back, false));
  EXPECT_EQ(back, text);
}

TEST_F(CodedFiles, BinaryFilesWholeAndStreamed) {
  const std::string path = m_dir.file("bin");
  // The zero at the front would cut the data short if it were treated as a C string anywhere on
  // the way.
  const unsigned char bytes[] = {0, 1, 2, 250, 255, 7};
  ASSERT_TRUE(coder()->writeDataToEncodeBinFile(path, bytes, sizeof bytes, true));
  EXPECT_NE(kri_test::readFile(path), std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
  DataIO out;
  ASSERT_TRUE(coder()->readDataFromEncodeBinFile(path, out, true));
  ASSERT_EQ(out.getSize(), sizeof bytes);
  EXPECT_EQ(std::memcmp(out.getData(), bytes, sizeof bytes), 0);

  // The streamed calls keep an open file inside the coder between start and end. Two pieces of
  // three bytes must give one file of six, which the size returned by the reading start confirms.
  ASSERT_TRUE(coder()->startWriteDataToEncodeBinFile(path, true));
  coder()->continueWriteDataToEncodeBinFile(bytes, 3);
  coder()->continueWriteDataToEncodeBinFile(bytes + 3, 3);
  EXPECT_TRUE(coder()->endWriteDataToEncodeBinFile());
  ASSERT_EQ(coder()->startReadDataFromEncodeBinFile(path, true), sizeof bytes);
  DataIO part;
  // Reading may stop early: four of the six bytes are taken and the end still succeeds. A second
  // end finds nothing open and fails.
  EXPECT_EQ(coder()->continueReadDataFromEncodeBinFile(part, 4), 4u);
  EXPECT_EQ(std::memcmp(part.getData(), bytes, 4), 0);
  EXPECT_TRUE(coder()->endReadDataFromEncodeBinFile());
  EXPECT_FALSE(coder()->endReadDataFromEncodeBinFile());

  // An empty file counts as a failure for the whole read, which also empties the output still
  // holding the six bytes from before.
  kri_test::writeFile(path, "");
  EXPECT_FALSE(coder()->readDataFromEncodeBinFile(path, out, true));
  EXPECT_TRUE(out.isEmpty());
  EXPECT_EQ(coder()->startReadDataFromEncodeBinFile(path, true), 0u);
}

TEST_F(CodedFiles, IntegerListLayoutAndChecksum) {
  ASSERT_TRUE(coder()->writeIntVecWithChecksum("list", {1, 2, 3}));
  const std::string path = coder()->getUserDataPath() + "list";
  // Three integers of four bytes and a checksum of three: 3 * 4 + 3 = 15. An empty list therefore
  // leaves three bytes.
  EXPECT_EQ(kri_test::readFile(path).size(), 15u);
  std::vector<int> out;
  EXPECT_EQ(coder()->readIntVecWithChecksum("list", out), 3);
  EXPECT_EQ(out, (std::vector<int>{1, 2, 3}));

  // Only the low byte of each value is summed: changing a high byte goes unnoticed.
  ASSERT_TRUE(coder()->writeIntVecWithChecksum("list", {1 + (5 << 8), 2, 3}));
  coder()->startGenIntChecksum();
  for (int v : {1, 2, 3}) coder()->continueGenIntChecksum(v);
  EXPECT_EQ(coder()->endGenIntChecksum().getSize(), 3u);
  EXPECT_EQ(coder()->readIntVecWithChecksum("list", out), 3);

  std::string raw = kri_test::readFile(path);
  raw[0] = char(raw[0] ^ 0x01);
  kri_test::writeFile(path, raw);
  // A checksum mismatch gives -1 and an empty output, while a file of impossible length gives 0:
  // 14 bytes less the checksum leave 11, which is no multiple of four. An empty list and a missing
  // file return 0 too, so 0 does not tell these cases apart.
  EXPECT_EQ(coder()->readIntVecWithChecksum("list", out), -1);
  EXPECT_TRUE(out.empty());
  kri_test::writeFile(path, raw.substr(0, 14));
  EXPECT_EQ(coder()->readIntVecWithChecksum("list", out), 0);

  ASSERT_TRUE(coder()->writeIntVecWithChecksum("empty", {}));
  EXPECT_EQ(kri_test::readFile(coder()->getUserDataPath() + "empty").size(), 3u);
  EXPECT_EQ(coder()->readIntVecWithChecksum("empty", out), 0);
  EXPECT_EQ(coder()->readIntVecWithChecksum("missing", out), 0);

  std::vector<float> floats;
  // Both values are exact in binary, so comparing with == is sound.
  ASSERT_TRUE(coder()->writeFloatVecWithChecksum("f", {1.5f, -0.25f}));
  EXPECT_EQ(coder()->readFloatVecWithChecksum("f", floats), 2);
  EXPECT_EQ(floats, (std::vector<float>{1.5f, -0.25f}));
  std::set<int> set;
  ASSERT_TRUE(coder()->writeIntSetWithChecksum("s", {3, 1, 2}));
  EXPECT_EQ(coder()->readIntSetWithChecksum("s", set), 3);
  EXPECT_EQ(set, (std::set<int>{1, 2, 3}));
  EXPECT_TRUE(coder()->deleteIntVecWithChecksum("s"));

  // The streamed form writes the same bytes.
  ASSERT_TRUE(coder()->startWriteIntWithChecksum("streamed"));
  for (int v : {1, 2, 3}) coder()->continueWriteIntWithChecksum(v);
  ASSERT_TRUE(coder()->endWriteIntWithChecksum());
  // The file at this path is still the shortened one from above and has to be written anew before
  // the two forms are compared.
  ASSERT_TRUE(coder()->writeIntVecWithChecksum("list", {1, 2, 3}));
  EXPECT_EQ(kri_test::readFile(coder()->getUserDataPath() + "streamed"), kri_test::readFile(path));
}

TEST_F(CodedFiles, JsonDocumentsFromCodedAndPlainFiles) {
  const std::string coded = m_dir.file("t.json");
  // The text has no line feed, so its positions are the same under either way of counting and one
  // file serves both reads below.
  coder()->writeStringToEncodeFile(coded, "{\"1\":{\"id\":1}}");
  rapidjson::Document doc;
  EXPECT_TRUE(coder()->readJsonDocFromEncodeFile(coded, doc, true, true));
  EXPECT_EQ(doc["1"]["id"].GetInt(), 1);
  EXPECT_TRUE(coder()->readJsonDocFromEncodeFile(coded, doc, false, true, true));

  m_dir.write("plain.json", "{\"x\":2}");
  EXPECT_TRUE(coder()->readJsonDocFromEncodeFile(m_dir.file("plain.json"), doc, false, false));
  EXPECT_EQ(doc["x"].GetInt(), 2);

  m_dir.write("bad.json", "{\"x\":");
  EXPECT_FALSE(coder()->readJsonDocFromEncodeFile(m_dir.file("bad.json"), doc, false, false));
  // Broken JSON leaves its parse error in the document, whereas a missing file, checked next,
  // leaves the document as it was.
  EXPECT_TRUE(doc.HasParseError());

  rapidjson::Document kept;
  kept.SetObject();
  EXPECT_FALSE(coder()->readJsonDocFromEncodeFile(m_dir.file("none.json"), kept, true, true));
  EXPECT_TRUE(kept.IsObject());

  // Nesting is capped (the readers walk documents recursively); brackets inside strings do not count.
  const std::string deepest = std::string(JsonText::kMaxDepth, '[') + std::string(JsonText::kMaxDepth, ']');
  // Exactly the permitted depth passes; the wrapped form below is one level deeper and fails.
  EXPECT_TRUE(DataCoder::getJsonDocFromString(deepest, doc));
  // The escaped quote after the brackets must not end the string, or the scan would lose track of
  // what is inside it.
  EXPECT_TRUE(DataCoder::getJsonDocFromString("[\"" + std::string(100000, '[') + "\\\"\"]", doc));
  {
    const kri_test::LogCapture logged;
    EXPECT_FALSE(DataCoder::getJsonDocFromString("[" + deepest + "]", doc));
    EXPECT_TRUE(doc.HasParseError());
    EXPECT_FALSE(DataCoder::getJsonDocFromString(std::string(200000, '['), doc));
    EXPECT_EQ(logged.count({"nested deeper than 256 levels"}), 2);
  }

  // The result points into the document and owns nothing, so it is valid only as long as the
  // document stays unchanged.
  const rapidjson::Value* found = nullptr;
  EXPECT_TRUE(DataCoder::getJsonMapFromStringByKey("{\"a\":{\"b\":{\"c\":5}}}", doc, found, {"a", "b", "c"}));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetInt(), 5);
  // A key missing at any step resets the pointer to null, so no earlier result lingers. An empty
  // key path also fails.
  EXPECT_FALSE(DataCoder::getJsonMapFromJsonMapByKey(doc, found, {"a", "x"}));
  EXPECT_EQ(found, nullptr);
  EXPECT_FALSE(DataCoder::getJsonMapFromJsonMapByKey(doc, found, {}));
}

TEST_F(CodedFiles, ResourceToolEncodesAndDecodesTheFileList) {
  brio::FileUtils::getInstance().setSearchPaths({m_dir.folder()});
  m_dir.write("a.json", "{\n\"id\": \"1\"\n}\n");
  // The list holds pairs of lines, source then target. Blank lines and a carriage return are
  // tolerated, and a pair whose source is missing is skipped without failing the run, which is why
  // one file is written.
  m_dir.write("tables/inputFilesList.txt",
              "a.json\n" + m_dir.file("a.coded") + "\n\n" + "missing.json\r\n" + m_dir.file("b.coded") + "\n");
  int written = 0;
  EXPECT_TRUE(coder()->startEncode(&written));
  EXPECT_EQ(written, 1);
  // Written with writeStringToEncodeFile: every byte counted.
  std::string text;
  coder()->readStringFromEncodeFile(m_dir.file("a.coded"), text, false);
  EXPECT_EQ(text, "{\n\"id\": \"1\"\n}\n");

  // Decoding reads the sources as coded resources.
  kri_test::writeFile(m_dir.file("a.coded"), CodedText::resource("{\n\"id\": \"1\"\n}\n", true));
  m_dir.write("tables/inputFilesList.txt", "a.coded\n" + m_dir.file("a.plain") + "\n");
  EXPECT_TRUE(coder()->startDecode(&written));
  EXPECT_EQ(kri_test::readFile(m_dir.file("a.plain")), "{\n\"id\": \"1\"\n}\n");

  // A source without a target makes the list invalid, and the call fails.
  m_dir.write("tables/inputFilesList.txt", "odd.json\n");
  EXPECT_FALSE(coder()->startEncode(&written));
}

TEST_F(CodedFiles, CompressionRoundTripsAndRejectsCorruptBlocks) {
  const std::string text(5000, 'z');
  DataIO block, back;
  // The return value is the compressed size, and 0 stands for failure in both directions.
  const std::size_t size = coder()->compressData(text.data(), text.size(), block);
  ASSERT_GT(size, 0u);
  EXPECT_LT(size, text.size());
  EXPECT_EQ(coder()->decompressData(block.getData(), block.getSize(), back), text.size());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(back.getData()), back.getSize()), text);
  // A block short by one byte is rejected as a whole: the output is emptied and no partial text is
  // left.
  EXPECT_EQ(coder()->decompressData(block.getData(), block.getSize() - 1, back), 0u);
  EXPECT_TRUE(back.isEmpty());
  const unsigned char garbage[] = {0x4f, 0xff, 0xff, 0xff, 0x00, 0xff, 0xff, 0xff, 0x7f, 0, 0, 0};
  EXPECT_EQ(coder()->decompressData(garbage, sizeof garbage, back), 0u);
}

}  // namespace
