// Effect rows ("table/table_kri_effect.json"): named frame animations and the effect templates the skills build.
// Engine thread.
#pragma once

#include <string>

#include "main/data/GameStaticInfo.h"

namespace brio {
class Action;
class Animate;
class Animation;
}  // namespace brio

class EffectStaticInfo : public GameStaticInfo<EffectStaticInfo> {
 public:
  static constexpr const char* m_infoFilePath = "table/table_kri_effect.json";

  // The public frame animation named by the row's res (owned by the animation cache); null when the id is absent
  // or no animation table names it.
  static brio::Animation* getFrameAnim(int id);
  // A new auto-released one-shot action of that animation, or null.
  static brio::Animate* getFrameAction(int id);
  // The same action repeated for ever, or null.
  static brio::Action* getFrameLoopAction(int id);

  void _setByItemDataWithoutSetID(const VerinValueMap& row) override;

  int effectType = 0;  // the effect's kind, read by the skill effects
  std::string res;     // a public frame animation, or a layout template of the layout layer group
};
