/*
 * Keeps local copies of a server ads order in the user data folder: four table files and a small
 * version file, written and read through DataCoder. The version file acts as the completion mark,
 * since save() removes it first and writes it again only after the tables have been written.
 * Reading is split the same way, with readVersion() for the mark and readTables() for the
 * contents.
 */
#include "framework/ads/AdsServerCopies.h"

#include "engine/core/file_utils.h"
#include "framework/save/DataCoder.h"
#include "framework/save/DataIO.h"

namespace {

void putInt32(std::uint8_t* out, std::int32_t value) {
  // Shifting the unsigned form gives the same bytes for negative values: 258 is stored as 2, 1, 0,
  // 0 and -1 as four bytes of 255.
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// The little-endian int32 at offset, 0 when the bytes do not hold all four of it.
std::int32_t int32At(const DataIO& bytes, std::uint32_t offset) {
  // A shorter version file still reads: with 8 bytes, need and server are taken and control
  // becomes 0.
  if (bytes.getSize() < offset + 4) return 0;
  std::uint32_t bits = 0;
  // Goes from the highest byte down, undoing putInt32: 0, 0, 1, 2 builds up to 258.
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | bytes.getData()[offset + i];
  return static_cast<std::int32_t>(bits);
}

}  // namespace

std::string AdsServerCopies::pathOf(const char* file) { return DataCoder::getInstance()->getUserDataPath() + file; }

bool AdsServerCopies::save(const Order& order) {
  // Must come before the table writes. The chain below stops at the first failure, so a broken-off
  // save leaves no old version number beside partly new tables.
  brio::FileUtils::getInstance().removeFile(pathOf(kVersionFile));
  return _saveServerAdsGroup(order.queues) && _saveServerAdsUnits(order.units) && _saveServerAdsScene(order.scenes) &&
         _saveServerAdsArgs(order.args) &&
         _saveServerAdsVersion(order.version.need, order.version.server, order.version.control);
}

void AdsServerCopies::_deleteServerAdsInfos() {
  const brio::FileUtils& files = brio::FileUtils::getInstance();
  for (const char* file : {kVersionFile, kGroupFile, kUnitsFile, kSceneFile, kArgsFile}) files.removeFile(pathOf(file));
}

bool AdsServerCopies::saveRows(const char* file, const brio::ValueMap& rows) {
  return DataCoder::getInstance()->writeValueMapToEncodeFile(pathOf(file), rows, false);
}

bool AdsServerCopies::_saveServerAdsArgs(const std::string& text) {
  return DataCoder::getInstance()->writeStringToEncodeFile(pathOf(kArgsFile), text);
}

bool AdsServerCopies::_saveServerAdsVersion(std::int32_t need, std::int32_t version, std::int32_t control) {
  // The layout is need at 0, server at 4 and control at 8; readVersion() uses the same offsets, so
  // both change together.
  std::uint8_t bytes[12];
  putInt32(bytes, need);
  putInt32(bytes + 4, version);
  putInt32(bytes + 8, control);
  return DataCoder::getInstance()->writeDataToEncodeBinFile(pathOf(kVersionFile), bytes, sizeof(bytes), true);
}

std::optional<AdsServerOrder::Version> AdsServerCopies::readVersion() {
  DataIO bytes;
  if (!DataCoder::getInstance()->readDataFromEncodeBinFile(pathOf(kVersionFile), bytes, true)) return std::nullopt;
  return AdsServerOrder::Version{int32At(bytes, 0), int32At(bytes, 4), int32At(bytes, 8)};
}

bool AdsServerCopies::readRows(const char* file, rapidjson::Document& doc) {
  return DataCoder::getInstance()->readJsonDocFromEncodeFile(pathOf(file), doc, true, false, false);
}

// All four files are needed. On false, some documents in out may already be filled, so use out
// only after true.
bool AdsServerCopies::readTables(Tables& out) {
  const std::string args = pathOf(kArgsFile);
  if (!readRows(kGroupFile, out.queues) || !readRows(kUnitsFile, out.units) || !readRows(kSceneFile, out.scenes) ||
      !brio::FileUtils::getInstance().isFileExist(args)) {
    return false;
  }
  // A coded text file (writeStringToEncodeFile): read through the plain path.
  return DataCoder::getInstance()->readStringFromEncodeFile(args, out.args, false);
}
