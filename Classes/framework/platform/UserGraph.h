// One user of the social network as the sign-in knows them: id, name, first name and e-mail address, kept in a
// profile file of the graph folder, and the user's profile pictures, downloaded into that folder.
//
// Files of the graph folder (getGraphFolder()):
//   profile file   <id>                    name, a tab, first name, a tab, e-mail (plain text, replaced whole)
//   picture file   <id>_<height>_<width>   the downloaded image bytes, unchanged (replaced whole)
// The id is only ever one that GraphReplies::isUsableID accepts (digits), so these names stay inside the folder.
//
// Pictures: every download goes through one engine downloader shared by all users (made with the first download),
// as a data task named by the picture name. When it ends the name leaves the names being downloaded and the custom
// event kEventHeadDownloaded is dispatched with a pointer to the picture name (a std::string valid only during the
// dispatch); bytes that are not a picture the engine decodes count as a failed download and are not saved.
//
// Threads: engine thread only (the downloader reports on the engine thread).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

namespace brio {
class Downloader;
class Sprite;
}  // namespace brio

// The size of a profile picture, in pixels.
struct HeadSize {
  std::int32_t height = 0;
  std::int32_t width = 0;
};

class UserGraph {
 public:
  static constexpr const char* kEventHeadDownloaded = "_UGEDD";

  UserGraph() = default;
  virtual ~UserGraph() = default;
  UserGraph(const UserGraph&) = default;
  UserGraph& operator=(const UserGraph&) = default;

  // The folder of the profile and picture files: the save folder's "graph/".
  static std::string getGraphFolder();

  // Clears the user, then takes id and fills name, first name and e-mail from its profile file (left empty when
  // there is none). An id that GraphReplies::isUsableID refuses is logged and leaves the user cleared.
  virtual void reloadByID(const std::string& id);
  // Clears the user and takes these values, reading no file; false (logged, the user left cleared) for an id that
  // GraphReplies::isUsableID refuses.
  bool setUser(const std::string& id, const std::string& name, const std::string& firstName);
  // Writes the profile file; nothing without an id.
  void save() const;
  void clear();

  bool isAvailable() const { return !m_id.empty(); }
  bool isNameAvailable() const { return !m_name.empty(); }
  bool isEmailAvailable() const { return !m_email.empty(); }
  const std::string& getID() const { return m_id; }
  const std::string& getName() const { return m_name; }
  const std::string& getFirstName() const { return m_firstName; }
  const std::string& getEmail() const { return m_email; }
  // Set the values and save, unless there is no id or nothing changes.
  void setNameAndSave(const std::string& name, const std::string& firstName);
  void setEmailAndSave(const std::string& email);
  // Fills name, first name and e-mail from the text of a profile file: its tab-separated fields in that order,
  // missing ones empty, further ones ignored.
  void readProfileText(const std::string& text);

  // --- Pictures ----------------------------------------------------------------------------------------------
  // "<id>_<height>_<width>".
  static std::string getHeadFileName(const std::string& id, const HeadSize& size);
  // The reverse: the characters before the first '_' are the id; after it come the height and, after the second
  // '_', the width; without a second '_' the one number is the width. A third '_' ends the reading. Numbers are
  // decimal (no digits: 0). True when height or width is not 0.
  static bool parseHeadFileName(const std::string& name, std::string& id, HeadSize& size);
  // The picture file of this user (graph folder + picture name); "" without an id.
  std::string getHeadPath(const HeadSize& size) const;
  // The picture's address at the Graph API endpoint; "" without an id.
  std::string getHeadDownloadPath(const HeadSize& size) const;
  bool isHeadAvailable(const HeadSize& size) const;
  void deleteHead(const HeadSize& size) const;
  // Starts the download; false without an id, while that picture is being downloaded, or when its file exists.
  bool downloadHead(const HeadSize& size) const;
  // A new autoreleased sprite of the picture file, whose texture path is remembered for clearHeadsTextureCache;
  // null when the file is missing or does not load.
  brio::Sprite* createHeadSprite(const HeadSize& size) const;
  // Removes the texture of every remembered picture from the engine's texture cache.
  static void clearHeadsTextureCache();
  // Whether the picture of that name is being downloaded.
  static bool isHeadDownloading(const std::string& pictureName) {
    return m_inDownloadHeadNames.count(pictureName) != 0;
  }
  // Deletes the downloader (its running task is dropped, no report follows) and forgets the names being
  // downloaded and the remembered texture paths. For shutdown and tests.
  static void resetDownloads();

 private:
  static brio::Downloader& downloader();
  static void _onHeadDownloaded(const std::string& pictureName, const std::string& data);
  static void _onHeadDownloadFailed(const std::string& pictureName);
  static void _dispatchHeadDownloaded(const std::string& pictureName);

  std::string m_id;
  std::string m_name;
  std::string m_firstName;
  std::string m_email;

  // Class-wide, engine thread.
  static std::unordered_set<std::string> m_headsTextureCacheKeys;  // picture paths of createHeadSprite's textures
  static std::unordered_set<std::string> m_inDownloadHeadNames;    // picture names being downloaded
  static std::unique_ptr<brio::Downloader> m_downloader;           // made with the first download
};
