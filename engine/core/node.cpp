#include "engine/core/node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/action.h"
#include "engine/core/action_manager.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"

namespace brio {
namespace {

constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.f;

// Arrival order of children across the whole tree; later arrivals sort after earlier ones of the same local z.
uint64_t nextOrderOfArrival() {
  static uint64_t counter = 0;
  return ++counter;
}

// Where the x axis (ax, bx) and the y axis (ay, by) go under the 2D rotation skews.
struct RotationColumns {
  float ax, bx, ay, by;
};

// The 2D affine node-to-parent transform: the rotation columns scaled, then the anchor moved onto offset. Every
// element is written once.
void setFlatTransform(Mat4& m, const RotationColumns& r, const Vec2& scale, const Vec2& offset, const Vec2& anchor) {
  float* e = m.m;
  e[0] = r.ax * scale.x;
  e[1] = r.bx * scale.x;
  e[4] = r.ay * scale.y;
  e[5] = r.by * scale.y;
  e[2] = e[3] = e[6] = e[7] = e[8] = e[9] = e[11] = e[14] = 0.f;
  e[10] = e[15] = 1.f;
  e[12] = offset.x - (e[0] * anchor.x + e[4] * anchor.y);
  e[13] = offset.y - (e[1] * anchor.x + e[5] * anchor.y);
}

}  // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node() {
  Director* director = Director::getInstance();
  scheduler_ = director->getScheduler();
  scheduler_->retain();
  actionManager_ = director->getActionManager();
  actionManager_->retain();
}

Node::~Node() {
  for (Node* child : children_) {
    child->parent_ = nullptr;
    child->release();
  }
  children_.clear();
  actionManager_->removeAllActionsFromTarget(this);
  scheduler_->unscheduleAllForTarget(this);
  getEventDispatcher()->removeEventListenersForTarget(this);
  if (userObject_ != nullptr) userObject_->release();
  actionManager_->release();
  scheduler_->release();
}

bool Node::init() { return true; }

void Node::setUserObject(Ref* object) {
  if (object != nullptr) object->retain();
  if (userObject_ != nullptr) userObject_->release();
  userObject_ = object;
}

// ---- children ----

void Node::addChild(Node* child) { addChild(child, child != nullptr ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
  if (child == nullptr) {
    log(LogLevel::Error, "Node", "addChild: the child is null");
    return;
  }
  if (child->parent_ != nullptr) {
    log(LogLevel::Error, "Node", "addChild: the child already has a parent");
    return;
  }
  if (child == this) {
    log(LogLevel::Error, "Node", "addChild: a node cannot be its own child");
    return;
  }
  insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
  if (child != nullptr && child->parent_ == nullptr) child->setTag(tag);
  addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
  if (child != nullptr && child->parent_ == nullptr) child->setName(name);
  addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
  child->retain();
  child->parent_ = this;
  child->localZOrder_ = localZOrder;
  child->orderOfArrival_ = nextOrderOfArrival();
  children_.push_back(child);
  childrenOrderDirty_ = true;
  child->transformChangedSinceVisit_ = true;
  if (child->usesNormalizedPosition_) child->applyNormalizedPosition();
  applyCascadeTo(child);
  EventDispatcher::markSceneGraphDirty();
  if (running_) {
    child->onEnter();
    if (transitionFinished_) child->onEnterTransitionDidFinish();
  }
}

void Node::applyCascadeTo(Node* child) const {
  if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
  if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
}

void Node::exitAndDetach(Node* child, bool cleanup) {
  if (running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  // The hooks may already have detached it.
  const auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  children_.erase(it);
  child->parent_ = nullptr;
  EventDispatcher::markSceneGraphDirty();
  child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
  if (child == nullptr || child->parent_ != this) return;
  exitAndDetach(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
  if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  const std::vector<Node*> snapshot = retainedChildren();
  for (Node* child : snapshot) {
    if (child->parent_ == this) exitAndDetach(child, cleanup);
  }
  releaseAll(snapshot);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (parent_ != nullptr) parent_->removeChild(this, cleanup);
}

void Node::sortChildrenIfNeeded() const {
  if (!childrenOrderDirty_) return;
  std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    return a->localZOrder_ != b->localZOrder_ ? a->localZOrder_ < b->localZOrder_
                                              : a->orderOfArrival_ < b->orderOfArrival_;
  });
  childrenOrderDirty_ = false;
}

const std::vector<Node*>& Node::getChildren() const {
  sortChildrenIfNeeded();
  return children_;
}

Node* Node::getChildByTag(int tag) const {
  for (Node* child : getChildren()) {
    if (child->tag_ == tag) return child;
  }
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* child : getChildren()) {
    if (child->name_ == name) return child;
  }
  return nullptr;
}

Node* Node::findChildByNameRecursive(const std::string& name) const {
  for (Node* child : getChildren()) {
    if (child->name_ == name) return child;
    if (Node* found = child->findChildByNameRecursive(name)) return found;
  }
  return nullptr;
}

void Node::reorderChild(Node* child, int localZOrder) {
  if (child == nullptr || child->parent_ != this) return;
  child->localZOrder_ = localZOrder;
  child->orderOfArrival_ = nextOrderOfArrival();
  childrenOrderDirty_ = true;
  EventDispatcher::markSceneGraphDirty();
}

void Node::setLocalZOrder(int z) {
  if (parent_ != nullptr) {
    if (z != localZOrder_) parent_->reorderChild(this, z);
    return;
  }
  localZOrder_ = z;
}

void Node::setGlobalZOrder(float z) {
  if (z == globalZOrder_) return;
  globalZOrder_ = z;
  EventDispatcher::markSceneGraphDirty();
}

std::vector<Node*> Node::retainedChildren() const {
  std::vector<Node*> snapshot = getChildren();
  for (Node* child : snapshot) child->retain();
  return snapshot;
}

void Node::releaseAll(const std::vector<Node*>& nodes) {
  for (Node* node : nodes) node->release();
}

// ---- geometry ----

void Node::setNormalizedPosition(const Vec2& normalized) {
  normalizedPosition_ = normalized;
  usesNormalizedPosition_ = true;
  applyNormalizedPosition();
}

void Node::applyNormalizedPosition() {
  if (parent_ == nullptr) return;
  const Size& size = parent_->getContentSize();
  const Vec2 position(normalizedPosition_.x * size.width, normalizedPosition_.y * size.height);
  if (position == position_) return;
  position_ = position;
  markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
  if (anchor == anchorPoint_) return;
  anchorPoint_ = anchor;
  markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  if (ignore == ignoreAnchorPointForPosition_) return;
  ignoreAnchorPointForPosition_ = ignore;
  markTransformDirty();
}

void Node::setContentSize(const Size& size) {
  if (size == contentSize_) return;
  contentSize_ = size;
  markTransformDirty();
  for (Node* child : children_) {
    if (child->usesNormalizedPosition_) child->applyNormalizedPosition();
  }
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
  if (scaleX == scaleX_ && scaleY == scaleY_) return;
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  markTransformDirty();
}

void Node::setScaleX(float scaleX) { setScale(scaleX, scaleY_); }

void Node::setScaleY(float scaleY) { setScale(scaleX_, scaleY); }

void Node::setRotation(float degrees) {
  if (degrees == rotationSkewX_ && degrees == rotationSkewY_) return;
  rotationSkewX_ = degrees;
  rotationSkewY_ = degrees;
  markTransformDirty();
}

void Node::setRotationSkewX(float degrees) {
  if (degrees == rotationSkewX_) return;
  rotationSkewX_ = degrees;
  markTransformDirty();
}

void Node::setRotationSkewY(float degrees) {
  if (degrees == rotationSkewY_) return;
  rotationSkewY_ = degrees;
  markTransformDirty();
}

void Node::setRotation3D(const Vec3& degrees) {
  rotationX3D_ = degrees.x;
  rotationY3D_ = degrees.y;
  rotationSkewX_ = degrees.z;
  rotationSkewY_ = degrees.z;
  markTransformDirty();
}

void Node::setSkewX(float degrees) {
  if (degrees == skewX_) return;
  skewX_ = degrees;
  markTransformDirty();
}

void Node::setSkewY(float degrees) {
  if (degrees == skewY_) return;
  skewY_ = degrees;
  markTransformDirty();
}

// parent point = T(position) * R(rotation skews, clockwise) * Ry * Rx * K(skew) * S(scale) * (point - anchor).
// With ignoreAnchorPointForPosition the node's origin, not its anchor, lands on the position.
void Node::computeNodeToParent() const {
  transformDirty_ = false;
  if (rotationSkewX_ != 0.f || rotationSkewY_ != 0.f || !isFlatTransform()) {
    computeTurnedNodeToParent();
    return;
  }
  // Neither turned nor sheared, the case of most moving nodes: no trigonometry, no matrix product.
  const Vec2 anchor = getAnchorPointInPoints();
  setFlatTransform(nodeToParent_, RotationColumns{1.f, 0.f, 0.f, 1.f}, Vec2(scaleX_, scaleY_),
                   ignoreAnchorPointForPosition_ ? position_ + anchor : position_, anchor);
}

void Node::computeTurnedNodeToParent() const {
  const Vec2 anchor = getAnchorPointInPoints();
  const Vec2 offset = ignoreAnchorPointForPosition_ ? position_ + anchor : position_;
  const float rx = rotationSkewX_ * kRadiansPerDegree;
  const float ry = rotationSkewY_ * kRadiansPerDegree;
  const RotationColumns columns{std::cos(rx), -std::sin(rx), std::sin(ry), std::cos(ry)};
  Mat4& m = nodeToParent_;
  if (isFlatTransform()) {
    setFlatTransform(m, columns, Vec2(scaleX_, scaleY_), offset, anchor);
    return;
  }
  Mat4 rotation;
  rotation.m[0] = columns.ax;
  rotation.m[1] = columns.bx;
  rotation.m[4] = columns.ay;
  rotation.m[5] = columns.by;
  Mat4 skew;
  skew.m[4] = std::tan(skewX_ * kRadiansPerDegree);
  skew.m[1] = std::tan(skewY_ * kRadiansPerDegree);
  m = rotation * Mat4::rotationY(rotationY3D_ * kRadiansPerDegree) * Mat4::rotationX(rotationX3D_ * kRadiansPerDegree) *
      skew * Mat4::scaling(scaleX_, scaleY_);
  const Vec2 pivot = m.transformVector(anchor);
  m.m[12] = offset.x - pivot.x;
  m.m[13] = offset.y - pivot.y;
}

Mat4 Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

Mat4 Node::getNodeToWorldTransform() const {
  Mat4 world = getNodeToParentTransform();
  for (const Node* p = parent_; p != nullptr; p = p->parent_) world = p->getNodeToParentTransform() * world;
  return world;
}

Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return getNodeToWorldTransform().transformPoint(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
  return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().transformRect(Rect(Vec2::zero(), contentSize_));
}

Rect Node::getWorldBoundingBox() const {
  return getNodeToWorldTransform().transformRect(Rect(Vec2::zero(), contentSize_));
}

// ---- appearance ----

void Node::setOpacity(uint8_t opacity) {
  realOpacity_ = opacity;
  const bool parentCascades = parent_ != nullptr && parent_->cascadeOpacity_;
  updateDisplayedOpacity(parentCascades ? parent_->displayedOpacity_ : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
  displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
  if (!cascadeOpacity_) return;
  for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setColor(const Color3B& color) {
  realColor_ = color;
  const bool parentCascades = parent_ != nullptr && parent_->cascadeColor_;
  updateDisplayedColor(parentCascades ? parent_->displayedColor_ : Color3B::white());
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
  displayedColor_ = Color3B(static_cast<uint8_t>(realColor_.r * parentColor.r / 255),
                            static_cast<uint8_t>(realColor_.g * parentColor.g / 255),
                            static_cast<uint8_t>(realColor_.b * parentColor.b / 255));
  if (!cascadeColor_) return;
  for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
  if (enabled == cascadeOpacity_) return;
  cascadeOpacity_ = enabled;
  // Children show their own opacity again when cascading stops.
  for (Node* child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
  if (enabled == cascadeColor_) return;
  cascadeColor_ = enabled;
  for (Node* child : children_) child->updateDisplayedColor(enabled ? displayedColor_ : Color3B::white());
}

// ---- life ----

void Node::onEnter() {
  transitionFinished_ = false;
  running_ = true;
  resume();
  const std::vector<Node*> snapshot = retainedChildren();
  for (Node* child : snapshot) {
    if (child->parent_ == this && !child->running_) child->onEnter();
  }
  releaseAll(snapshot);
}

void Node::onEnterTransitionDidFinish() {
  transitionFinished_ = true;
  const std::vector<Node*> snapshot = retainedChildren();
  for (Node* child : snapshot) {
    if (child->parent_ == this) child->onEnterTransitionDidFinish();
  }
  releaseAll(snapshot);
}

void Node::onExitTransitionDidStart() {
  const std::vector<Node*> snapshot = retainedChildren();
  for (Node* child : snapshot) {
    if (child->parent_ == this) child->onExitTransitionDidStart();
  }
  releaseAll(snapshot);
}

void Node::onExit() {
  pause();
  running_ = false;
  const std::vector<Node*> snapshot = retainedChildren();
  for (Node* child : snapshot) {
    if (child->parent_ == this && child->running_) child->onExit();
  }
  releaseAll(snapshot);
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  getEventDispatcher()->removeEventListenersForTarget(this);
  const std::vector<Node*> snapshot = retainedChildren();
  for (Node* child : snapshot) child->cleanup();
  releaseAll(snapshot);
}

// ---- scheduling ----

void Node::update(float) {}

void Node::scheduleUpdateWithPriority(int priority) { scheduler_->scheduleUpdate<Node>(this, priority, !running_); }

void Node::unscheduleUpdate() { scheduler_->unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
  scheduler_->schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
  schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0.f, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
  schedule(std::move(callback), 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler_->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { scheduler_->unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const { return scheduler_->isScheduled(key, this); }

// ---- actions ----

Action* Node::runAction(Action* action) {
  if (action == nullptr) {
    log(LogLevel::Error, "Node", "runAction: the action is null");
    return nullptr;
  }
  actionManager_->addAction(action, this, !running_);
  return action;
}

void Node::stopAction(Action* action) { actionManager_->removeAction(action); }

void Node::stopActionByTag(int tag) { actionManager_->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { actionManager_->removeAllActionsByTag(tag, this); }

void Node::stopAllActions() { actionManager_->removeAllActionsFromTarget(this); }

Action* Node::getActionByTag(int tag) const { return actionManager_->getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const { return actionManager_->getNumberOfRunningActionsInTarget(this); }

void Node::pause() {
  scheduler_->pauseTarget(this);
  actionManager_->pauseTarget(this);
  getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
  scheduler_->resumeTarget(this);
  actionManager_->resumeTarget(this);
  getEventDispatcher()->resumeEventListenersForTarget(this);
}

void Node::setScheduler(Scheduler* scheduler) {
  if (scheduler == nullptr) {
    log(LogLevel::Error, "Node", "setScheduler: the scheduler is null");
    return;
  }
  if (scheduler == scheduler_) return;
  scheduler->retain();
  scheduler_->transferTarget(this, scheduler);
  scheduler_->release();
  scheduler_ = scheduler;
}

void Node::setActionManager(ActionManager* manager) {
  if (manager == nullptr) {
    log(LogLevel::Error, "Node", "setActionManager: the action manager is null");
    return;
  }
  if (manager == actionManager_) return;
  manager->retain();
  actionManager_->transferTarget(this, manager);
  actionManager_->release();
  actionManager_ = manager;
}

EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

// ---- drawing ----

void Node::setVisible(bool visible) {
  if (visible && !visible_) transformChangedSinceVisit_ = true;
  visible_ = visible;
}

// Inlined into visit(): one call a child is the virtual visit() itself.
__attribute__((always_inline)) inline void Node::visitChild(size_t index, Renderer* renderer, uint32_t flags) {
  // Large trees are bound by memory latency: fetch a later sibling while this one is visited.
  constexpr size_t kPrefetchDistance = 4;
  if (index + kPrefetchDistance < children_.size()) __builtin_prefetch(children_[index + kPrefetchDistance]);
  children_[index]->visit(renderer, modelView_, flags);
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!visible_) return;
  uint32_t flags = parentFlags;
  if (transformChangedSinceVisit_ || transformDirty_) flags |= kVisitTransformDirty;
  if ((flags & kVisitTransformDirty) != 0) {
    const Mat4& local = getNodeToParentTransform();
    modelView_ = isFlatTransform() ? parentTransform.multiplyFlat(local) : parentTransform * local;
  }
  transformChangedSinceVisit_ = false;
  if (children_.empty()) {
    draw(renderer, modelView_, flags);
    return;
  }
  sortChildrenIfNeeded();
  size_t i = 0;
  for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) visitChild(i, renderer, flags);
  draw(renderer, modelView_, flags);
  for (; i < children_.size(); ++i) visitChild(i, renderer, flags);
}

void Node::draw(Renderer*, const Mat4&, uint32_t) {}

void Node::walkInDrawOrder(const std::function<void(Node*)>& visitor) {
  sortChildrenIfNeeded();
  size_t i = 0;
  for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->walkInDrawOrder(visitor);
  visitor(this);
  for (; i < children_.size(); ++i) children_[i]->walkInDrawOrder(visitor);
}

}  // namespace brio
