// kri_rescoder: encodes plain resource files (JSON tables, layouts, texts) into the game's coded resource form and
// decodes them back with the game's own resource reader; multi-line files come back exactly.
//
//   kri_rescoder encode <plain source> <coded target>
//   kri_rescoder decode <coded source> <plain target>
//   kri_rescoder encode-list <resource root>   every pair of lines of <root>/tables/inputFilesList.txt
//   kri_rescoder decode-list <resource root>   (a source path, then a target path; sources relative to the root)
//
// Exit status: 0 done, 1 a file could not be read or written (a list goes on with its other pairs), 2 bad usage.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/file_utils.h"
#include "framework/save/CodedText.h"
#include "framework/save/DataCoder.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: kri_rescoder encode|decode <source> <target>\n"
               "       kri_rescoder encode-list|decode-list <resource root>\n");
  return 2;
}

// The resource form the game's resource reader decodes: every byte but a line feed is deep-coded by its position,
// a line feed stays and takes no position. Its exact inverse is DataCoder's resource reader.
bool encodeResource(const std::string& source, const std::string& target) {
  const brio::FileUtils& files = brio::FileUtils::getInstance();
  const std::string full = files.fullPathForFilename(source);
  if (full.empty() || !files.isFileExist(full)) return false;
  return DataCoder::getInstance()->writeStringToFile(CodedText::resource(files.getStringFromFile(full), true), target);
}

bool decodeResource(const std::string& source, const std::string& target) {
  const brio::FileUtils& files = brio::FileUtils::getInstance();
  const std::string full = files.fullPathForFilename(source);
  if (full.empty() || !files.isFileExist(full)) return false;
  std::string text;
  DataCoder::getInstance()->readStringFromEncodeFile(full, text, true);
  return DataCoder::getInstance()->writeStringToFile(text, target);
}

bool convert(bool encode, const std::string& source, const std::string& target) {
  const bool ok = encode ? encodeResource(source, target) : decodeResource(source, target);
  if (!ok)
    std::fprintf(stderr, "kri_rescoder: cannot %s %s -> %s\n", encode ? "encode" : "decode", source.c_str(),
                 target.c_str());
  return ok;
}

int convertOne(bool encode, const std::string& source, const std::string& target) {
  return convert(encode, source, target) ? 0 : 1;
}

// Every pair of lines of <root>/tables/inputFilesList.txt, sources found under root.
int convertList(bool encode, const std::string& root) {
  brio::FileUtils::getInstance().setSearchPaths({root});
  const std::string list = brio::FileUtils::getInstance().getSearchPaths().front() + "tables/inputFilesList.txt";
  std::vector<std::string> lines;
  DataCoder::getInstance()->readStringLinesFromDecodeFile(list, lines);
  if (lines.empty() || lines.size() % 2 != 0) {
    std::fprintf(stderr, "kri_rescoder: no usable list at %s\n", list.c_str());
    return 1;
  }
  int written = 0;
  for (std::size_t i = 0; i < lines.size(); i += 2) written += convert(encode, lines[i], lines[i + 1]) ? 1 : 0;
  std::printf("%d file(s) %s\n", written, encode ? "encoded" : "decoded");
  return written == int(lines.size() / 2) ? 0 : 1;
}

int run(const std::string& command, int argc, char** argv) {
  if ((command == "encode" || command == "decode") && argc == 4)
    return convertOne(command == "encode", argv[2], argv[3]);
  if ((command == "encode-list" || command == "decode-list") && argc == 3) {
    return convertList(command == "encode-list", argv[2]);
  }
  return usage();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  // The coder keeps a save folder under the writable path: give it a scratch one, removed afterwards.
  const std::string scratch = "/tmp/kri_rescoder-" + std::to_string(::getpid()) + "/";
  brio::FileUtils::getInstance().setWritablePath(scratch);
  const int status = run(argv[1], argc, argv);
  brio::FileUtils::getInstance().removeDirectory(scratch);
  return status;
}
