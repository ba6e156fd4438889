// The game service's two tables as the game reads them: the bytes of a coded resource, decoded, parsed as JSON and
// read as the leaderboards table and as the achievements table (GameService::reloadStaticInfos), then each row's
// comparison.
#include <cstddef>
#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "framework/platform/GameServiceTables.h"
#include "framework/save/CodedText.h"
#include "framework/save/DataCoder.h"
#include "framework/tables/VerinValueMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = CodedText::resource(std::string(reinterpret_cast<const char*>(data), size), false);
  rapidjson::Document doc;
  if (!DataCoder::getJsonDocFromString(text, doc)) return 0;
  GameServiceTables::Leaderboards boards;
  GameServiceTables::readLeaderboards(VerinValueMap(doc), boards);
  for (const auto& entry : boards) GameServiceTables::isBetter(entry.second, 1, 2);
  GameServiceTables::Achievements achievements;
  GameServiceTables::readAchievements(VerinValueMap(doc), achievements);
  for (const auto& entry : achievements) GameServiceTables::passes(entry.second, 10.f);
  return 0;
}
