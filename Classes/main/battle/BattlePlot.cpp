/*
 * Chooses the guide plots that suit a battle start and gives the plots their shared tools: arrows,
 * speech bubbles, listener nodes and guide steps. onBattleStartPlots collects the tutorial step,
 * stage and phase, dispatchPlots turns them into a list without touching anything else, and
 * _runPlot starts each entry. Arrows and bubbles are nodes with their own scheduled callbacks,
 * which watch a button or the battle state and take the tip away when its condition ends. Outside
 * values come through plotHooks() and hooks(), which are tested before use.
 */
#include "main/battle/BattlePlot.h"

#include <algorithm>
#include <utility>

#include "editor/actions/EditorActionSetting.h"
#include "editor/layout/EditorJsonMapGroup.h"
#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "framework/lang/LanguageManager.h"
#include "framework/platform/EventTracker.h"
#include "framework/ui/NoviceGuide.h"
#include "framework/ui/SpriteButton.h"
#include "framework/util/GameUtils.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/BattleScene.h"
#include "main/battle/CollideObject.h"
#include "main/battle/PlotFusion.h"
#include "main/battle/PlotGrowth.h"
#include "main/battle/PlotMainMenu.h"
#include "main/battle/PlotSecondFairy.h"
#include "main/battle/PlotTreasure.h"
#include "main/data/UserInfo.h"
#include "main/data/UserValueChangeEvent.h"

namespace {

constexpr float kTextOffset = 80.f;
constexpr float kPointerOffset = 10.f;
constexpr float kPointerStep = 0.2f;
constexpr float kScreenMargin = 5.f;
constexpr float kSmallFont = 24.f;
constexpr int kStageNine = 9;
constexpr int kStepAfterNine = 12;
// kCutCheckStep is compared with the tutorial step and kCutFromStage with the stage, though both
// are 15. The stage tests use greater-than, so stage 15 itself does not qualify and 16 is the
// first that does.
constexpr int kCutCheckStep = 15;
constexpr int kCutFromStage = 15;
constexpr int kFreeBattleCdStage = 30;
constexpr float kMultiTouchDelay = 3.f;
constexpr float kMultiTouchFade = 0.3f;
constexpr std::size_t kCrowd = 5;
constexpr int kBubbleZ = 100;

void warnMissing(const std::string& layout) {
  brio::log(brio::LogLevel::Warn, "BattlePlot", "no layout \"%s\"; the guide goes on without it", layout.c_str());
}

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

// The plot of the step table for a defence-phase battle start, if any.
bool stepPlot(int step, int stage, int doubleGoldStage, PlotId& plot) {
  // The return value alone tells whether plot counts. Some cases write plot before the stage is
  // tested, and step 9 leaves it unwritten outside stages 5 and 6.
  switch (step) {
    case 3:
    case 4: plot = PlotId::AppleTalkRightUI; return true;
    case 5:
    case 6: plot = PlotId::AppleStronger; return true;
    case 7:
    case 8: plot = PlotId::CheckPearOccur; return true;
    case 9:
      if (stage == 6) plot = PlotId::BoxStart;
      if (stage == 5) plot = PlotId::CheckFiveItemUnlock;
      return stage == 5 || stage == 6;
    case 10:
    case 16: plot = PlotId::UnlockDoubleGold; return stage == doubleGoldStage;
    case 11:
    case 12:
      if (stage == 9) plot = PlotId::CheckNineItemUnlock;
      if (stage == 10) plot = PlotId::MultiTouch;
      if (stage == 11) plot = PlotId::MixStart;
      return inRange(stage, 9, 11);
    case 13:
    case 14: plot = PlotId::RateUs; return stage == 13;
    case 15: plot = PlotId::CheckBottomCD; return stage > kCutFromStage;
    default: return false;
  }
}

// A hook that is not set reads as 0. For a cool-down percentage that means none is running, and
// for a plot's stage number it matches no stage from 1 up.
float hookNumber(const std::function<float()>& hook) { return hook ? hook() : 0.f; }
int hookInt(const std::function<int()>& hook) { return hook ? hook() : 0; }

}  // namespace

// The battle that last ran guide steps or bound the arrow callback. When a newer battle has taken
// over the shared guide, the older one's destructor sees another pointer here and leaves the guide
// standing.
BattlePlot* BattlePlot::m_guideUser = nullptr;

BattlePlot::~BattlePlot() {
  if (m_guideUser != this) return;
  m_guideUser = nullptr;
  // The guide may still hold the arrow callback, which captures this battle, so it must not
  // outlive its last user.
  NoviceGuide::destroyInstance();
}

BattlePlotHooks& BattlePlot::plotHooks() {
  static BattlePlotHooks installed;
  return installed;
}

void BattlePlot::setPlotHooks(const BattlePlotHooks& hooks) { plotHooks() = hooks; }

// In the attack phase the only possible plot is CheckBottomCD, and the step passes through
// unchanged. In the defence phase the plots are listed in the order in which they will be started.
PlotDispatch BattlePlot::dispatchPlots(const PlotDispatchInput& input) {
  PlotDispatch out;
  out.step = input.step;
  if (input.attackPhase) {
    if (input.step == kCutCheckStep && input.stage > kCutFromStage) out.plots.push_back(PlotId::CheckBottomCD);
    return out;
  }
  // This leaves stages 8, 10 and 12 to 15.
  out.weakGuideToAttack = inRange(input.stage, 8, 15) && input.stage != 9 && input.stage != 11;
  // The step must be replaced before the table is read. At stage 9 with step 9, the step becomes
  // 12 and the table gives CheckNineItemUnlock; read with step 9, it would give nothing.
  if (input.stage == kStageNine) out.step = kStepAfterNine;
  PlotId plot{};
  if (stepPlot(out.step, input.stage, input.doubleGoldStage, plot)) out.plots.push_back(plot);
  // These two tests stand apart from the table, so one start can bring several plots. Step 15 at
  // stage 30, for example, gives both CheckBottomCD and WeakGuideFreeBattleCD.
  if (input.stage == input.secondFairyStage && input.ownedFairies < 2) out.plots.push_back(PlotId::SecondFairyOccur);
  if (input.stage >= kFreeBattleCdStage) out.plots.push_back(PlotId::WeakGuideFreeBattleCD);
  return out;
}

void BattlePlot::onBattleStartPlots() {
  const BattlePlotHooks& h = plotHooks();
  PlotDispatchInput input;
  // Without the hook the step is 0, which has no row in the table, so no step plot follows unless
  // stage 9 turns the step into 12.
  input.step = hooks().mainPlayStep ? hooks().mainPlayStep() : 0;
  input.stage = hooks().currentStage ? hooks().currentStage() : 1;
  input.attackPhase = environment != nullptr && environment->attackPhase;
  input.doubleGoldStage = hookInt(h.doubleGoldStage);
  input.secondFairyStage = hookInt(h.secondFairyStage);
  input.ownedFairies = hookInt(h.ownedFairies);
  _listenBottomCutSkill();
  if (!input.attackPhase && h.topBarCheckStage) h.topBarCheckStage();
  const PlotDispatch chosen = dispatchPlots(input);
  if (chosen.weakGuideToAttack) _weakGuideToAttack();
  // The new step is recorded before the plots start, so a step that a plot saves for itself comes
  // later and is not overwritten here.
  if (chosen.step != input.step && hooks().setMainPlayStep) hooks().setMainPlayStep(chosen.step);
  for (PlotId plot : chosen.plots) _runPlot(plot);
}

void BattlePlot::_runPlot(PlotId plot) {
  switch (plot) {
    case PlotId::AppleTalkRightUI: PlotMainMenu::startPlot_AppleTalkRightUI(*this); break;
    case PlotId::AppleStronger: PlotGrowth::startPlot_AppleStronger(*this); break;
    case PlotId::CheckPearOccur: PlotGrowth::startPlot_CheckPearOccur(*this); break;
    case PlotId::BoxStart: PlotTreasure::startPlot_BoxStart(*this); break;
    case PlotId::CheckFiveItemUnlock: PlotTreasure::startPlot_CheckFiveItemUnlock(*this); break;
    case PlotId::UnlockDoubleGold:
      PlotTreasure::startPlot_unlockDoubleGold(*this);
      UserInfo::getInstance()->getUserValues().resumePropsUnlockGuide();
      break;
    case PlotId::CheckNineItemUnlock: PlotTreasure::startPlot_CheckNineItemUnlock(*this); break;
    case PlotId::MultiTouch: startPlot_MultiTouch(); break;
    case PlotId::MixStart: PlotFusion::startPlot_MixStart(*this); break;
    case PlotId::RateUs: PlotFusion::startPlot_RateUs(*this); break;
    case PlotId::CheckBottomCD: startPlot_CheckBottomCD(0); break;
    case PlotId::SecondFairyOccur: PlotSecondFairy::startPlot_SecondFairyOccur(*this); break;
    case PlotId::WeakGuideFreeBattleCD: startPlot_WeakGuideFreeBattleCD(); break;
  }
}

// A track hook replaces the event tracker entirely instead of adding to it; _text treats its hook
// and the language manager in the same way.
void BattlePlot::_track(const std::string& name) const {
  if (plotHooks().track) {
    plotHooks().track(name);
    return;
  }
  EventTracker::getInstance()->trackPoint(name, true, true);
}

std::string BattlePlot::_text(const std::string& id) const {
  if (plotHooks().text) return plotHooks().text(id);
  return LanguageManager::getInstance()->getStringByTextID(id);
}

// A plain node only needs a parent. A CollideObject must also be alive, so one that has died but
// is still attached does not count.
bool BattlePlot::isOnField(const brio::Node* node) {
  if (node == nullptr || node->getParent() == nullptr) return false;
  const auto* object = dynamic_cast<const CollideObject*>(node);
  return object == nullptr || object->alive;
}

// A node that is not a SpriteButton counts as enabled while it has a parent. The cast may come
// before the null test because dynamic_cast turns a null pointer into null.
bool BattlePlot::isEnabledButton(const brio::Node* node) {
  const auto* button = dynamic_cast<const SpriteButton*>(node);
  return node != nullptr && node->getParent() != nullptr && (button == nullptr || button->isEnabled());
}

void BattlePlot::raiseOnField(brio::Node* node, float z) {
  if (isOnField(node)) GameUtils::setGlobalZOrderRecursivelyExclude(node, z, "SH");
}

void BattlePlot::saveMainPlayStep(int step) {
  if (hooks().setMainPlayStep) hooks().setMainPlayStep(step);
}

void BattlePlot::_followLevelUpButton(const std::string& buttonName, const std::string& text) {
  brio::Node* menu = GameUtils::findNodeByName("l_MainMenuBtn");
  brio::Node* levelUp = GameUtils::findNodeByName(buttonName);
  if (menu == nullptr || menu->getParent() == nullptr || !isEnabledButton(levelUp)) return;
  const NoviceGuideInfo info = buttonStep(0, 0, buttonName, 0, text);
  brio::RefPtr<brio::Node> held(levelUp);
  // The arrow becomes a sibling of the main menu button, one z-order above it, and goes once the
  // level-up button is disabled or detached. Its tag makes a repeated call add nothing while an
  // arrow is still there.
  _addFollowArrow(info, levelUp, menu->getParent(), menu->getLocalZOrder() + 1, kTagFollowArrow, "FollowLvUp",
                  [held] { return !isEnabledButton(held.get()); });
}

brio::Node* BattlePlot::_heroBySlot(int slot) const {
  if (plotHooks().heroBySlot) return plotHooks().heroBySlot(slot);
  return environment != nullptr ? environment->getHeroByPos(slot) : nullptr;
}

// Puts back whatever a plot may be holding: spawning, battle input, capture, an open guide, and
// global touch and keys. Each is switched on without asking whether the plot had switched it off,
// so a plot can give up at any point of its chain.
void BattlePlot::_abandonPlot(const char* why) {
  brio::log(brio::LogLevel::Warn, "BattlePlot", "the plot stops: %s", why);
  const BattlePlotHooks& h = plotHooks();
  if (h.setEnemySpawning) h.setEnemySpawning(true, 0.f);
  battleInputEnabled = true;
  if (h.setCaptureInGuide) h.setCaptureInGuide(true);
  if (h.refreshBattleButton) h.refreshBattleButton();
  if (NoviceGuide* guide = NoviceGuide::peekInstance()) {
    if (guide->isOpen()) guide->closeGuide();
  }
  GameUtils::getInstance()->setGlobalTouchAndKeyEnabled(true);
}

bool BattlePlot::_runGuideSteps(const std::vector<NoviceGuideInfo>& steps) {
  if (steps.empty()) return false;
  NoviceGuide* guide = NoviceGuide::getInstance();
  m_guideUser = this;
  // All steps go in before the first one runs, because a step's nextID may name one further down
  // the list. If the first step does not run, the plot is abandoned here, so a caller that gets
  // false has no holds to release; an empty list returns false without that clean-up.
  for (const NoviceGuideInfo& info : steps) guide->insertStep(info);
  if (guide->runStepByID(steps.front().id, false)) return true;
  _abandonPlot("its first guide step did not run");
  return false;
}

NoviceGuideInfo BattlePlot::highlightStep(int id, int next, const std::string& target) {
  NoviceGuideInfo info;
  info.id = id;
  info.nextID = next;
  info.targetName = target;
  info.excludeName = "SH";
  info.tipsStyle = 1;
  info.runWhenClosed = true;
  return info;
}

NoviceGuideInfo BattlePlot::buttonStep(int id, int next, const std::string& target, int direction,
                                       const std::string& text) {
  NoviceGuideInfo info;
  info.id = id;
  info.nextID = next;
  info.tipsType = NoviceGuideInfo::kTipsButton;
  // tipsX carries the side on which the tip stands, as _createButtonGuideArrow reads it: 0 below
  // the target, 1 above, 2 to its left, any other value to its right.
  info.tipsX = direction;
  info.tipsText = text;
  info.targetName = target;
  info.finishStepMode = 2;
  return info;
}

void BattlePlot::_bindButtonGuideArrow() {
  // The callback captures this battle, so the battle registers as the guide's user and its
  // destructor will drop the guide. The null target makes _createButtonGuideArrow ask the guide
  // for its last target.
  m_guideUser = this;
  NoviceGuide::getInstance()->setTipsForButtonCallback(
      [this](const NoviceGuideInfo& info) { return _createButtonGuideArrow(info, nullptr); });
}

void BattlePlot::_unbindButtonGuideArrow() { NoviceGuide::getInstance()->setTipsForButtonCallback(nullptr); }

namespace {

// offsets.x is the gap between the target's edge and the tip, and offsets.y a shift along that
// edge which only sides 0 and 1 use. Both are filled in even when no pointer can be made, so the
// text can still be placed.
brio::Node* makePointer(const NoviceGuideInfo& info, float targetWidth, brio::Vec2& offsets) {
  if (info.tipsY == 2) {
    brio::Node* hand = UserInfo::getInstance()->getEditorJsonMapGroup().createNode("w_aniHandGuide", true, true);
    // Half the width moves the hand from the target's middle to its right edge: a target from x
    // 200 to 300 has its middle at 250, and adding 50 gives 300.
    offsets = brio::Vec2(kPointerOffset, targetWidth / 2.f);
    if (hand == nullptr) warnMissing("w_aniHandGuide");
    return hand;
  }
  offsets = brio::Vec2(kPointerOffset, 0.f);
  brio::Sprite* arrow = brio::Sprite::createWithSpriteFrameName("guide_arrow.png");
  if (arrow == nullptr) return nullptr;
  arrow->setAnchorPoint(brio::Vec2(1.f, 0.5f));
  auto* swing = brio::Sequence::create(brio::MoveTo::create(kPointerStep, brio::Vec2(kPointerOffset, 0.f)),
                                       brio::MoveTo::create(kPointerStep, brio::Vec2(0.f, 0.f)));
  arrow->runAction(brio::RepeatForever::create(swing));
  return arrow;
}

// The result is never null: without the layout a plain node stands in, and callers place it
// unchecked. The label may be the layout's root or a descendant named "text"; a font size of 0
// keeps the layout's own.
brio::Node* makeTipText(const std::string& words, float fontSize) {
  brio::Node* text = UserInfo::getInstance()->getEditorJsonMapGroup().createNode("a_guide_text", true, true);
  if (text == nullptr) {
    warnMissing("a_guide_text");
    text = brio::Node::create();
  }
  auto* label = dynamic_cast<brio::Label*>(text);
  if (label == nullptr) label = dynamic_cast<brio::Label*>(text->findChildByNameRecursive("text"));
  if (label != nullptr) {
    if (fontSize > 0.f) {
      brio::TTFConfig config = label->getTTFConfig();
      config.fontSize = fontSize;
      label->setTTFConfig(config);
    }
    label->setString(words);
  }
  return text;
}

}  // namespace

brio::Node* BattlePlot::_createButtonGuideArrow(const NoviceGuideInfo& info, brio::Node* target) {
  if (target == nullptr && NoviceGuide::peekInstance() != nullptr)
    target = NoviceGuide::peekInstance()->getLastTarget();
  const bool small = info.tipsText == "new_fruit" || info.tipsText == "cut_cd_tap" || info.tipsText == "cut_battle_cd";
  brio::Node* tip = brio::Node::create();
  brio::Node* text = makeTipText(info.tipsText.empty() ? std::string() : _text(info.tipsText),
                                 small ? kSmallFont : 0.f);
  tip->addChild(text, 1);
  const brio::Rect box = target != nullptr ? brio::Rect(target->convertToWorldSpace(brio::Vec2(0.f, 0.f)),
                                                        target->getBoundingBox().size)
                                           : brio::Rect();
  brio::Vec2 offsets;
  brio::Node* pointer = makePointer(info, box.size.width, offsets);
  if (pointer != nullptr) tip->addChild(pointer, 0);
  if (info.tipsText == "rescue_light") GameUtils::setGlobalZOrderRecursively(tip, 1.1f);
  // With no target there is no box to stand beside, so the tip goes back unplaced but complete
  // with its text and any pointer.
  if (target == nullptr) return tip;
  float rotation = 0.f;
  switch (info.tipsX) {
    case 0:
      tip->setPosition(box.getMidX() + offsets.y, box.getMinY() - offsets.x);
      rotation = -90.f;
      text->setPosition(0.f, -kTextOffset);
      break;
    case 1:
      tip->setPosition(box.getMidX() + offsets.y, box.getMaxY() + offsets.x);
      rotation = 90.f;
      text->setPosition(0.f, kTextOffset);
      break;
    case 2:
      tip->setPosition(box.getMinX() - offsets.x, box.getMidY());
      text->setAnchorPoint(brio::Vec2(1.f, 0.5f));
      text->setPosition(-kTextOffset, 0.f);
      break;
    default:
      tip->setPosition(box.getMaxX() + offsets.x, box.getMidY());
      rotation = 180.f;
      text->setAnchorPoint(brio::Vec2(0.f, 0.5f));
      text->setPosition(kTextOffset, 0.f);
      break;
  }
  // The side's turn is added to the rotation the pointer already has, so one that a layout gave
  // the hand is kept.
  if (pointer != nullptr) pointer->setRotation(pointer->getRotation() + rotation);
  if (info.tipsText != "new_fruit") {
    // Only the text moves, so the pointer stays at its target. In a window 640 wide the limit is
    // 635; a tip at x 560 whose text reaches 100 further ends at 660, and the text shifts left by
    // 25. The left edge is not checked.
    const float right = tip->getPosition().x + text->getBoundingBox().getMaxX();
    const float limit = brio::Director::getInstance().getWinSize().width - kScreenMargin;
    if (right > limit) text->setPositionX(text->getPositionX() - (right - limit));
  }
  return tip;
}

brio::Node* BattlePlot::_addFollowArrow(const NoviceGuideInfo& info, brio::Node* button, brio::Node* layer, int z,
                                        int tag, const std::string& key, std::function<bool()> done,
                                        std::function<void()> gone) {
  if (button == nullptr || layer == nullptr) return nullptr;
  // Tag 0 means untagged and skips the duplicate test. With any other tag the layer holds one such
  // arrow at a time, and a null result tells the caller that nothing was added.
  if (tag != 0 && layer->getChildByTag(tag) != nullptr) return nullptr;
  brio::Node* tip = _createButtonGuideArrow(info, button);
  tip->setTag(tag);
  layer->addChild(tip, z);
  // The distance from the button's origin is taken once, after the tip was placed, and added to
  // the button's new origin on each tick, so the tip keeps its side while the button moves.
  const brio::Vec2 offset = tip->getPosition() - button->convertToWorldSpace(brio::Vec2(0.f, 0.f));
  // The reference keeps the button in memory after it leaves the tree; the parent test in the
  // callback depends on that.
  brio::RefPtr<brio::Node> held(button);
  tip->schedule(
      [tip, held, offset, done = std::move(done), gone = std::move(gone)](float) {
        if (held->getParent() == nullptr || (done && done())) {
          // Removing the tip can destroy this lambda and its captures, so gone is copied to the
          // stack first and called only once the tip is off its layer.
          const std::function<void()> after = gone;
          removeTip(tip);
          if (after) after();
          return;
        }
        tip->setPosition(held->convertToWorldSpace(brio::Vec2(0.f, 0.f)) + offset);
      },
      0.f, key);
  return tip;
}

brio::Node* BattlePlot::_showBubble(brio::Node* speaker, const std::string& layout, const std::string& textId,
                                    int fontSize, std::function<void()> done) {
  // Two paths can end a bubble, the layout's "done" call and the schedule further down, and both
  // share this slot. It is emptied before the call, so done runs at most once even when it leads
  // back into finish.
  auto once = std::make_shared<std::function<void()>>(std::move(done));
  auto finish = [once]() {
    if (!*once) return;
    auto call = std::move(*once);
    *once = nullptr;
    call();
  };
  // A speaker that left the field (captured, killed) says nothing; its bubble counts as done.
  const bool speaks = isOnField(speaker);
  brio::Node* bubble = speaks ? UserInfo::getInstance()->getEditorJsonMapGroup().createNode(layout, true, true)
                              : nullptr;
  // Here done runs before this method returns null. A caller must have its state ready before the
  // call and must not take null to mean that the chain has stopped.
  if (bubble == nullptr) {
    if (speaks) warnMissing(layout);
    finish();
    return nullptr;
  }
  auto* label = dynamic_cast<brio::Label*>(bubble->findChildByNameRecursive("text"));
  if (label != nullptr) {
    if (fontSize > 0) {
      brio::TTFConfig config = label->getTTFConfig();
      config.fontSize = static_cast<float>(fontSize);
      label->setTTFConfig(config);
    }
    label->setString(_text(textId));
  }
  // The bubble starts out invisible, and nothing in this method scales it up again; that is left
  // to the layout's actions.
  bubble->setScale(0.f);
  GameUtils::setGlobalZOrderRecursively(bubble, static_cast<float>(kBubbleZ));
  EditorActionSetting::setEditorCallFunc(bubble, "done", finish);
  speaker->addChild(bubble, kBubbleZ);
  // A layout whose action never calls "done" still lets the chain go on once its actions are over.
  bubble->schedule(
      [bubble, finish](float) {
        if (bubble->getNumberOfRunningActions() == 0) {
          bubble->unscheduleAllCallbacks();
          finish();
        }
      },
      0.f, "BubbleDone");
  return bubble;
}

// The tag allows one listener of each kind on the scene, and false means that none was added. The
// handler returns true when it has seen what it waited for, which removes the node; until then it
// is called for each change event.
bool BattlePlot::_addListenerNode(int tag, std::function<bool(const UserValueChangeEvent&)> handler) {
  if (scene == nullptr || scene->getChildByTag(tag) != nullptr) return false;
  brio::Node* node = brio::Node::create();
  node->setTag(tag);
  scene->addChild(node);
  UserInfo::getInstance()->getUserValues().bindUserValuesChangedEventListener(
      node, [node, handler = std::move(handler)](UserValueChangeEvent* event) {
        if (event != nullptr && handler(*event)) node->removeFromParent();
      });
  return true;
}

void BattlePlot::_weakGuideToAttack() {
  if (environment == nullptr || environment->attackPhase || scene == nullptr || objectUILayer == nullptr) return;
  if (objectUILayer->getChildByTag(kTagFollowArrow) != nullptr) return;
  brio::Node* button = scene->findChildByNameRecursive("l_OffenseBtn");
  if (button == nullptr) return;
  NoviceGuideInfo info;
  info.tipsType = NoviceGuideInfo::kTipsButton;
  info.tipsX = 1;
  info.tipsText = "fight_back";
  brio::Node* tip = _createButtonGuideArrow(info, button);
  tip->setTag(kTagFollowArrow);
  // The arrow starts hidden and its callback decides on each tick: hidden while the battle button
  // cools down, shown and moved to the button otherwise, and removed once the attack phase begins.
  tip->setVisible(false);
  objectUILayer->addChild(tip);
  const brio::Vec2 offset = tip->getPosition() - button->convertToWorldSpace(brio::Vec2(0.f, 0.f));
  brio::RefPtr<brio::Node> held(button);
  BattleEnvironment* env = environment;
  tip->schedule(
      [tip, held, offset, env](float) {
        if (env->attackPhase || held->getParent() == nullptr) {
          tip->unscheduleAllCallbacks();
          tip->removeFromParent();
          return;
        }
        const bool cooling = hookNumber(plotHooks().battleButtonCdPercent) > 0.f;
        tip->setVisible(!cooling);
        if (!cooling) tip->setPosition(held->convertToWorldSpace(brio::Vec2(0.f, 0.f)) + offset);
      },
      0.f, "FollowAttack");
}

void BattlePlot::_weakGuideMultiTouch(bool onlyCrowded) {
  if (objectUILayer == nullptr || objectUILayer->getChildByName(kMultiFingerName) != nullptr) return;
  brio::Node* hint = UserInfo::getInstance()->getEditorJsonMapGroup().createNode("a_guide_multi_touch", true, true);
  if (hint == nullptr) {
    warnMissing("a_guide_multi_touch");
    return;
  }
  hint->setName(kMultiFingerName);
  const brio::Size win = brio::Director::getInstance().getWinSize();
  hint->setPosition(win.width * 0.5f, win.height * 0.5f);
  hint->setVisible(false);
  // The tag serves as a counter of the ticks on which the hint was visible. Time spent hidden, for
  // want of a crowd, does not use up its showing time.
  hint->setTag(0);
  objectUILayer->addChild(hint, 10);
  BattleEnvironment* env = environment;
  auto ended = [this, hint, env, onlyCrowded](float) {
    if (!env->attackPhase || !env->battleRunning || hint->getTag() > static_cast<int>(kMultiTouchFrames)) {
      hint->unscheduleAllCallbacks();
      hint->runAction(brio::Sequence::create(brio::FadeOut::create(kMultiTouchFade), brio::RemoveSelf::create(true)));
      return;
    }
    // With onlyCrowded set, five enemies are not enough; the hint shows from the sixth on.
    hint->setVisible(!onlyCrowded || fightingEnemies.size() > kCrowd);
    if (hint->isVisible()) hint->setTag(hint->getTag() + 1);
  };
  // The hint passes through three schedules: wait for the attack phase, wait 3 seconds, then run
  // the visibility check. If the attack phase ends during those 3 seconds, the first check fades
  // the hint out without ever showing it.
  hint->schedule(
      [hint, env, ended](float) {
        if (!env->attackPhase) return;
        hint->unschedule("CheckBattleStart");
        hint->scheduleOnce([hint, ended](float) { hint->schedule(ended, 0.f, "CheckBattleEnded"); }, kMultiTouchDelay,
                           "MultiTouchDelay");
      },
      0.f, "CheckBattleStart");
}

void BattlePlot::startPlot_MultiTouch() {
  _track("Guide10-MultiTouch-Fin");
  _weakGuideMultiTouch(true);
}

void BattlePlot::startPlot_WeakGuideFreeBattleCD() {
  const BattlePlotHooks& h = plotHooks();
  if (environment == nullptr || environment->attackPhase || objectUILayer == nullptr || scene == nullptr) return;
  if (objectUILayer->getChildByTag(kTagBattleCdArrow) != nullptr) return;
  if (h.loadFlag && h.loadFlag(kKeyGuideCutB)) return;
  if (hookNumber(h.battleButtonCdPercent) <= 0.f) return;
  // The flag is saved only after the cool-down test, so a battle start with the button ready does
  // not use up this one-time guide.
  if (h.saveFlag) h.saveFlag(kKeyGuideCutB);
  NoviceGuideInfo info;
  info.tipsType = NoviceGuideInfo::kTipsButton;
  info.tipsX = 1;
  info.tipsText = "cut_battle_cd";
  BattleEnvironment* env = environment;
  brio::Node* tip = _addFollowArrow(
      info, scene->findChildByNameRecursive("l_OffenseBtn"), objectUILayer, 0, kTagBattleCdArrow, "FollowAttack",
      [env]() { return env->attackPhase || hookNumber(plotHooks().battleButtonCdPercent) <= 0.f; });
  if (tip != nullptr) removeOnEvent(tip, "ShowCutCDWindowB", nullptr);
}

namespace {

float skillCd(int index) {
  const BattlePlotHooks& h = BattlePlot::plotHooks();
  // Without the hook the cool-down counts as over, and the skill tip is removed on its first tick.
  return h.skillCdPercent ? h.skillCdPercent(index) : 0.f;
}

}  // namespace

// The battle start comes in here with skill 0 and the BottomCutSkill event with the index it
// carries. Nothing starts for a negative index, a skill with no seconds left, or a missing
// skillCdSeconds hook.
void BattlePlot::startPlot_CheckBottomCD(int index) {
  const BattlePlotHooks& h = plotHooks();
  if (index < 0 || !h.skillCdSeconds || h.skillCdSeconds(index) <= 0) return;
  startPlot_WeakGuideCutSkillCD(index);
}

void BattlePlot::startPlot_WeakGuideCutSkillCD(int index) {
  const BattlePlotHooks& h = plotHooks();
  if (h.loadFlag && h.loadFlag(kKeyNoGuideCut)) return;
  if (h.saveFlag) h.saveFlag(kKeyNoGuideCut);
  if (environment == nullptr || environment->openWindowCount > 0 || scene == nullptr) return;
  brio::Node* button = scene->findChildByNameRecursive("l_SkillBtn" + std::to_string(index));
  brio::Node* layer = environment->getWindowLayer();
  if (button == nullptr || layer == nullptr) return;
  NoviceGuideInfo info;
  info.tipsType = NoviceGuideInfo::kTipsButton;
  info.tipsX = 1;
  info.tipsText = "cut_cd_tap";
  brio::Node* tip = _createButtonGuideArrow(info, button);
  layer->addChild(tip, -1);
  brio::RefPtr<brio::Node> held(button);
  tip->schedule(
      [tip, held, index](float) {
        if (held->getParent() == nullptr || skillCd(index) <= 0.f) removeTip(tip);
      },
      0.f, "FollowSkill");
  // The guide continues in the window: once ShowCutCDWindow has removed this tip, an arrow on the
  // bt_watch_ads button takes its place until HideCutCDWindow. The layer is captured because the
  // tip is already detached by then.
  removeOnEvent(tip, "ShowCutCDWindow", [this, layer] {
    brio::Node* watch = GameUtils::findNodeByName("bt_watch_ads");
    if (watch == nullptr) return;
    NoviceGuideInfo free;
    free.tipsType = NoviceGuideInfo::kTipsButton;
    brio::Node* arrow = _addFollowArrow(free, watch, layer, 1, 0, "FollowFree", nullptr);
    if (arrow != nullptr) removeOnEvent(arrow, "HideCutCDWindow", nullptr);
  });
}

void BattlePlot::_listenBottomCutSkill() {
  // This runs at every battle start, and without the flag each one would bind another listener and
  // answer the same event again.
  if (cutSkillListened || scene == nullptr) return;
  cutSkillListened = true;
  GameUtils::getInstance()->bindCustomListener(scene, "BottomCutSkill", [this](brio::EventCustom* event) {
    // The event's user data is read as a pointer to int, so whoever sends BottomCutSkill must pass
    // the address of the skill index; null is ignored.
    const auto* index = event == nullptr ? nullptr : static_cast<const int*>(event->getUserData());
    const int stage = hooks().currentStage ? hooks().currentStage() : 1;
    if (index != nullptr && stage > kCutFromStage) startPlot_CheckBottomCD(*index);
  });
}

void BattlePlot::removeTip(brio::Node* tip) {
  if (tip == nullptr) return;
  tip->unscheduleAllCallbacks();
  tip->removeFromParent();
}

void BattlePlot::removeOnEvent(brio::Node* tip, const std::string& event, std::function<void()> then) {
  GameUtils::getInstance()->bindCustomListener(tip, event, [tip, then = std::move(then)](brio::EventCustom*) {
    // The listener belongs to the tip and may go with it, so then is copied before the removal. It
    // runs after the tip has left its layer and may therefore put up the next tip in the same
    // place.
    const std::function<void()> after = then;
    removeTip(tip);
    if (after) after();
  });
}

void BattlePlot::removeOnStageChange(brio::Node* tip, std::function<void()> then) {
  UserInfo::getInstance()->getUserValues().bindUserValuesChangedEventListener(
      tip, [tip, then = std::move(then)](UserValueChangeEvent* event) {
        // Any change of the stage value removes the tip, whatever the new stage is; other value
        // changes leave it standing.
        if (event == nullptr || event->type != UserValueType::Stage) return;
        const std::function<void()> after = then;
        removeTip(tip);
        if (after) after();
      });
}

// False covers three cases: no node of that name, a node that is not a SpriteButton, and a button
// whose activeButton returns false.
bool BattlePlot::pressButton(const std::string& name) {
  auto* button = dynamic_cast<SpriteButton*>(GameUtils::findNodeByName(name));
  return button != nullptr && button->activeButton(0.f);
}

// The caller's held reference keeps the hero in memory while the plot uses the returned pointer,
// and the name lets later steps find the hero by it. An empty slot clears held and returns null.
brio::Node* BattlePlot::_takeHero(brio::RefPtr<brio::Node>& held, int slot, const char* name) {
  held = _heroBySlot(slot);
  if (held) held->setName(name);
  return held.get();
}
