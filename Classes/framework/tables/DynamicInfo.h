// Run-time record bound to one table row of type T: the row id and the row (not owned; tables outlive records).
#pragma once

#include "engine/core/log.h"
#include "framework/tables/BaseDynamicInfo.h"

template <typename T>
class DynamicInfo : public BaseDynamicInfo {
 public:
  // Keeps the id and the row; a row that is not a T is refused (logged) and the record stays unbound.
  void initWithStaticInfo(StaticInfo* row) override {
    BaseDynamicInfo::initWithStaticInfo(row);
    m_staticInfo = dynamic_cast<T*>(row);
    BRIO_CHECK(row == nullptr || m_staticInfo != nullptr);
    m_staticId = m_staticInfo != nullptr ? m_staticInfo->id : 0;
  }

  int getStaticID() const { return m_staticId; }
  T* getStaticInfo() const { return m_staticInfo; }

 protected:
  int m_staticId = 0;
  T* m_staticInfo = nullptr;
};
