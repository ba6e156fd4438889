// Puts the file utilities back as a test found them.
#pragma once

#include <string>
#include <vector>

namespace kri_test {

// Notes the resource root and the search paths (as given) of brio::FileUtils when made; when it goes, puts them
// back, the writable folder to its default and the lookup cache emptied. For fixtures that point FileUtils at a
// temporary folder: declare it before the TempDir, so that the folder goes first. Test thread only.
class FileUtilsScope {
 public:
  FileUtilsScope();
  ~FileUtilsScope();
  FileUtilsScope(const FileUtilsScope&) = delete;
  FileUtilsScope& operator=(const FileUtilsScope&) = delete;

 private:
  std::string m_resourceRoot;
  std::vector<std::string> m_searchPaths;
};

}  // namespace kri_test
