// One request record that one player leaves for another in the cloud save: a type, a number and a text. Its text
// form is an object with the members "t", "i" and "d", every value a JSON text (the two numbers in decimal).
// A plain value; any thread.
#pragma once

#include <cstdint>
#include <string>

class VerinValueMap;

struct DataSyncRequestUnit {
  std::int32_t t = 0;  // the record's type
  std::int32_t i = 0;  // a number carried with it
  std::string d;       // its text

  // The record as the value-map JSON of the save coder: texts escaped, so any d reads back unchanged.
  std::string exportToJsonString() const;
  // Reads "t" and "i" as integers and "d" as a text; a missing member reads as 0 or "".
  void importFromVerinValueMap(const VerinValueMap& map);
};
