// Base of the game tables' row classes: each Row (deriving from GameStaticInfo<Row>) names its coded table in
// `static constexpr const char* m_infoFilePath` and reads one row in _setByItemDataWithoutSetID. The table is a
// static map from row id to row, ordered by id and owned here; readers keep plain pointers to rows, valid until
// the next reload. Engine thread: tables are loaded once at start-up and only read afterwards.
#pragma once

#include <map>

#include "framework/tables/SelfStaticInfo.h"
#include "main/data/GameTableReader.h"

template <typename Row>
class GameStaticInfo : public SelfStaticInfo {
 public:
  using InfoMap = std::map<int, Row>;

  // Empties the table, then reads every row of the file in document order: a row goes under its "id" (a new
  // default row, or the one already there, so a repeated id reads its later row into the same one). True when
  // the file parsed, also when it is missing or empty; false (the table empty) when it does not.
  static bool reloadStaticInfos() {
    m_infos.clear();
    return GameTableReader::forEachRow(Row::m_infoFilePath, [](int id, const VerinValueMap& cells) {
      Row& row = m_infos[id];
      row.id = id;
      row._setByItemDataWithoutSetID(cells);
    });
  }

  // The row, or null.
  static const Row* getStaticInfoByID(int id) {
    const auto found = m_infos.find(id);
    return found == m_infos.end() ? nullptr : &found->second;
  }

  static InfoMap m_infos;
};

template <typename Row>
typename GameStaticInfo<Row>::InfoMap GameStaticInfo<Row>::m_infos;
