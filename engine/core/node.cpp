/*
 * Keeps a tree of retained nodes and carries transforms, colours, life hooks and drawing down it.
 * Setters only mark the transform dirty; the local matrix is computed on the next request, and
 * visit() combines it with the parent's into the world matrix. Child order is lazy in the same
 * way, sorted when someone reads it. Hooks may change the tree, so walks that call them run over a
 * retained snapshot. Schedules, actions and listeners live in outside managers keyed by the node,
 * which is why entering, exiting, cleanup and destruction each have to tell all three.
 */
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
  // Starts at 1 and is unique to each insertion or reordering, so two siblings never tie in the
  // sort. The plain static has no lock and relies on nodes being used on the engine thread only.
  static uint64_t counter = 0;
  return ++counter;
}

// Where the x axis (ax, bx) and the y axis (ay, by) go under the 2D rotation skews.
struct RotationColumns {
  // For a clockwise quarter turn the x axis goes to (0, -1) and the y axis to (1, 0).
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
  // The target is a cached matrix that may still hold an earlier 3D turn or shear, so the constant
  // elements have to be written too.
  e[2] = e[3] = e[6] = e[7] = e[8] = e[9] = e[11] = e[14] = 0.f;
  e[10] = e[15] = 1.f;
  // Solves for the translation that puts the anchor on offset. With scale 2, anchor (5, 5) and
  // offset (100, 50) it is (90, 40), and the anchor then maps to 2 * 5 + 90 = 100 and 2 * 5 + 40 =
  // 50.
  e[12] = offset.x - (e[0] * anchor.x + e[4] * anchor.y);
  e[13] = offset.y - (e[1] * anchor.x + e[5] * anchor.y);
}

}  // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node() {
  Director& director = Director::getInstance();
  m_scheduler = director.getScheduler();
  // The node holds its own reference to both managers, which the destructor or a later switch to
  // another manager gives back.
  m_scheduler->retain();
  m_actionManager = director.getActionManager();
  m_actionManager->retain();
}

Node::~Node() {
  for (Node* child : m_children) {
    // A child may outlive this node if someone else retains it, so its parent pointer is cleared
    // before the reference is dropped.
    child->m_parent = nullptr;
    child->release();
  }
  m_children.clear();
  // The managers know this node by its address, so it has to be taken out of them before the
  // memory goes. Their references are released last because these calls still go through them.
  m_actionManager->removeAllActionsFromTarget(this);
  m_scheduler->unscheduleAllForTarget(this);
  getEventDispatcher()->removeEventListenersForTarget(this);
  if (m_userObject != nullptr) m_userObject->release();
  m_actionManager->release();
  m_scheduler->release();
}

bool Node::init() { return true; }

void Node::setUserObject(Ref* object) {
  // Retaining the new object before releasing the old one keeps it alive when the same object is
  // set again.
  if (object != nullptr) object->retain();
  if (m_userObject != nullptr) m_userObject->release();
  m_userObject = object;
}

// ---- children ----

void Node::addChild(Node* child) { addChild(child, child != nullptr ? child->m_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) {
  if (child == nullptr) {
    log(LogLevel::Error, "Node", "addChild: the child is null");
    return;
  }
  if (child->m_parent != nullptr) {
    log(LogLevel::Error, "Node", "addChild: the child already has a parent");
    return;
  }
  if (child == this) {
    log(LogLevel::Error, "Node", "addChild: a node cannot be its own child");
    return;
  }
  // The checks above come before any change, so this step can rely on a child that is non-null,
  // has no parent and is not this node.
  insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
  // A child that already has a parent will be rejected below, so its tag is left alone. The
  // insertion goes through the virtual two-argument form, so a subclass that overrides that one
  // also sees tagged and named children.
  if (child != nullptr && child->m_parent == nullptr) child->setTag(tag);
  addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
  if (child != nullptr && child->m_parent == nullptr) child->setName(name);
  addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
  // Links the child completely before any hook runs: ownership, parent, order, position and
  // displayed colours are all in place when onEnter() is called.
  child->retain();
  child->m_parent = this;
  child->m_localZOrder = localZOrder;
  child->m_orderOfArrival = nextOrderOfArrival();
  m_children.push_back(child);
  m_childrenOrderDirty = true;
  // The child's local matrix may still be valid, but its world matrix belongs to another parent or
  // to none, so the next visit has to recompute it.
  child->m_transformChangedSinceVisit = true;
  if (child->m_usesNormalizedPosition) child->applyNormalizedPosition();
  applyCascadeTo(child);
  EventDispatcher::markSceneGraphDirty();
  // Under a parent that is not running, the child waits for the parent's own onEnter(). If the
  // parent runs but its transition has not finished, the child gets only onEnter() now and the
  // second hook when the parent receives it.
  if (m_running) {
    child->onEnter();
    if (m_transitionFinished) child->onEnterTransitionDidFinish();
  }
}

void Node::applyCascadeTo(Node* child) const {
  if (m_cascadeOpacity) child->updateDisplayedOpacity(m_displayedOpacity);
  if (m_cascadeColor) child->updateDisplayedColor(m_displayedColor);
}

void Node::exitAndDetach(Node* child, bool cleanup) {
  // The exit hooks and cleanup() run while the child is still attached, so they can still reach
  // the parent and the rest of the tree.
  if (m_running) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  // The hooks may already have detached it.
  const auto it = std::find(m_children.begin(), m_children.end(), child);
  // Stopping here avoids releasing twice the one reference that the tree held.
  if (it == m_children.end()) return;
  m_children.erase(it);
  child->m_parent = nullptr;
  EventDispatcher::markSceneGraphDirty();
  // Has to come last, since it may destroy the child.
  child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
  // A node that is not a direct child is ignored without a log line.
  if (child == nullptr || child->m_parent != this) return;
  exitAndDetach(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  // Removes only the first match in child order; others with the same tag stay.
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
  if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  // Hooks may add or remove siblings during the loop. The snapshot keeps its nodes alive, the
  // parent test skips those already detached, and children added meanwhile stay. Detaching is done
  // directly, so overrides of removeChild() are not called from here.
  const std::vector<Node*> snapshot = retainedChildren();
  for (Node* child : snapshot) {
    if (child->m_parent == this) exitAndDetach(child, cleanup);
  }
  releaseAll(snapshot);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
  // The parent may have held the last reference, so this node may no longer exist when the call
  // returns and no member may be touched after it.
  if (m_parent != nullptr) m_parent->removeChild(this, cleanup);
}

void Node::sortChildrenIfNeeded() const {
  if (!m_childrenOrderDirty) return;
  // std::sort does not keep the order of equal elements, so arrival breaks ties. Children given as
  // (z, arrival) pairs (0, 5), (-1, 9), (0, 3) end up as (-1, 9), (0, 3), (0, 5).
  std::sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
    return a->m_localZOrder != b->m_localZOrder ? a->m_localZOrder < b->m_localZOrder
                                                : a->m_orderOfArrival < b->m_orderOfArrival;
  });
  m_childrenOrderDirty = false;
}

const std::vector<Node*>& Node::getChildren() const {
  sortChildrenIfNeeded();
  // This is the live list, not a copy: adding or removing a child while iterating over it
  // invalidates the iterators. Code that calls hooks uses retainedChildren() instead.
  return m_children;
}

Node* Node::getChildByTag(int tag) const {
  for (Node* child : getChildren()) {
    // kInvalidTag is the default tag and gets no special treatment, so searching for it finds the
    // first untagged child.
    if (child->m_tag == tag) return child;
  }
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* child : getChildren()) {
    if (child->m_name == name) return child;
  }
  return nullptr;
}

Node* Node::findChildByNameRecursive(const std::string& name) const {
  for (Node* child : getChildren()) {
    // A child is compared before its own subtree, and that subtree before the next sibling, so a
    // deep match under an early child wins over a later direct child. The node on which the search
    // starts is not compared.
    if (child->m_name == name) return child;
    if (Node* found = child->findChildByNameRecursive(name)) return found;
  }
  return nullptr;
}

void Node::reorderChild(Node* child, int localZOrder) {
  if (child == nullptr || child->m_parent != this) return;
  child->m_localZOrder = localZOrder;
  // The arrival number is renewed even when z stays the same, which moves the child in front of
  // its equals.
  child->m_orderOfArrival = nextOrderOfArrival();
  m_childrenOrderDirty = true;
  EventDispatcher::markSceneGraphDirty();
}

void Node::setLocalZOrder(int z) {
  if (m_parent != nullptr) {
    // Unlike reorderChild(), setting the present z again changes nothing, so the child keeps its
    // place among equals. Without a parent the value is only stored, and the one-argument
    // addChild() uses it later.
    if (z != m_localZOrder) m_parent->reorderChild(this, z);
    return;
  }
  m_localZOrder = z;
}

void Node::setGlobalZOrder(float z) {
  if (z == m_globalZOrder) return;
  m_globalZOrder = z;
  EventDispatcher::markSceneGraphDirty();
}

std::vector<Node*> Node::retainedChildren() const {
  // Copies the sorted list and takes one reference per node. Each call has to be paired with
  // releaseAll() on the same snapshot, or the nodes leak.
  std::vector<Node*> snapshot = getChildren();
  for (Node* child : snapshot) child->retain();
  return snapshot;
}

void Node::releaseAll(const std::vector<Node*>& nodes) {
  for (Node* node : nodes) node->release();
}

// ---- geometry ----

void Node::setNormalizedPosition(const Vec2& normalized) {
  m_normalizedPosition = normalized;
  m_usesNormalizedPosition = true;
  applyNormalizedPosition();
}

void Node::applyNormalizedPosition() {
  // Without a parent there is no size to take a fraction of; insertChild() calls this again once
  // there is one.
  if (m_parent == nullptr) return;
  const Size& size = m_parent->getContentSize();
  const Vec2 position(m_normalizedPosition.x * size.width, m_normalizedPosition.y * size.height);
  if (position == m_position) return;
  // Written directly because setPosition() would switch the node back to absolute positioning. A
  // fraction of (0.5, 0.25) in a 200 x 100 parent gives (100, 25).
  m_position = position;
  markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
  if (anchor == m_anchorPoint) return;
  m_anchorPoint = anchor;
  markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  if (ignore == m_ignoreAnchorPointForPosition) return;
  m_ignoreAnchorPointForPosition = ignore;
  markTransformDirty();
}

void Node::setContentSize(const Size& size) {
  if (size == m_contentSize) return;
  m_contentSize = size;
  // The anchor in points is a fraction of the size, so resizing moves the content even though the
  // position stays the same.
  markTransformDirty();
  for (Node* child : m_children) {
    if (child->m_usesNormalizedPosition) child->applyNormalizedPosition();
  }
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
  if (scaleX == m_scaleX && scaleY == m_scaleY) return;
  m_scaleX = scaleX;
  m_scaleY = scaleY;
  markTransformDirty();
}

void Node::setScaleX(float scaleX) { setScale(scaleX, m_scaleY); }

void Node::setScaleY(float scaleY) { setScale(m_scaleX, scaleY); }

void Node::setRotation(float degrees) {
  // Both skews are compared because they may have been set separately before.
  if (degrees == m_rotationSkewX && degrees == m_rotationSkewY) return;
  m_rotationSkewX = degrees;
  m_rotationSkewY = degrees;
  markTransformDirty();
}

void Node::setRotationSkewX(float degrees) {
  if (degrees == m_rotationSkewX) return;
  m_rotationSkewX = degrees;
  markTransformDirty();
}

void Node::setRotationSkewY(float degrees) {
  if (degrees == m_rotationSkewY) return;
  m_rotationSkewY = degrees;
  markTransformDirty();
}

void Node::setRotation3D(const Vec3& degrees) {
  // Sets the new angles without comparing them first, so the matrix is recomputed after each call.
  m_rotationX3D = degrees.x;
  m_rotationY3D = degrees.y;
  m_rotationSkewX = degrees.z;
  m_rotationSkewY = degrees.z;
  markTransformDirty();
}

void Node::setSkewX(float degrees) {
  if (degrees == m_skewX) return;
  m_skewX = degrees;
  markTransformDirty();
}

void Node::setSkewY(float degrees) {
  if (degrees == m_skewY) return;
  m_skewY = degrees;
  markTransformDirty();
}

// parent point = T(position) * R(rotation skews, clockwise) * Ry * Rx * K(skew) * S(scale) * (point - anchor).
// With ignoreAnchorPointForPosition the node's origin, not its anchor, lands on the position.
void Node::computeNodeToParent() const {
  // Cleared up front because both branches below fill in the whole matrix. The cache members are
  // mutable so that const getters can refresh them.
  m_transformDirty = false;
  if (m_rotationSkewX != 0.f || m_rotationSkewY != 0.f || !isFlatTransform()) {
    computeTurnedNodeToParent();
    return;
  }
  // Neither turned nor sheared, the case of most moving nodes: no trigonometry, no matrix product.
  const Vec2 anchor = getAnchorPointInPoints();
  // When the origin is to land on the position, the anchor has to land one anchor further on. At
  // position 100 with an anchor of 20 points the offset is 120: scale 1 gives a translation of
  // 100, scale 2 gives 80, so the node still grows around its anchor.
  setFlatTransform(m_nodeToParent, RotationColumns{1.f, 0.f, 0.f, 1.f}, Vec2(m_scaleX, m_scaleY),
                   m_ignoreAnchorPointForPosition ? m_position + anchor : m_position, anchor);
}

void Node::computeTurnedNodeToParent() const {
  const Vec2 anchor = getAnchorPointInPoints();
  const Vec2 offset = m_ignoreAnchorPointForPosition ? m_position + anchor : m_position;
  const float rx = m_rotationSkewX * kRadiansPerDegree;
  const float ry = m_rotationSkewY * kRadiansPerDegree;
  // Each skew turns one axis. Equal angles give a plain clockwise rotation; 0 and 180 leave x
  // alone and send y to -y, which mirrors the node.
  const RotationColumns columns{std::cos(rx), -std::sin(rx), std::sin(ry), std::cos(ry)};
  Mat4& m = m_nodeToParent;
  if (isFlatTransform()) {
    setFlatTransform(m, columns, Vec2(m_scaleX, m_scaleY), offset, anchor);
    return;
  }
  // With a 3D turn or shear the result no longer fits the flat form, so the factors are multiplied
  // out. The rightmost factor acts on the point first: scale, then shear, then the turns about x,
  // y and z.
  Mat4 rotation;
  rotation.m[0] = columns.ax;
  rotation.m[1] = columns.bx;
  rotation.m[4] = columns.ay;
  rotation.m[5] = columns.by;
  Mat4 skew;
  // Element 4 adds a share of y to x and element 1 a share of x to y. A skew of 45 degrees on x
  // shifts a point at y = 10 by 10.
  skew.m[4] = std::tan(m_skewX * kRadiansPerDegree);
  skew.m[1] = std::tan(m_skewY * kRadiansPerDegree);
  m = rotation * Mat4::rotationY(m_rotationY3D * kRadiansPerDegree) *
      Mat4::rotationX(m_rotationX3D * kRadiansPerDegree) * skew * Mat4::scaling(m_scaleX, m_scaleY);
  // The product has no translation yet, so this gives where scale, shear and turns take the
  // anchor. Subtracting it from offset puts the anchor in its place.
  const Vec2 pivot = m.transformVector(anchor);
  m.m[12] = offset.x - pivot.x;
  m.m[13] = offset.y - pivot.y;
}

Mat4 Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

Mat4 Node::getNodeToWorldTransform() const {
  Mat4 world = getNodeToParentTransform();
  // Parents are multiplied on the left because the node's own transform acts first. The walk uses
  // the local matrices instead of the last visit's result, so it is up to date between frames. A
  // child at x = 10 under a parent at x = 100 has its origin at 110.
  for (const Node* p = m_parent; p != nullptr; p = p->m_parent) world = p->getNodeToParentTransform() * world;
  return world;
}

Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  // If a scale of 0 on the way up makes the matrix singular, the inverse is the identity and the
  // world point comes back unchanged.
  return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return getNodeToWorldTransform().transformPoint(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  // The anchor is subtracted after the conversion, in node space. With 40 x 20 content anchored at
  // its centre, node point (30, 10) becomes (10, 0).
  return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
  return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
  // Covers this node's own content only; children that stick out do not enlarge it.
  return getNodeToParentTransform().transformRect(Rect(Vec2::zero(), m_contentSize));
}

Rect Node::getWorldBoundingBox() const {
  return getNodeToWorldTransform().transformRect(Rect(Vec2::zero(), m_contentSize));
}

// ---- appearance ----

void Node::setOpacity(uint8_t opacity) {
  m_realOpacity = opacity;
  const bool parentCascades = m_parent != nullptr && m_parent->m_cascadeOpacity;
  // A parent that does not cascade counts as fully opaque, so the node then shows its own value.
  updateDisplayedOpacity(parentCascades ? m_parent->m_displayedOpacity : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
  // The product is computed as int, so it cannot overflow, and the division rounds down: 128 under
  // a parent at 128 shows as 64, while a parent at 255 leaves the value unchanged.
  m_displayedOpacity = static_cast<uint8_t>(m_realOpacity * parentOpacity / 255);
  if (!m_cascadeOpacity) return;
  for (Node* child : m_children) child->updateDisplayedOpacity(m_displayedOpacity);
}

void Node::setColor(const Color3B& color) {
  m_realColor = color;
  const bool parentCascades = m_parent != nullptr && m_parent->m_cascadeColor;
  updateDisplayedColor(parentCascades ? m_parent->m_displayedColor : Color3B::white());
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
  // Each channel is scaled on its own, so white, with 255 in all three, is the neutral parent
  // colour.
  m_displayedColor = Color3B(static_cast<uint8_t>(m_realColor.r * parentColor.r / 255),
                             static_cast<uint8_t>(m_realColor.g * parentColor.g / 255),
                             static_cast<uint8_t>(m_realColor.b * parentColor.b / 255));
  if (!m_cascadeColor) return;
  for (Node* child : m_children) child->updateDisplayedColor(m_displayedColor);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
  if (enabled == m_cascadeOpacity) return;
  m_cascadeOpacity = enabled;
  // Children show their own opacity again when cascading stops.
  for (Node* child : m_children) child->updateDisplayedOpacity(enabled ? m_displayedOpacity : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
  if (enabled == m_cascadeColor) return;
  m_cascadeColor = enabled;
  for (Node* child : m_children) child->updateDisplayedColor(enabled ? m_displayedColor : Color3B::white());
}

// ---- life ----

void Node::onEnter() {
  // Reset before the children are entered, so that a child added from one of these hooks does not
  // get the transition hook early.
  m_transitionFinished = false;
  // Set before the children are entered: a child added by a hook is then entered by insertChild()
  // itself. That child is not in the snapshot, and the test of m_running keeps one that was
  // removed and added again from entering twice.
  m_running = true;
  resume();
  const std::vector<Node*> snapshot = retainedChildren();
  for (Node* child : snapshot) {
    if (child->m_parent == this && !child->m_running) child->onEnter();
  }
  releaseAll(snapshot);
}

void Node::onEnterTransitionDidFinish() {
  // Set before the walk, so children added by these hooks get the call from insertChild() instead.
  m_transitionFinished = true;
  const std::vector<Node*> snapshot = retainedChildren();
  for (Node* child : snapshot) {
    if (child->m_parent == this) child->onEnterTransitionDidFinish();
  }
  releaseAll(snapshot);
}

void Node::onExitTransitionDidStart() {
  const std::vector<Node*> snapshot = retainedChildren();
  for (Node* child : snapshot) {
    if (child->m_parent == this) child->onExitTransitionDidStart();
  }
  releaseAll(snapshot);
}

void Node::onExit() {
  pause();
  // Cleared before the walk, so a child added by an exit hook is not entered under a node that is
  // leaving.
  m_running = false;
  const std::vector<Node*> snapshot = retainedChildren();
  for (Node* child : snapshot) {
    if (child->m_parent == this && child->m_running) child->onExit();
  }
  releaseAll(snapshot);
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  getEventDispatcher()->removeEventListenersForTarget(this);
  const std::vector<Node*> snapshot = retainedChildren();
  // Unlike the life hooks, this does not check the parent: a child detached during the loop is
  // still cleaned up. The tree and the running state stay as they are.
  for (Node* child : snapshot) child->cleanup();
  releaseAll(snapshot);
}

// ---- scheduling ----

void Node::update(float) {}

// The last argument starts the update paused while the node is not running; resume(), called from
// onEnter(), sets it going.
void Node::scheduleUpdateWithPriority(int priority) { m_scheduler->scheduleUpdate<Node>(this, priority, !m_running); }

void Node::unscheduleUpdate() { m_scheduler->unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
  m_scheduler->schedule(std::move(callback), this, interval, repeat, delay, !m_running, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
  schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0.f, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
  // Repeat 0 means no further calls after the first, so the interval does not matter.
  schedule(std::move(callback), 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { m_scheduler->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { m_scheduler->unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const { return m_scheduler->isScheduled(key, this); }

// ---- actions ----

Action* Node::runAction(Action* action) {
  if (action == nullptr) {
    log(LogLevel::Error, "Node", "runAction: the action is null");
    return nullptr;
  }
  // An action given to a node outside a running scene is added paused and starts to advance once
  // onEnter() resumes the node.
  m_actionManager->addAction(action, this, !m_running);
  return action;
}

void Node::stopAction(Action* action) { m_actionManager->removeAction(action); }

void Node::stopActionByTag(int tag) { m_actionManager->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { m_actionManager->removeAllActionsByTag(tag, this); }

void Node::stopAllActions() { m_actionManager->removeAllActionsFromTarget(this); }

Action* Node::getActionByTag(int tag) const { return m_actionManager->getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const { return m_actionManager->getNumberOfRunningActionsInTarget(this); }

void Node::pause() {
  // Schedules, actions and listeners are paused together here and resumed together in resume(); a
  // change to one function needs its counterpart in the other.
  m_scheduler->pauseTarget(this);
  m_actionManager->pauseTarget(this);
  getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
  m_scheduler->resumeTarget(this);
  m_actionManager->resumeTarget(this);
  getEventDispatcher()->resumeEventListenersForTarget(this);
}

void Node::setScheduler(Scheduler* scheduler) {
  if (scheduler == nullptr) {
    log(LogLevel::Error, "Node", "setScheduler: the scheduler is null");
    return;
  }
  if (scheduler == m_scheduler) return;
  // The new scheduler is retained first, and the old one is released only after the move, since
  // releasing it may destroy it. setActionManager() keeps the same order.
  scheduler->retain();
  m_scheduler->transferTarget(this, scheduler);
  m_scheduler->release();
  m_scheduler = scheduler;
}

void Node::setActionManager(ActionManager* manager) {
  if (manager == nullptr) {
    log(LogLevel::Error, "Node", "setActionManager: the action manager is null");
    return;
  }
  if (manager == m_actionManager) return;
  manager->retain();
  m_actionManager->transferTarget(this, manager);
  m_actionManager->release();
  m_actionManager = manager;
}

EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance().getEventDispatcher(); }

// ---- drawing ----

void Node::setVisible(bool visible) {
  // Hidden nodes are skipped by visit() and so miss the dirty flags of moving ancestors. Marking
  // the node here makes the first visit after showing it recompute the world matrix.
  if (visible && !m_visible) m_transformChangedSinceVisit = true;
  m_visible = visible;
}

// Inlined into visit(): one call a child is the virtual visit() itself.
__attribute__((always_inline)) inline void Node::visitChild(size_t index, Renderer* renderer, uint32_t flags) {
  // Large trees are bound by memory latency: fetch a later sibling while this one is visited.
  constexpr size_t kPrefetchDistance = 4;
  // The bound has to be checked because the list entry itself is read to get the address to fetch.
  if (index + kPrefetchDistance < m_children.size()) __builtin_prefetch(m_children[index + kPrefetchDistance]);
  m_children[index]->visit(renderer, m_modelView, flags);
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!m_visible) return;
  uint32_t flags = parentFlags;
  // Two flags are needed: any getter that asks for the local matrix between frames clears
  // m_transformDirty, while m_transformChangedSinceVisit lasts until the next visit. A set bit
  // goes down to the whole visible subtree, since a moved parent moves its children.
  if (m_transformChangedSinceVisit || m_transformDirty) flags |= kVisitTransformDirty;
  if ((flags & kVisitTransformDirty) != 0) {
    const Mat4& local = getNodeToParentTransform();
    // The short product is valid only for a flat local matrix; the parent's may be anything.
    m_modelView = isFlatTransform() ? parentTransform.multiplyFlat(local) : parentTransform * local;
  }
  // Cleared before draw() and the children run, so a move made by them is kept for the next frame.
  m_transformChangedSinceVisit = false;
  if (m_children.empty()) {
    draw(renderer, m_modelView, flags);
    return;
  }
  sortChildrenIfNeeded();
  size_t i = 0;
  // The index carries on from this loop into the one after draw(), so children sorted as -2, -1,
  // 0, 3 are split into two behind the node and two in front.
  for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i) visitChild(i, renderer, flags);
  draw(renderer, m_modelView, flags);
  for (; i < m_children.size(); ++i) visitChild(i, renderer, flags);
}

void Node::draw(Renderer*, const Mat4&, uint32_t) {}

void Node::walkInDrawOrder(const std::function<void(Node*)>& visitor) {
  // The split has to match the one in visit(), or the order reported here would differ from the
  // order drawn. Visibility is not tested.
  sortChildrenIfNeeded();
  size_t i = 0;
  for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i) m_children[i]->walkInDrawOrder(visitor);
  visitor(this);
  for (; i < m_children.size(); ++i) m_children[i]->walkInDrawOrder(visitor);
}

}  // namespace brio
