/*
 * Supplies the tutorial overlay with the nodes it shows for steps and refused input.
 * bindAllCallbacks gives the overlay lambdas that call into the single instance. For a button or
 * area step the builder reads the overlay's last target and moves a held arrow or hand to it;
 * dialogs and refused input get held empty nodes. Held nodes are reused from step to step, so a
 * step sees the state the previous one left. destroyInstance undoes the binding, because the
 * lambdas do not keep the instance alive.
 */
#include "framework/ui/NoviceGuideTipsTypes.h"

#include "engine/core/action_composite.h"
#include "engine/core/action_interval.h"
#include "engine/render/animate.h"
#include "framework/resources/AnimLoader.h"
#include "framework/ui/NoviceGuide.h"
#include "framework/util/GameUtils.h"

std::shared_ptr<NoviceGuideTipsTypes> NoviceGuideTipsTypes::m_instance;

NoviceGuideTipsTypes* NoviceGuideTipsTypes::getInstance() {
  if (!m_instance) m_instance = std::make_shared<NoviceGuideTipsTypes>();
  return m_instance.get();
}

void NoviceGuideTipsTypes::destroyInstance() {
  if (m_instance) m_instance->clearNodes();
  m_instance.reset();
  // The lambdas hold a raw this that is no longer valid once the instance is gone, so all seven
  // are unset. This is unconditional: a builder the game installed itself is removed as well.
  NoviceGuide* guide = NoviceGuide::peekInstance();
  if (guide == nullptr) return;
  guide->setDialogNodeCallback(nullptr);
  guide->setTipsForButtonCallback(nullptr);
  guide->setTipsForAreaCallback(nullptr);
  guide->setTouchWrongNodeCallback(nullptr);
  guide->setKeyWrongNodeCallback(nullptr);
  guide->setOnPublicTriggerCallback(nullptr);
  guide->setOnPublicFinishStepCallback(nullptr);
}

void NoviceGuideTipsTypes::bindAllCallbacks() {
  NoviceGuide* guide = NoviceGuide::getInstance();
  guide->setDialogNodeCallback([this](const NoviceGuideInfo& step) { return _dialogCallback(step); });
  guide->setTipsForButtonCallback([this](const NoviceGuideInfo& step) { return _buttonCallback(step); });
  guide->setTipsForAreaCallback([this](const NoviceGuideInfo& step) { return _areaCallback(step); });
  guide->setTouchWrongNodeCallback([this](const brio::Vec2& point) { return _wrongTipsNodeForTouch(point); });
  guide->setKeyWrongNodeCallback([this](int keyCode) { return _wrongTipsNodeForKey(keyCode); });
  guide->setOnPublicFinishStepCallback([this](const NoviceGuideInfo& step) { _onPublicFinishStepCallback(step); });
  guide->setOnPublicTriggerCallback([this](const NoviceGuideInfo& step) { _onPublicTriggerCallback(step); });
}

void NoviceGuideTipsTypes::clearNodes() {
  // The builders test these pointers for null, so the next call after this makes new nodes.
  m_hand.reset();
  m_arrowHolder.reset();
  m_arrow.reset();
  m_dialogNode.reset();
  m_wrongTouchNode.reset();
  m_wrongKeyNode.reset();
}

brio::Node* NoviceGuideTipsTypes::heldPlaceholder(brio::RefPtr<brio::Node>& held) {
  if (!held) held = brio::Node::create();
  return held.get();
}

brio::Node* NoviceGuideTipsTypes::_dialogCallback(const NoviceGuideInfo& step) {
  // The new node is not remembered here, so clearNodes does not affect it.
  if (step.tipsStyle > 1) return brio::Node::create();
  return heldPlaceholder(m_dialogNode);
}

brio::Node* NoviceGuideTipsTypes::_wrongTipsNodeForTouch(const brio::Vec2& /*point*/) {
  return heldPlaceholder(m_wrongTouchNode);
}

brio::Node* NoviceGuideTipsTypes::_wrongTipsNodeForKey(int /*keyCode*/) { return heldPlaceholder(m_wrongKeyNode); }

// ---- the arrow of button steps ----

void NoviceGuideTipsTypes::makeArrow() {
  // The holder is placed and rotated for each step while the sprite inside it bobs. With a single
  // node the endless MoveTo would overwrite the position. The holder exists even when the arrow
  // frame is missing, so _buttonCallback still has a node to return.
  m_arrowHolder = brio::Node::create();
  m_arrow = brio::Sprite::createWithSpriteFrameName(kArrowFrame);
  if (m_arrow) {
    // The sprite's top middle rests on the holder's origin, so rotating the holder turns the arrow
    // about its tip. The bob takes it 10 points away from the tip and back once a second.
    m_arrow->setAnchorPoint(brio::Vec2(0.5f, 1.f));
    m_arrow->runAction(brio::RepeatForever::create(brio::Sequence::create(
        brio::MoveTo::create(0.5f, brio::Vec2(0.f, -10.f)), brio::MoveTo::create(0.5f, brio::Vec2()))));
    m_arrowHolder->addChild(m_arrow.get());
  }
  // Done after addChild, so that the recursion reaches the sprite.
  GameUtils::setGlobalZOrderRecursively(m_arrowHolder.get(), kTipGlobalZOrder);
}

brio::Node* NoviceGuideTipsTypes::_buttonCallback(const NoviceGuideInfo& step) {
  if (step.tipsStyle > 1) return brio::Node::create();
  if (!m_arrowHolder) makeArrow();
  const brio::Node* target = NoviceGuide::getInstance()->getLastTarget();
  if (target == nullptr) return m_arrowHolder.get();
  if (step.tipsStyle == 0) {
    placeArrowAroundTarget(target, step.tipsX);
  } else {
    // tipsX and tipsY are in the target's parent space, while the holder is positioned in world
    // space. The rotation stays as the last placement around a target left it.
    const brio::Node* parent = target->getParent();
    const brio::Vec2 at(float(step.tipsX), float(step.tipsY));
    m_arrowHolder->setPosition(parent != nullptr ? parent->convertToWorldSpace(at) : at);
  }
  return m_arrowHolder.get();
}

// Below, above, left of or right of the target's box, 10 points off, pointing at it; another direction leaves the
// arrow where it was.
void NoviceGuideTipsTypes::placeArrowAroundTarget(const brio::Node* target, int direction) {
  // Also keeps direction a valid index into the two four-entry tables below.
  if (direction < 0 || direction > 3) return;
  // The bounding box is in the parent's space, hence the conversion of its origin.
  brio::Rect box = target->getBoundingBox();
  if (target->getParent() != nullptr) box.origin = target->getParent()->convertToWorldSpace(box.origin);
  const brio::Vec2 places[] = {
      brio::Vec2(box.getMidX(), box.getMinY() - 10.f), brio::Vec2(box.getMidX(), box.getMaxY() + 10.f),
      brio::Vec2(box.getMinX() - 10.f, box.getMidY()), brio::Vec2(box.getMaxX() + 10.f, box.getMidY())};
  const float rotations[] = {0.f, 180.f, 90.f, 270.f};
  // For a box at (100, 200) sized 80 by 40: direction 0 gives (140, 190), 1 gives (140, 250), 2
  // gives (90, 220) and 3 gives (190, 220).
  m_arrowHolder->setPosition(places[direction]);
  m_arrowHolder->setRotation(rotations[direction]);
}

// ---- the hand of area steps ----

void NoviceGuideTipsTypes::makeHand() {
  m_hand = brio::Sprite::createWithSpriteFrameName(kHandFrame);
  // An empty sprite stands in for a missing frame, so m_hand can be used below and is not made
  // again at each step.
  if (!m_hand) m_hand = brio::Sprite::create();
  brio::Animation* animation = AnimLoader::getPublicAnim(kHandAnimation);
  if (animation == nullptr) {
    animation = AnimLoader::createAnimation(kHandFramePattern, 0, 29, 0.05f);
    // Registered by name, so a hand made again after clearNodes can find the animation instead of
    // building it.
    AnimLoader::addPublicAnim(animation, kHandAnimation);
  }
  if (!animation->getFrames().empty()) m_hand->runAction(brio::RepeatForever::create(brio::Animate::create(animation)));
  GameUtils::setGlobalZOrderRecursively(m_hand.get(), kTipGlobalZOrder);
}

brio::Node* NoviceGuideTipsTypes::_areaCallback(const NoviceGuideInfo& step) {
  if (step.tipsStyle > 1) return brio::Node::create();
  if (!m_hand) makeHand();
  const brio::Node* target = NoviceGuide::getInstance()->getLastTarget();
  const brio::Node* parent = target != nullptr ? target->getParent() : nullptr;
  // Without a parent the point is taken as world space already.
  const auto toWorld = [parent](const brio::Vec2& point) {
    return parent != nullptr ? parent->convertToWorldSpace(point) : point;
  };
  if (step.tipsStyle == 0) {
    // In style 0 tipsX is a switch here, not a direction: 1 puts the hand at the touch rectangle's
    // centre even when there is a target.
    const bool onTarget = target != nullptr && step.tipsX != 1;
    const brio::Vec2 centre(step.touchRect.getMidX(), step.touchRect.getMidY());
    m_hand->setPosition(onTarget ? toWorld(target->getPosition()) : centre);
  } else {
    const brio::Vec2 at(float(step.tipsX), float(step.tipsY));
    m_hand->setPosition(target != nullptr ? toWorld(at) : at);
  }
  return m_hand.get();
}
