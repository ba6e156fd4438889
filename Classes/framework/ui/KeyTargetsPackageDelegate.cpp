/*
 * Delivers a focus change in a fixed order: flag, callback, then virtual hook.
 */
#include "framework/ui/KeyTargetsPackageDelegate.h"

#include "framework/ui/KeyTargetsPackage.h"

KeyTargetsPackageDelegate::~KeyTargetsPackageDelegate() { KeyTargetsPackage::_forgetDelegate(this); }

void KeyTargetsPackageDelegate::setSelectedStatus(bool selected, KeyTargetsPackage* package) {
  m_selected = selected;
  // A copy, so a callback may replace or clear itself while it runs.
  const PackageCallback callback = selected ? m_onSelectedCallback : m_onUnselectedCallback;
  if (callback) callback(package);
  if (selected) {
    onSelected(package);
  } else {
    onUnselected(package);
  }
}
