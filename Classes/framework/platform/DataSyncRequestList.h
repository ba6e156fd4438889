// The reader of the cloud save's answer to a request-list read: a text that holds kListMarker followed by the
// records, each a key that starts with '-', '=' and the record's JSON object, separated by ", " and closed by '}':
//   ... value = {-key1={"t":"1","i":"2","d":"x"}, -key2={...}}
// Each record's object is read by the JSON parser (iteratively, so no nesting depth reaches the stack). A record
// whose key or object does not read is skipped, and reading goes on at the next ", -"; the others stay. Stateless;
// any thread.
#pragma once

#include <string>
#include <unordered_map>

#include "framework/platform/DataSyncRequestUnit.h"

class DataSyncRequestList {
 public:
  // Record key (with its leading '-') to record.
  using Records = std::unordered_map<std::string, DataSyncRequestUnit>;

  static constexpr const char* kListMarker = "value = {-";

  // Empties records, then fills them from the text after the first kListMarker; a text without the marker leaves
  // them empty. Of two records with one key the later stays. The number of records read (repeats counted).
  static int parse(const std::string& text, Records& records);

  DataSyncRequestList() = delete;

 private:
  // Reads the record at pos (its '-'); on success stores it and moves pos past its object. False otherwise.
  static bool readRecord(const std::string& text, std::size_t& pos, Records& records);
  // The end of the key that starts at pos ('-'), i.e. the position of its '='; npos when none is there.
  static std::size_t keyEnd(const std::string& text, std::size_t pos);
  // Moves pos to the '-' of the next record: true after ", -" at pos, or, past a record that did not read, after
  // the next ", -" further on. False at the closing '}' or when no record follows.
  static bool nextRecord(const std::string& text, std::size_t& pos, bool afterBadRecord);
};
