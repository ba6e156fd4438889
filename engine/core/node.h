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
  void setName(const std::string& name) { m_name = name; }
  const std::string& getName() const { return m_name; }
  void setTag(int tag) { m_tag = tag; }
  int getTag() const { return m_tag; }
  // Opaque pointer, not owned.
  void setUserData(void* data) { m_userData = data; }
  void* getUserData() const { return m_userData; }
  // Retained until replaced or the node is destroyed.
  void setUserObject(Ref* object);
  Ref* getUserObject() const { return m_userObject; }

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
  size_t getChildrenCount() const { return m_children.size(); }
  Node* getParent() const { return m_parent; }
  // Direct children only; the first match in child order.
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  // Depth-first, pre-order over all descendants.
  Node* findChildByNameRecursive(const std::string& name) const;
  // Changes a child's local z and makes it the latest arrival among equals.
  void reorderChild(Node* child, int localZOrder);
  void setLocalZOrder(int z);
  int getLocalZOrder() const { return m_localZOrder; }
  // Order among all nodes for drawing and touches; higher is in front. Default 0.
  void setGlobalZOrder(float z);
  float getGlobalZOrder() const { return m_globalZOrder; }

  // Geometry (points, in the parent's space).
  // Inline: actions set positions of many nodes every frame.
  void setPosition(const Vec2& position) {
    m_usesNormalizedPosition = false;
    if (position == m_position) return;
    m_position = position;
    markTransformDirty();
  }
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return m_position; }
  void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
  void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
  float getPositionX() const { return m_position.x; }
  float getPositionY() const { return m_position.y; }
  // Position as a fraction of the parent's content size; applied whenever the parent's size or this value changes.
  void setNormalizedPosition(const Vec2& normalized);
  const Vec2& getNormalizedPosition() const { return m_normalizedPosition; }
  // Virtual for widgets that place their children by it; overrides call the base.
  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return m_anchorPoint; }
  Vec2 getAnchorPointInPoints() const {
    return Vec2(m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height);
  }
  // When set, the position places the node's origin (bottom-left of its content) instead of its anchor point; the
  // anchor stays the pivot of scale and rotation (layers, scenes).
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }
  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return m_contentSize; }

  void setScale(float scale);
  void setScale(float scaleX, float scaleY);
  void setScaleX(float scaleX);
  void setScaleY(float scaleY);
  // getScale() is meaningful when both scales are equal; it returns the x scale.
  float getScale() const { return m_scaleX; }
  float getScaleX() const { return m_scaleX; }
  float getScaleY() const { return m_scaleY; }
  // Clockwise degrees; sets both rotation skews.
  void setRotation(float degrees);
  float getRotation() const { return m_rotationSkewX; }
  // Rotates the x axis (skew x) or the y axis (skew y) only; 180 on one axis mirrors the node.
  void setRotationSkewX(float degrees);
  void setRotationSkewY(float degrees);
  float getRotationSkewX() const { return m_rotationSkewX; }
  float getRotationSkewY() const { return m_rotationSkewY; }
  // x and y: 3D rotations around those axes (a card flip turns around y); z: the clockwise 2D rotation.
  void setRotation3D(const Vec3& degrees);
  Vec3 getRotation3D() const { return Vec3(m_rotationX3D, m_rotationY3D, m_rotationSkewX); }
  // Shear angles in degrees.
  void setSkewX(float degrees);
  void setSkewY(float degrees);
  float getSkewX() const { return m_skewX; }
  float getSkewY() const { return m_skewY; }

  // Appearance. Displayed opacity/colour = own value times the parent's displayed one when the parent cascades.
  // Overrides of the virtual setters must call the base.
  virtual void setVisible(bool visible);
  bool isVisible() const { return m_visible; }
  virtual void setOpacity(uint8_t opacity);
  uint8_t getOpacity() const { return m_realOpacity; }
  uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
  virtual void setColor(const Color3B& color);
  const Color3B& getColor() const { return m_realColor; }
  const Color3B& getDisplayedColor() const { return m_displayedColor; }
  void setCascadeOpacityEnabled(bool enabled);
  bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
  void setCascadeColorEnabled(bool enabled);
  bool isCascadeColorEnabled() const { return m_cascadeColor; }
  // Recomputes the displayed value from the parent's and passes it on to cascading children.
  virtual void updateDisplayedOpacity(uint8_t parentOpacity);
  virtual void updateDisplayedColor(const Color3B& parentColor);

  // Transforms (cached; recomputed when a geometry property changes).
  const Mat4& getNodeToParentTransform() const {
    if (m_transformDirty) computeNodeToParent();
    return m_nodeToParent;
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
  bool isRunning() const { return m_running; }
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
  Scheduler* getScheduler() const { return m_scheduler; }
  void setActionManager(ActionManager* manager);
  ActionManager* getActionManager() const { return m_actionManager; }
  EventDispatcher* getEventDispatcher() const;

  // Drawing. visit() skips invisible nodes, updates the world transform and draws children with negative local z,
  // then draw(), then the other children. draw() of a plain node draws nothing.
  virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
  virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
  // The world transform computed by the last visit().
  const Mat4& getModelViewTransform() const { return m_modelView; }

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
    m_transformDirty = true;
    m_transformChangedSinceVisit = true;
  }
  void applyNormalizedPosition();
  void computeNodeToParent() const;
  // The general case of computeNodeToParent(): rotation skews, 3D turns or shear.
  void computeTurnedNodeToParent() const;
  // No 3D turn and no shear: the node-to-parent transform is a 2D affine one.
  bool isFlatTransform() const {
    return m_rotationX3D == 0.f && m_rotationY3D == 0.f && m_skewX == 0.f && m_skewY == 0.f;
  }
  void exitAndDetach(Node* child, bool cleanup);
  void applyCascadeTo(Node* child) const;
  std::vector<Node*> retainedChildren() const;
  static void releaseAll(const std::vector<Node*>& nodes);

  // Touched every frame by visit() and the actions: kept together, first.
  bool m_running = false;
  bool m_visible = true;
  mutable bool m_transformDirty = true;
  bool m_transformChangedSinceVisit = true;
  mutable bool m_childrenOrderDirty = false;
  bool m_ignoreAnchorPointForPosition = false;
  bool m_usesNormalizedPosition = false;  // written by every setPosition()
  int m_localZOrder = 0;
  mutable std::vector<Node*> m_children;
  Vec2 m_position;
  Vec2 m_anchorPoint;
  Size m_contentSize;
  float m_scaleX = 1.f;
  float m_scaleY = 1.f;
  float m_rotationSkewX = 0.f;
  float m_rotationSkewY = 0.f;
  float m_rotationX3D = 0.f;
  float m_rotationY3D = 0.f;
  float m_skewX = 0.f;
  float m_skewY = 0.f;
  mutable Mat4 m_nodeToParent;
  Mat4 m_modelView;

  Node* m_parent = nullptr;
  uint64_t m_orderOfArrival = 0;
  float m_globalZOrder = 0.f;
  unsigned m_eventOrder = 0;  // written by the event dispatcher's last walk
  Vec2 m_normalizedPosition;
  bool m_transitionFinished = false;

  uint8_t m_realOpacity = 255;
  uint8_t m_displayedOpacity = 255;
  bool m_cascadeOpacity = false;
  bool m_cascadeColor = false;
  Color3B m_realColor;
  Color3B m_displayedColor;

  std::string m_name;
  int m_tag = kInvalidTag;
  void* m_userData = nullptr;
  Ref* m_userObject = nullptr;
  Scheduler* m_scheduler = nullptr;
  ActionManager* m_actionManager = nullptr;
};

}  // namespace brio
