// The interface of a button that key focus can reach: where it sits on the package's logical grid, whether it has
// the focus, and what activating and focusing it do.
#pragma once

#include <functional>

namespace brio {
class Node;
}  // namespace brio

class KeyTargetsPackage;

// Engine thread only. A delegate belongs to at most one package; destroying it takes it out of every package that
// still names it (own buttons, focus, back button), so no package keeps a pointer to a freed button.
class KeyTargetsPackageDelegate {
 public:
  // A place on the logical grid: x grows to the right, y upwards.
  struct LogicPosition {
    int x = 0;
    int y = 0;
    // Squared distance.
    float distancePow(const LogicPosition& other) const {
      const float dx = float(x - other.x);
      const float dy = float(y - other.y);
      return dx * dx + dy * dy;
    }
    bool operator==(const LogicPosition& o) const { return x == o.x && y == o.y; }
  };
  using PackageCallback = std::function<void(KeyTargetsPackage*)>;

  KeyTargetsPackageDelegate(const KeyTargetsPackageDelegate&) = delete;
  KeyTargetsPackageDelegate& operator=(const KeyTargetsPackageDelegate&) = delete;

  // Activates the button as a press of delay seconds (0: the click at once); false when it cannot be activated.
  virtual bool activeButton(float delay) = 0;
  // Switches the button's input on or off (a window switches its whole package).
  virtual void setActiveEnabled(bool enabled) = 0;
  virtual void onSelected(KeyTargetsPackage* package) = 0;
  virtual void onUnselected(KeyTargetsPackage* package) = 0;
  virtual ~KeyTargetsPackageDelegate();

  // Stores the flag, then the matching callback (when set) and onSelected / onUnselected.
  virtual void setSelectedStatus(bool selected, KeyTargetsPackage* package);
  virtual bool isSelected() const { return m_selected; }
  virtual const LogicPosition& getLogicPosition() const { return m_logicPosition; }
  virtual void setLogicPosition(int x, int y) { m_logicPosition = LogicPosition{x, y}; }
  // The package the button belongs to (set by the package), or null.
  virtual void setKeyTargetsPackage(KeyTargetsPackage* package) { m_keyTargetsPackage = package; }
  KeyTargetsPackage* getKeyTargetsPackage() const { return m_keyTargetsPackage; }
  // The button's node in its package (set by the package), or null.
  brio::Node* getKeyTargetNode() const { return m_node; }
  void _setKeyTargetNode(brio::Node* node) { m_node = node; }

  // Run before onSelected / onUnselected; empty by default.
  void setOnSelectedCallback(PackageCallback callback) { m_onSelectedCallback = std::move(callback); }
  void setOnUnselectedCallback(PackageCallback callback) { m_onUnselectedCallback = std::move(callback); }

 protected:
  KeyTargetsPackageDelegate() = default;

 private:
  PackageCallback m_onSelectedCallback;
  PackageCallback m_onUnselectedCallback;
  LogicPosition m_logicPosition;
  bool m_selected = false;
  KeyTargetsPackage* m_keyTargetsPackage = nullptr;
  brio::Node* m_node = nullptr;  // not retained
};
