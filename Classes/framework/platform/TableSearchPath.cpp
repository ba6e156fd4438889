#include "framework/platform/TableSearchPath.h"

#include <utility>

std::function<void()> TableSearchPath::m_check;

void TableSearchPath::setCheck(std::function<void()> check) { m_check = std::move(check); }

void TableSearchPath::check() {
  if (m_check) m_check();
}
