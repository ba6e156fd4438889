/*
 * Copies two settings of the brio::FileUtils singleton on construction and writes them back on
 * destruction, so a test may change them freely in between.
 */
#include "support/file_utils_scope.h"

#include "engine/core/file_utils.h"

namespace kri_test {

FileUtilsScope::FileUtilsScope()
    : m_resourceRoot(brio::FileUtils::getInstance().getDefaultResourceRootPath()),
      m_searchPaths(brio::FileUtils::getInstance().getOriginalSearchPaths()) {}

FileUtilsScope::~FileUtilsScope() {
  brio::FileUtils& files = brio::FileUtils::getInstance();
  files.setDefaultResourceRootPath(m_resourceRoot);
  files.setSearchPaths(m_searchPaths);  // also empties the cache
  files.setWritablePath("");
}

}  // namespace kri_test
