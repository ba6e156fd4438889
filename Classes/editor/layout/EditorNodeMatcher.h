// The index from node name to node over a built node tree, through which windows find their controls. It neither
// retains nor releases the nodes: its entries must not be used after the nodes are gone. Engine thread only.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/node.h"

class EditorNodeMatcher {
 public:
  EditorNodeMatcher() = default;

  // Enters node and all its descendants by their non-empty names, in pre-order; the first node of a name wins.
  void addNameMatchNode(brio::Node* node);
  // True with the node in out when name is present. Otherwise false, out unchanged, and with logMiss the name and
  // a failed check in the log. A node that is not a T (a layout that gave the name to another kind) is a miss.
  template <class T>
  bool match(const std::string& name, T** out, bool logMiss) const {
    T* found = dynamic_cast<T*>(find(name));
    if (found == nullptr) {
      if (logMiss) _logMiss(name);
      return false;
    }
    *out = found;
    return true;
  }
  // The node of name, or null.
  brio::Node* find(const std::string& name) const;
  void clear() { m_nodes.clear(); }

 private:
  static void _logMiss(const std::string& name);

  std::unordered_map<std::string, brio::Node*> m_nodes;
};
