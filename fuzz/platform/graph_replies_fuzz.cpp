// The Graph API's replies as the sign-in reads them: the bytes as a friends reply and as an e-mail reply
// (LoginManager::getFriendsList, getAndSaveEmail), and as the text of a profile file (UserGraph::reloadByID).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/platform/GraphReplies.h"
#include "framework/platform/UserGraph.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<GraphFriend> friends;
  GraphReplies::readFriends(text, friends);
  for (const GraphFriend& found : friends) {
    if (!GraphReplies::isUsableID(found.id)) __builtin_trap();  // only usable ids become file names
  }
  std::string email;
  GraphReplies::readEmail(text, email);
  UserGraph profile;
  profile.readProfileText(text);
  return 0;
}
