// What the role and bullet tables take from their layout templates: a template is a node map of the player's
// layout layer group (UserInfo), found by the row's "res"; its children, by node name, carry the image, the
// collision shape, anchor points and small settings in their extension texts. Engine thread; the views point into
// the layer group and stay valid until it is reloaded.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/types.h"
#include "framework/tables/VerinValueMap.h"

class CollideShape;

class TableTemplates {
 public:
  // Length from which an extension text carries a scale: the number starts at its tenth character.
  static constexpr std::size_t kScaleTextLength = 10;

  // The template named res; the empty view for an empty name or one the layer group does not hold.
  static VerinValueMap find(const std::string& res);
  // The first node map named name below the template, depth first; the empty view when none.
  static VerinValueMap child(const VerinValueMap& tmpl, const char* name);
  // A node map's "X" and "Y"; (0, 0) for the empty view.
  static brio::Vec2 position(const VerinValueMap& node);
  // The text under a node map's "EX" then "ET"; "" when absent.
  static std::string extensionText(const VerinValueMap& node);
  // The number that starts at the tenth character of a text of at least ten characters; 1 for a shorter text.
  static float scaleFromText(const std::string& text);
  // The collision shape of a node map, made by the installed shape maker (StaticInfoManager); none for the empty
  // view or when no maker is installed (logged as a failed check).
  static std::shared_ptr<CollideShape> shape(const VerinValueMap& node);

  TableTemplates() = delete;
};
