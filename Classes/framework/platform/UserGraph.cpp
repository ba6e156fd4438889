#include "framework/platform/UserGraph.h"

#include <algorithm>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/net/downloader.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "framework/platform/GraphReplies.h"
#include "framework/platform/LoginManager.h"
#include "framework/save/DataCoder.h"

namespace {

constexpr const char* kTag = "UserGraph";
constexpr const char* kGraphFolderName = "graph/";
constexpr char kFieldSeparator = '\t';

brio::FileUtils& files() { return brio::FileUtils::getInstance(); }

// The first count pieces of text between separators, empty pieces kept; missing pieces are empty and the rest of
// the text after the count-th separator is dropped.
std::vector<std::string> splitAt(const std::string& text, char separator, std::size_t count) {
  std::vector<std::string> pieces(count);
  std::size_t start = 0;
  for (std::size_t index = 0; index < count && start <= text.size(); ++index) {
    const std::size_t end = std::min(text.find(separator, start), text.size());
    pieces[index] = text.substr(start, end - start);
    start = end + 1;
  }
  return pieces;
}

// Whether the bytes decode as a picture the engine can show.
bool isPicture(const std::string& data) {
  brio::Image image;
  return image.initWithImageData(reinterpret_cast<const unsigned char*>(data.data()), data.size());
}

}  // namespace

std::unordered_set<std::string> UserGraph::m_headsTextureCacheKeys;
std::unordered_set<std::string> UserGraph::m_inDownloadHeadNames;
std::unique_ptr<brio::Downloader> UserGraph::m_downloader;

std::string UserGraph::getGraphFolder() { return DataCoder::getInstance()->getUserDataPath() + kGraphFolderName; }

// ==== Profile ====================================================================================================

void UserGraph::clear() {
  m_id.clear();
  m_name.clear();
  m_firstName.clear();
  m_email.clear();
}

void UserGraph::reloadByID(const std::string& id) {
  clear();
  if (!GraphReplies::acceptID(id, kTag)) return;
  m_id = id;
  readProfileText(DataCoder::getInstance()->readStringFromNonGameResPackFile(getGraphFolder() + m_id));
}

bool UserGraph::setUser(const std::string& id, const std::string& name, const std::string& firstName) {
  clear();
  if (!GraphReplies::acceptID(id, kTag)) return false;
  m_id = id;
  m_name = name;
  m_firstName = firstName;
  return true;
}

void UserGraph::readProfileText(const std::string& text) {
  const std::vector<std::string> fields = splitAt(text, kFieldSeparator, 3);
  m_name = fields[0];
  m_firstName = fields[1];
  m_email = fields[2];
}

void UserGraph::save() const {
  if (m_id.empty()) return;
  const std::string folder = getGraphFolder();
  files().createDirectory(folder);
  const std::string text = m_name + kFieldSeparator + m_firstName + kFieldSeparator + m_email;
  if (!DataCoder::getInstance()->writeStringToFile(text, folder + m_id)) {
    brio::log(brio::LogLevel::Warn, kTag, "cannot write the profile of %s", m_id.c_str());
  }
}

void UserGraph::setNameAndSave(const std::string& name, const std::string& firstName) {
  if (m_id.empty() || (name == m_name && firstName == m_firstName)) return;
  m_name = name;
  m_firstName = firstName;
  save();
}

void UserGraph::setEmailAndSave(const std::string& email) {
  if (m_id.empty() || email == m_email) return;
  m_email = email;
  save();
}

// ==== Picture names ==============================================================================================

std::string UserGraph::getHeadFileName(const std::string& id, const HeadSize& size) {
  return DataCoder::formatString("%s_%d_%d", id, size.height, size.width);
}

bool UserGraph::parseHeadFileName(const std::string& name, std::string& id, HeadSize& size) {
  const std::size_t first = name.find('_');
  id = name.substr(0, first);
  const std::vector<std::string> numbers = splitAt(first == std::string::npos ? std::string() : name.substr(first + 1),
                                                   '_', 2);
  const bool hasHeight = first != std::string::npos && name.find('_', first + 1) != std::string::npos;
  size.height = hasHeight ? DataCoder::fastConvertStringToInt(numbers[0].c_str()) : 0;
  size.width = DataCoder::fastConvertStringToInt(numbers[hasHeight ? 1 : 0].c_str());
  return size.height != 0 || size.width != 0;
}

std::string UserGraph::getHeadPath(const HeadSize& size) const {
  return m_id.empty() ? std::string() : getGraphFolder() + getHeadFileName(m_id, size);
}

std::string UserGraph::getHeadDownloadPath(const HeadSize& size) const {
  if (m_id.empty()) return std::string();
  return LoginManager::getGraphEndpoint() +
         DataCoder::formatString("/v3.0/%s/picture?height=%d&width=%d&migration_overrides={october_2012:true}", m_id,
                                 size.height, size.width);
}

bool UserGraph::isHeadAvailable(const HeadSize& size) const {
  return !m_id.empty() && files().isFileExist(getHeadPath(size));
}

void UserGraph::deleteHead(const HeadSize& size) const {
  if (!m_id.empty()) files().removeFile(getHeadPath(size));
}

// ==== Downloads ==================================================================================================

brio::Downloader& UserGraph::downloader() {
  if (m_downloader == nullptr) {
    m_downloader = std::make_unique<brio::Downloader>();
    m_downloader->onDataTaskSuccess = &UserGraph::_onHeadDownloaded;
    m_downloader->onTaskError = [](const std::string& pictureName, int, const std::string&) {
      _onHeadDownloadFailed(pictureName);
    };
  }
  return *m_downloader;
}

bool UserGraph::downloadHead(const HeadSize& size) const {
  if (m_id.empty()) return false;
  const std::string pictureName = getHeadFileName(m_id, size);
  if (m_inDownloadHeadNames.count(pictureName) != 0 || isHeadAvailable(size)) return false;
  m_inDownloadHeadNames.insert(pictureName);
  downloader().createDownloadDataTask(getHeadDownloadPath(size), pictureName);
  return true;
}

void UserGraph::_onHeadDownloaded(const std::string& pictureName, const std::string& data) {
  if (!isPicture(data)) {
    brio::log(brio::LogLevel::Warn, kTag, "%s is not a picture (%zu bytes)", pictureName.c_str(), data.size());
    _onHeadDownloadFailed(pictureName);
    return;
  }
  brio::logInfo(kTag, "%s download succeed!", pictureName.c_str());
  m_inDownloadHeadNames.erase(pictureName);
  const std::string folder = getGraphFolder();
  files().createDirectory(folder);
  if (!DataCoder::getInstance()->writeDataToEncodeBinFile(folder + pictureName, data.data(), data.size(), false)) {
    brio::log(brio::LogLevel::Warn, kTag, "cannot write the picture %s", pictureName.c_str());
  }
  _dispatchHeadDownloaded(pictureName);
}

void UserGraph::_onHeadDownloadFailed(const std::string& pictureName) {
  brio::log(brio::LogLevel::Warn, kTag, "%s download failed!", pictureName.c_str());
  m_inDownloadHeadNames.erase(pictureName);
  _dispatchHeadDownloaded(pictureName);
}

void UserGraph::_dispatchHeadDownloaded(const std::string& pictureName) {
  std::string name = pictureName;
  brio::Director::getInstance().getEventDispatcher()->dispatchCustomEvent(kEventHeadDownloaded, &name);
}

void UserGraph::resetDownloads() {
  m_downloader.reset();
  m_inDownloadHeadNames.clear();
  m_headsTextureCacheKeys.clear();
}

// ==== Sprites ====================================================================================================

brio::Sprite* UserGraph::createHeadSprite(const HeadSize& size) const {
  const std::string path = getHeadPath(size);
  if (path.empty() || !files().isFileExist(path)) return nullptr;
  brio::Sprite* sprite = brio::Sprite::create(path);
  if (sprite != nullptr) m_headsTextureCacheKeys.insert(path);
  return sprite;
}

void UserGraph::clearHeadsTextureCache() {
  for (const std::string& path : m_headsTextureCacheKeys) brio::TextureCache::getInstance().removeTextureForKey(path);
  m_headsTextureCacheKeys.clear();
}
