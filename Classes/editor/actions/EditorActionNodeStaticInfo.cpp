/*
 * Holds the table of action kinds and turns it into the registry that both the editor data and the
 * action builder rely on. reloadAllStaticInfos walks kindTables, sets up an entry for each kind
 * with init, which derives the child rules from the class, and then adds its argument keys.
 * EditorActionSetting looks kinds up with find to reject unknown class and ID pairs, and
 * EditorActionKinds uses the entry to test a child's class. Lookups give null until the registry
 * has been filled.
 */
#include "editor/actions/EditorActionNodeStaticInfo.h"

#include <utility>

std::map<int, std::vector<EditorActionNodeStaticInfo>> EditorActionNodeStaticInfo::m_registry;

namespace {

// These numbers are the type values stored in EditorActionArgsKey, from which initWithStaticInfo
// picks the default text.
enum ArgType { kFlag = 0, kByte = 1, kInt = 2, kFloat = 3, kText = 4 };

struct Kind {
  const char* name;
  std::vector<EditorActionArgsKey> args;
};

EditorActionArgsKey req(int type, const char* key) { return EditorActionArgsKey{true, type, key}; }
EditorActionArgsKey opt(int type, const char* key) { return EditorActionArgsKey{false, type, key}; }

// The kinds of each class, in index order.
const std::vector<std::pair<EditorActionClass, std::vector<Kind>>>& kindTables() {
  // Argument lists shared by several kinds. An argument's position is the key it has in the
  // layout: "Height" is third in jump, so EditorActionKinds::interval reads it from "2".
  const std::vector<EditorActionArgsKey> xy{req(kFloat, "X"), req(kFloat, "Y")};
  const std::vector<EditorActionArgsKey> scale{req(kFloat, "X|XY"), opt(kFloat, "Y")};
  const std::vector<EditorActionArgsKey> rotate{req(kFloat, "X|ZX"), opt(kFloat, "Y"), opt(kFloat, "Z")};
  const std::vector<EditorActionArgsKey> jump{req(kFloat, "X"), req(kFloat, "Y"), req(kFloat, "Height"),
                                              req(kInt, "Jumps")};
  const std::vector<EditorActionArgsKey> tint{req(kByte, "R"), req(kByte, "G"), req(kByte, "B")};
  const std::vector<EditorActionArgsKey> skew{req(kFloat, "SX"), req(kFloat, "SY")};
  const std::vector<EditorActionArgsKey> circle{req(kFloat, "CX"), req(kFloat, "CY"), req(kFloat, "DEG"),
                                                opt(kText, "XR,YR")};
  const std::vector<EditorActionArgsKey> bezier{opt(kText, "1X,1Y"), opt(kText, "2X,2Y"), opt(kText, "EX,EY")};
  const std::vector<EditorActionArgsKey> period{opt(kFloat, "Period")};
  const std::vector<EditorActionArgsKey> rate{req(kFloat, "Rate")};
  // A kind's position in its list is its ID in layouts, and EditorActionKinds switches on the same
  // numbers. Add new kinds at the end of a list, since inserting one would shift the ID of each
  // kind after it.
  static const std::vector<std::pair<EditorActionClass, std::vector<Kind>>> kTables{
      {EditorActionClass_Interval,
       {{"MoveTo", xy},
        {"MoveBy", xy},
        {"ScaleTo", scale},
        {"ScaleBy", scale},
        {"FadeTo", {req(kByte, "Opcaity")}},
        {"RotateTo", rotate},
        {"RotateBy", rotate},
        {"DelayTime", {}},
        {"Animate", {req(kText, "Anim")}},
        {"JumpTo", jump},
        {"JumpBy", jump},
        {"TintTo", tint},
        {"TintBy", tint},
        {"Blink", {req(kInt, "Count")}},
        {"SkewTo", skew},
        {"SkewBy", skew},
        {"CircleTo", circle},
        {"CircleBy", circle},
        {"BezierTo", bezier},
        {"BezierBy", bezier}}},
      {EditorActionClass_Instant,
       {{"RemoveSelf", {opt(kFlag, "Clean")}},
        {"CallFunc", {req(kText, "Func")}},
        {"DispatchEvent", {req(kText, "Event")}},
        {"Place", xy},
        {"Show", {}},
        {"Hide", {}},
        {"ToggleVisibility", {}},
        {"FlipX", {req(kFlag, "Enable")}},
        {"FlipY", {req(kFlag, "Enable")}},
        {"CallTrigger", {req(kText, "Trigger")}},
        {"SpineAnim", {req(kText, "Name"), req(kFlag, "isAdd"), req(kInt, "Track"), req(kFlag, "Loop")}},
        {"StopSpine", {opt(kInt, "Track")}},
        {"StopAction", {opt(kInt, "Tag"), req(kFlag, "All")}},
        {"StopParticle", {}},
        {"DispatchGlobal", {req(kText, "Name"), req(kInt, "Tag")}}}},
      {EditorActionClass_Composite,
       {{"Sequence", {}}, {"Spawn", {}}, {"Trigger", {req(kText, "Trigger"), req(kFlag, "Repeat")}}}},
      {EditorActionClass_Repeat, {{"Repeat", {req(kInt, "Count")}}}},
      {EditorActionClass_RepeatForever, {{"RepeatForever", {}}}},
      {EditorActionClass_Ease,
       {{"EaseBackIn", {}},
        {"EaseBackOut", {}},
        {"EaseBackInOut", {}},
        {"EaseSineIn", {}},
        {"EaseSineOut", {}},
        {"EaseSineInOut", {}},
        {"EaseBounceIn", {}},
        {"EaseBounceOut", {}},
        {"EaseBounceInOut", {}},
        {"EaseQuadraticActionIn", {}},
        {"EaseQuadraticActionOut", {}},
        {"EaseQuadraticActionInOut", {}},
        {"EaseElasticIn", period},
        {"EaseElasticOut", period},
        {"EaseElasticInOut", period},
        {"EaseIn", rate},
        {"EaseOut", rate},
        {"EaseInOut", rate},
        {"EaseExponentialIn", {}},
        {"EaseExponentialOut", {}},
        {"EaseExponentialInOut", {}}}},
  };
  return kTables;
}

}  // namespace

void EditorActionNodeStaticInfo::init(EditorActionClass actionClass, const std::string& name, int index) {
  m_index = index;
  m_name = name;
  m_class = actionClass;
  // This empties the keys, so addArgsKey has to be called after init.
  m_argsKeys.clear();
  switch (actionClass) {
    case EditorActionClass_Ease:
    case EditorActionClass_RepeatForever:
      m_maxChildren = 1;
      // 45 is 1 + 4 + 8 + 32: interval, ease, repeat and composite. Instant (2) and repeat-forever
      // (16) children are refused.
      m_allowedChildClasses = 45;
      break;
    case EditorActionClass_Repeat:
      m_maxChildren = 1;
      // 47 is 45 + 2, so a repeat also takes an instant child.
      m_allowedChildClasses = 47;
      break;
    case EditorActionClass_Composite:
      m_maxChildren = 1000;
      // 63 is the sum of all six class bits.
      m_allowedChildClasses = 63;
      break;
    // Interval and instant kinds are leaves; with a mask of 0 they refuse every child.
    default: m_maxChildren = 0; m_allowedChildClasses = 0;
  }
}

void EditorActionNodeStaticInfo::reloadAllStaticInfos() {
  // Ends every pointer that find has given out, including the info of an
  // EditorActionNodeDynamicInfo.
  m_registry.clear();
  for (const auto& [actionClass, kinds] : kindTables()) {
    std::vector<EditorActionNodeStaticInfo>& queue = m_registry[actionClass];
    for (const Kind& kind : kinds) {
      EditorActionNodeStaticInfo info;
      // The size before the push is the new entry's position, so index and position agree:
      // Trigger, the third composite kind, gets 2.
      info.init(actionClass, kind.name, int(queue.size()));
      for (const EditorActionArgsKey& key : kind.args) info.addArgsKey(key);
      queue.push_back(std::move(info));
    }
  }
}

const EditorActionNodeStaticInfo* EditorActionNodeStaticInfo::find(int actionClass, int index) {
  // Uses find because operator[] would add an empty class, and a registry that is no longer empty
  // is not filled by EditorActionSetting.
  const auto found = m_registry.find(actionClass);
  if (found == m_registry.end() || index < 0 || index >= int(found->second.size())) return nullptr;
  return &found->second[std::size_t(index)];
}

void EditorActionNodeDynamicInfo::initWithStaticInfo(const EditorActionNodeStaticInfo* staticInfo) {
  info = staticInfo;
  values.clear();
  if (staticInfo == nullptr) return;
  for (const EditorActionArgsKey& key : staticInfo->getArgsKeys()) {
    // One value is added per key, so values[i] belongs to argument i. An optional argument stays
    // empty and not "0", because the builder tells the two apart: ScaleTo starts as "0.00" and "",
    // which means one factor for both axes.
    if (!key.required) {
      values.emplace_back();
    } else {
      values.emplace_back(key.type == kFloat ? "0.00" : key.type == kText ? "" : "0");
    }
  }
}
