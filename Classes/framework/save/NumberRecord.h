// The 12-byte record frame both number holders (EncodeNum, LongEncodeNum) save under a key, and its trip through
// the save store. A record: a marker byte naming the holder, the kind (0 or 1), eight value bytes laid out by the
// holder, then two check bytes over the first ten.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class NumberRecord {
 public:
  static constexpr std::size_t kSize = 12;
  // Writes the holder's record into out (kSize bytes).
  using Writer = std::function<void(std::uint8_t* out)>;
  // Parses saved bytes into the holder; false (holder unchanged) when they are not an intact record of its own.
  using Reader = std::function<bool(const std::uint8_t* data, std::size_t size)>;

  // Writes the marker, the kind and the check bytes around the value bytes already in out[2..9].
  static void seal(std::uint8_t* out, std::uint8_t marker, std::uint8_t kind);
  // True when data is kSize bytes with this marker, a kind of 0 or 1 and matching check bytes.
  static bool isSealed(const std::uint8_t* data, std::size_t size, std::uint8_t marker);

  // Saves the record write makes under key, or under defaultKey when key is empty; nothing (false) when both are empty.
  // A failed write is retried once after 1 ms. Whether it was saved (DataCoder::setUserFileDefault). Engine thread.
  static bool save(const std::string& key, const std::string& defaultKey, const Writer& write);
  // Loads the bytes under key (or defaultKey) and hands them to read: the store's status (UserFileKeyStatus);
  // Saved when read, Missing when read refuses the bytes, NeverSaved when both keys are empty. Engine thread.
  static int load(const std::string& key, const std::string& defaultKey, const Reader& read);

 private:
  static std::uint16_t check(const std::uint8_t* data);
};
