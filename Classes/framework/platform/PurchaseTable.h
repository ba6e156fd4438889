// The reader of the purchase table "table/table_purchase.json": a coded JSON resource whose root object holds one
// member per good, the member name being the good's key and its value an object of cells. Stateless; engine thread.
#pragma once

#include <string>
#include <unordered_map>

#include "framework/platform/PurchaseInfo.h"

class VerinValueMap;

class PurchaseTable {
 public:
  static constexpr const char* kPath = "table/table_purchase.json";
  using Goods = std::unordered_map<std::string, PurchaseInfo>;

  // Empties goods, then reads the coded table into it; a missing or unparsable table leaves it empty.
  static void load(Goods& goods);
  // Adds the goods of a parsed root: every member whose value is an object and whose "status" cell is not exactly
  // "0"; of two members with one key the first stays. A root that is not an object adds nothing.
  static void read(const VerinValueMap& root, Goods& goods);
  // The good of one row's cells (its key and standing callback are left to the caller).
  static PurchaseInfo readGood(const VerinValueMap& row);
  // "" for exactly "-", else the text.
  static std::string _checkTableEmptyAsString(const std::string& text);

  PurchaseTable() = delete;
};
