#include "framework/platform/PurchaseTable.h"

#include <rapidjson/document.h>

#include "framework/save/DataCoder.h"
#include "framework/tables/VerinValueMap.h"

void PurchaseTable::load(Goods& goods) {
  goods.clear();
  rapidjson::Document doc;
  if (!DataCoder::getInstance()->readJsonDocFromEncodeFile(kPath, doc, true, true)) return;
  read(VerinValueMap(doc), goods);
}

void PurchaseTable::read(const VerinValueMap& root, Goods& goods) {
  root.forEach([&goods](const std::string& key, const VerinValueMap& row) {
    if (!row.isMap() || row["status"].asString() == "0" || goods.count(key) != 0) return;
    PurchaseInfo& good = goods[key];
    good = readGood(row);
    good.key = key;
  });
}

PurchaseInfo PurchaseTable::readGood(const VerinValueMap& row) {
  PurchaseInfo good;
  good.itemID = row["itemID"].asString();
  good.canConsume = row["canConsume"].asBool();
  good.feeForCount = row["feeForCount"].asInt();
  good.feeForSDK = _checkTableEmptyAsString(row["feeForSDK"].asString());
  good.feeForShow = _checkTableEmptyAsString(row["feeForShow"].asString());
  good.function = row["function"].asInt();
  good.number = row["number"].asInt();
  good.extraArgs = _checkTableEmptyAsString(row["extraArgs"].asString());
  good.discount = row["discount"].asInt();
  good.feeNameTextID = _checkTableEmptyAsString(row["feeNameTextID"].asString());
  good.desTextID = _checkTableEmptyAsString(row["desTextID"].asString());
  return good;
}

std::string PurchaseTable::_checkTableEmptyAsString(const std::string& text) { return text == "-" ? "" : text; }
