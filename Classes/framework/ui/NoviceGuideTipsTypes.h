// The tutorial overlay's default tip builders: an arrow that points at a button, an animated hand over an area,
// and empty placeholder nodes for dialogs and refused touches and keys. The game installs its own button tip builder
// instead and never binds these; they are complete all the same.
#pragma once

#include <memory>

#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "framework/ui/NoviceGuideInfo.h"

// Engine thread only. Each node is made once, on first use, and held (one reference) until clearNodes().
class NoviceGuideTipsTypes {
 public:
  static constexpr const char* kArrowFrame = "guide_arrow.png";
  static constexpr const char* kHandFrame = "xsyd_hand_0.png";
  static constexpr const char* kHandFramePattern = "xsyd_hand_%d.png";
  static constexpr const char* kHandAnimation = "GuideHand";
  static constexpr float kTipGlobalZOrder = 20.f;

  // Made on first use, kept until destroyInstance() or exit.
  static NoviceGuideTipsTypes* getInstance();
  // Drops the nodes and unsets all seven callbacks of the overlay (when one exists).
  static void destroyInstance();

  // Installs the seven defaults on the overlay.
  void bindAllCallbacks();
  // Releases and forgets every node held.
  void clearNodes();

  // tipsStyle above 1: a new empty node; otherwise the held placeholder.
  brio::Node* _dialogCallback(const NoviceGuideInfo& step);
  // tipsStyle above 1: a new empty node; otherwise the arrow placed at the current target.
  brio::Node* _buttonCallback(const NoviceGuideInfo& step);
  // tipsStyle above 1: a new empty node; otherwise the hand placed at the target or the step's touch rectangle.
  brio::Node* _areaCallback(const NoviceGuideInfo& step);
  brio::Node* _wrongTipsNodeForTouch(const brio::Vec2& point);
  brio::Node* _wrongTipsNodeForKey(int keyCode);
  void _onPublicFinishStepCallback(const NoviceGuideInfo& /*step*/) {}
  void _onPublicTriggerCallback(const NoviceGuideInfo& /*step*/) {}

 private:
  static brio::Node* heldPlaceholder(brio::RefPtr<brio::Node>& held);
  void makeArrow();
  void makeHand();
  void placeArrowAroundTarget(const brio::Node* target, int direction);

  brio::RefPtr<brio::Sprite> m_hand;
  brio::RefPtr<brio::Node> m_arrowHolder;
  brio::RefPtr<brio::Sprite> m_arrow;
  brio::RefPtr<brio::Node> m_dialogNode;
  brio::RefPtr<brio::Node> m_wrongTouchNode;
  brio::RefPtr<brio::Node> m_wrongKeyNode;

  static std::shared_ptr<NoviceGuideTipsTypes> m_instance;
};
