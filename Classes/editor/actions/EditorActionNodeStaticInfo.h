// The registry of the action kinds the layout editor offers: by class, the kinds in index order ("ID"), each with
// its name, how many children it takes and of which classes, and its argument keys in position order. Filled once;
// engine thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "editor/actions/EditorActionClass.h"

// One argument of a kind: required, value type (0 flag, 1 byte, 2 int, 3 float, 4 text), the editor's label
// (alternatives joined by "|").
struct EditorActionArgsKey {
  bool required = false;
  int type = 0;
  std::string key;
};

class EditorActionNodeStaticInfo {
 public:
  // Sets index, name and class, the children allowed by the class, and no argument keys.
  void init(EditorActionClass actionClass, const std::string& name, int index);
  bool isNodeClassAllowToBeChild(int actionClass) const { return (m_allowedChildClasses & actionClass) != 0; }

  int getIndex() const { return m_index; }
  const std::string& getName() const { return m_name; }
  int getMaxChildren() const { return m_maxChildren; }
  EditorActionClass getClass() const { return m_class; }
  int getAllowedChildClasses() const { return m_allowedChildClasses; }
  const std::vector<EditorActionArgsKey>& getArgsKeys() const { return m_argsKeys; }
  void addArgsKey(const EditorActionArgsKey& key) { m_argsKeys.push_back(key); }

  // Empties and refills the registry, class by class in the order 1, 2, 32, 8, 16, 4.
  static void reloadAllStaticInfos();
  // The kind of a class and index, or null.
  static const EditorActionNodeStaticInfo* find(int actionClass, int index);
  static const std::map<int, std::vector<EditorActionNodeStaticInfo>>& getAllStaticInfos() { return m_registry; }

 private:
  int m_index = 0;
  std::string m_name;
  int m_maxChildren = 0;
  EditorActionClass m_class = EditorActionClass_Interval;
  int m_allowedChildClasses = 0;
  std::vector<EditorActionArgsKey> m_argsKeys;

  static std::map<int, std::vector<EditorActionNodeStaticInfo>> m_registry;
};

// The argument values of one action being edited: its kind and one text per argument key.
struct EditorActionNodeDynamicInfo {
  const EditorActionNodeStaticInfo* info = nullptr;
  std::vector<std::string> values;

  // A required float "0.00", a required text "", any other required "0"; optional ones "".
  void initWithStaticInfo(const EditorActionNodeStaticInfo* staticInfo);
};
