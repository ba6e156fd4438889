// The layout type table's ids: every real type name a node map's "Type" may hold, with the id it stands for. The
// ids are the layout editor's: never renumber.
#pragma once

enum EditorRealTypeID : int {
  EditorRealTypeID_None = -1,  // a name not in the table
  EditorRealTypeID_EditorRes = 0,
  EditorRealTypeID_Sprite = 10,
  EditorRealTypeID_Scale9Sprite = 11,
  EditorRealTypeID_SpriteButton = 20,
  EditorRealTypeID_StretchButton = 21,
  EditorRealTypeID_SpriteButtonRedPoint = 22,
  EditorRealTypeID_StretchButtonRedPoint = 23,
  EditorRealTypeID_NumberAtlas = 30,
  EditorRealTypeID_LoadingBar = 40,
  EditorRealTypeID_VerinLoadingBar = 41,
  EditorRealTypeID_EditBox = 50,
  EditorRealTypeID_VerinEditBoxSuit = 51,
  EditorRealTypeID_ClippingNode = 60,
  EditorRealTypeID_MotionStreak = 70,
  EditorRealTypeID_Node = 1000,
  EditorRealTypeID_EPoint = 1010,
  EditorRealTypeID_VerinLabel = 1020,
  EditorRealTypeID_ScrollContainer = 1030,
  EditorRealTypeID_Layout = 1040,
  EditorRealTypeID_SpineNode = 1050,
  EditorRealTypeID_GhostSpine = 1051,
  EditorRealTypeID_ParticleNode = 1060,
  EditorRealTypeID_ClippingRectangleNode = 1070,
};
