// kri_rescoder: encodes plain resource files (JSON tables, layouts, texts) into the game's coded form and decodes
// them back, with the same code the game reads them with.
//
//   kri_rescoder encode <plain source> <coded target>
//   kri_rescoder decode <coded source> <plain target>
//   kri_rescoder encode-list <resource root>   every pair of lines of <root>/tables/inputFilesList.txt
//   kri_rescoder decode-list <resource root>   (a source path, then a target path; sources relative to the root)
//
// Exit status: 0 done, 1 a file could not be read or written, 2 bad usage.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/core/file_utils.h"
#include "framework/save/DataCoder.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: kri_rescoder encode|decode <source> <target>\n"
               "       kri_rescoder encode-list|decode-list <resource root>\n");
  return 2;
}

int convertOne(bool encode, const std::string& source, const std::string& target) {
  const DataCoder* coder = DataCoder::getInstance();
  const bool ok = encode ? coder->encodeOneFile(source, target) : coder->decodeOneFile(source, target);
  if (!ok)
    std::fprintf(stderr, "kri_rescoder: cannot %s %s -> %s\n", encode ? "encode" : "decode", source.c_str(),
                 target.c_str());
  return ok ? 0 : 1;
}

int convertList(bool encode, const std::string& root) {
  brio::FileUtils::getInstance().setSearchPaths({root});
  int written = 0;
  const DataCoder* coder = DataCoder::getInstance();
  const bool ok = encode ? coder->startEncode(&written) : coder->startDecode(&written);
  if (!ok) {
    std::fprintf(stderr, "kri_rescoder: no usable list at %s/tables/inputFilesList.txt\n", root.c_str());
    return 1;
  }
  std::printf("%d file(s) %s\n", written, encode ? "encoded" : "decoded");
  return 0;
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
