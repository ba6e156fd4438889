// The readers of the Graph API's replies to the friends and e-mail requests, and the rule for the users' ids. The
// replies are outside input: they are parsed iteratively (no nesting depth reaches the stack), and an id becomes
// a file name and a part of an address only when it passes isUsableID. Stateless; any thread.
#pragma once

#include <string>
#include <vector>

// One friend as the friends reply names it.
struct GraphFriend {
  std::string id;
  std::string name;
  std::string firstName;
};

class GraphReplies {
 public:
  // A user id of the social network: one or more ASCII digits, nothing else.
  static bool isUsableID(const std::string& id);
  // isUsableID, logging a refused id (its length only, never its bytes) under tag.
  static bool acceptID(const std::string& id, const char* tag);

  // The friends reply: an object whose member "data" is an array of objects with "id", "name" and "first_name".
  // False (friends empty) when the text is not JSON or has no such array. Elements without a non-empty "id" are
  // skipped, and so are ids that isUsableID refuses (logged); the others are appended in reply order.
  static bool readFriends(const std::string& text, std::vector<GraphFriend>& friends);
  // The e-mail reply: an object with a non-empty "email"; false (email empty) otherwise.
  static bool readEmail(const std::string& text, std::string& email);

  GraphReplies() = delete;
};
