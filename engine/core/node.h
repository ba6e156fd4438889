// The scene-graph node: a transform, children, life hooks, and shorthands for scheduling, actions and listeners.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/mat4.h"
#include "engine/core/ref.h"
#include "engine/core/types.h"

namespace brio {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scheduler;

// Flags passed down by visit(): what changed above a node since the last frame.
enum VisitFlags : uint32_t {
  kVisitTransformDirty = 1u << 0,  // the parent's world transform changed
};

// Geometry: a node has a content size; its anchor point (normalised, default (0, 0)) is the point of the content that
// sits at its position in the parent and around which it scales and rotates. Angles are in degrees, clockwise.
// Children are drawn in order of local z, then order of arrival; those with a negative local z before the node's own
// draw(). A node retains its children, its user object, its scheduler and its action manager.
// Engine thread only.
class Node : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  static Node* create();
  Node();
  ~Node() override;
  // Two-phase creation; subclasses override and call the base. Returns false on failure.
  virtual bool init();

  // Identity.
  void setName(const std::string& name) { name_ = name; }
  const std::string& getName() const { return name_; }
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  // Opaque pointer, not owned.
  void setUserData(void* data) { userData_ = data; }
  void* getUserData() const { return userData_; }
  // Retained until replaced or the node is destroyed.
  void setUserObject(Ref* object);
  Ref* getUserObject() const { return userObject_; }

  // Children. Adding nullptr or a node that already has a parent logs an error and does nothing.
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  virtual void addChild(Node* child, int localZOrder, const std::string& name);
  // Exits a running child, cleans it up when asked (stops its actions, schedules and listeners), and releases it.
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(const std::string& name, bool cleanup = true);
  virtual void removeAllChildren();
  void removeAllChildrenWithCleanup(bool cleanup);
  void removeFromParent();
  void removeFromParentAndCleanup(bool cleanup);
  // Ordered by local z, then order of arrival (sorted on access).
  const std::vector<Node*>& getChildren() const;
  size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  // Direct children only; the first match in child order.
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  // Depth-first, pre-order over all descendants.
  Node* findChildByNameRecursive(const std::string& name) const;
  // Changes a child's local z and makes it the latest arrival among equals.
  void reorderChild(Node* child, int localZOrder);
  void setLocalZOrder(int z);
  int getLocalZOrder() const { return localZOrder_; }
  // Order among all nodes for drawing and touches; higher is in front. Default 0.
  void setGlobalZOrder(float z);
  float getGlobalZOrder() const { return globalZOrder_; }

  // Geometry (points, in the parent's space).
  // Inline: actions set positions of many nodes every frame.
  void setPosition(const Vec2& position) {
    usesNormalizedPosition_ = false;
    if (position == position_) return;
    position_ = position;
    markTransformDirty();
  }
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return position_; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  // Position as a fraction of the parent's content size; applied whenever the parent's size or this value changes.
  void setNormalizedPosition(const Vec2& normalized);
  const Vec2& getNormalizedPosition() const { return normalizedPosition_; }
  void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return anchorPoint_; }
  Vec2 getAnchorPointInPoints() const {
    return Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
  }
  // When set, the position places the node's origin (bottom-left of its content) instead of its anchor point; the
  // anchor stays the pivot of scale and rotation (layers, scenes).
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return contentSize_; }

  void setScale(float scale);
  void setScale(float scaleX, float scaleY);
  void setScaleX(float scaleX);
  void setScaleY(float scaleY);
  // getScale() is meaningful when both scales are equal; it returns the x scale.
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // Clockwise degrees; sets both rotation skews.
  void setRotation(float degrees);
  float getRotation() const { return rotationSkewX_; }
  // Rotates the x axis (skew x) or the y axis (skew y) only; 180 on one axis mirrors the node.
  void setRotationSkewX(float degrees);
  void setRotationSkewY(float degrees);
  float getRotationSkewX() const { return rotationSkewX_; }
  float getRotationSkewY() const { return rotationSkewY_; }
  // x and y: 3D rotations around those axes (a card flip turns around y); z: the clockwise 2D rotation.
  void setRotation3D(const Vec3& degrees);
  Vec3 getRotation3D() const { return Vec3(rotationX3D_, rotationY3D_, rotationSkewX_); }
  // Shear angles in degrees.
  void setSkewX(float degrees);
  void setSkewY(float degrees);
  float getSkewX() const { return skewX_; }
  float getSkewY() const { return skewY_; }

  // Appearance. Displayed opacity/colour = own value times the parent's displayed one when the parent cascades.
  // Overrides of the virtual setters must call the base.
  virtual void setVisible(bool visible);
  bool isVisible() const { return visible_; }
  virtual void setOpacity(uint8_t opacity);
  uint8_t getOpacity() const { return realOpacity_; }
  uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
  virtual void setColor(const Color3B& color);
  const Color3B& getColor() const { return realColor_; }
  const Color3B& getDisplayedColor() const { return displayedColor_; }
  void setCascadeOpacityEnabled(bool enabled);
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeColorEnabled(bool enabled);
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  // Recomputes the displayed value from the parent's and passes it on to cascading children.
  virtual void updateDisplayedOpacity(uint8_t parentOpacity);
  virtual void updateDisplayedColor(const Color3B& parentColor);

  // Transforms (cached; recomputed when a geometry property changes).
  const Mat4& getNodeToParentTransform() const {
    if (transformDirty_) computeNodeToParent();
    return nodeToParent_;
  }
  Mat4 getParentToNodeTransform() const;
  Mat4 getNodeToWorldTransform() const;
  Mat4 getWorldToNodeTransform() const;
  // World point to this node's space (origin at the bottom-left of the content), and back.
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  // The same with the origin at the anchor point.
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  // The content rectangle transformed into the parent's space (axis-aligned hull).
  Rect getBoundingBox() const;
  // The content rectangle transformed into world space (axis-aligned hull).
  Rect getWorldBoundingBox() const;

  // Life. onEnter: the node (and then its children) joined a running scene; it resumes its schedules, actions and
  // listeners. onExit: it left; they are paused. cleanup(): stops actions, schedules and listeners of the node and
  // its descendants. Overrides must call the base.
  bool isRunning() const { return running_; }
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  virtual void cleanup();

  // Called by the scheduler once per frame after scheduleUpdate(). Seconds of scheduler time.
  virtual void update(float dt);
  void scheduleUpdate() { scheduleUpdateWithPriority(0); }
  // Lower priorities run first.
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  // See Scheduler::schedule. Timers of a node not running start paused.
  void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                const std::string& key);
  // Every interval seconds, until unscheduled.
  void schedule(std::function<void(float)> callback, float interval, const std::string& key);
  // Once, after delay seconds.
  void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  void unscheduleAllCallbacks();
  bool isScheduled(const std::string& key) const;

  // Actions run on the node's action manager. runAction returns its argument.
  Action* runAction(Action* action);
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActionsByTag(int tag);
  void stopAllActions();
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;

  // Pauses / resumes this node's schedules, actions and scene-graph listeners (not its children's).
  virtual void pause();
  virtual void resume();

  // Private scheduler / action manager (time control). Switching moves the running schedules / actions over.
  void setScheduler(Scheduler* scheduler);
  Scheduler* getScheduler() const { return scheduler_; }
  void setActionManager(ActionManager* manager);
  ActionManager* getActionManager() const { return actionManager_; }
  EventDispatcher* getEventDispatcher() const;

  // Drawing. visit() skips invisible nodes, updates the world transform and draws children with negative local z,
  // then draw(), then the other children. draw() of a plain node draws nothing.
  virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
  virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
  // The world transform computed by the last visit().
  const Mat4& getModelViewTransform() const { return modelView_; }

  // Calls visitor on this node and its descendants in draw order (children with negative local z, the node, the
  // other children), invisible ones included. The visitor must not change the tree.
  void walkInDrawOrder(const std::function<void(Node*)>& visitor);

 private:
  // The event dispatcher numbers nodes in draw order to sort scene-graph listeners front to back.
  friend class EventDispatcher;

  void insertChild(Node* child, int localZOrder);
  void visitChild(size_t index, Renderer* renderer, uint32_t flags);
  void sortChildrenIfNeeded() const;
  void markTransformDirty() {
    transformDirty_ = true;
    transformChangedSinceVisit_ = true;
  }
  void applyNormalizedPosition();
  void computeNodeToParent() const;
  // The general case of computeNodeToParent(): rotation skews, 3D turns or shear.
  void computeTurnedNodeToParent() const;
  // No 3D turn and no shear: the node-to-parent transform is a 2D affine one.
  bool isFlatTransform() const {
    return rotationX3D_ == 0.f && rotationY3D_ == 0.f && skewX_ == 0.f && skewY_ == 0.f;
  }
  void exitAndDetach(Node* child, bool cleanup);
  void applyCascadeTo(Node* child) const;
  std::vector<Node*> retainedChildren() const;
  static void releaseAll(const std::vector<Node*>& nodes);

  // Touched every frame by visit() and the actions: kept together, first.
  bool running_ = false;
  bool visible_ = true;
  mutable bool transformDirty_ = true;
  bool transformChangedSinceVisit_ = true;
  mutable bool childrenOrderDirty_ = false;
  bool ignoreAnchorPointForPosition_ = false;
  bool usesNormalizedPosition_ = false;  // written by every setPosition()
  int localZOrder_ = 0;
  mutable std::vector<Node*> children_;
  Vec2 position_;
  Vec2 anchorPoint_;
  Size contentSize_;
  float scaleX_ = 1.f;
  float scaleY_ = 1.f;
  float rotationSkewX_ = 0.f;
  float rotationSkewY_ = 0.f;
  float rotationX3D_ = 0.f;
  float rotationY3D_ = 0.f;
  float skewX_ = 0.f;
  float skewY_ = 0.f;
  mutable Mat4 nodeToParent_;
  Mat4 modelView_;

  Node* parent_ = nullptr;
  uint64_t orderOfArrival_ = 0;
  float globalZOrder_ = 0.f;
  unsigned eventOrder_ = 0;  // written by the event dispatcher's last walk
  Vec2 normalizedPosition_;
  bool transitionFinished_ = false;

  uint8_t realOpacity_ = 255;
  uint8_t displayedOpacity_ = 255;
  bool cascadeOpacity_ = false;
  bool cascadeColor_ = false;
  Color3B realColor_;
  Color3B displayedColor_;

  std::string name_;
  int tag_ = kInvalidTag;
  void* userData_ = nullptr;
  Ref* userObject_ = nullptr;
  Scheduler* scheduler_ = nullptr;
  ActionManager* actionManager_ = nullptr;
};

}  // namespace brio
