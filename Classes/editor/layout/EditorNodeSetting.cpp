/*
 * Builds engine node trees from layout node maps, and finds node maps by path and nodes by name.
 * createNodeFromDataMap makes one node through EditorOverrideSetting; loadFromDataMap then applies
 * the base keys, the type's keys, the actions and last the children, which come back to
 * createNodeFromDataMap through _addChildren. Functions that return nodes from a layer or project
 * file parse it into a local document that ends with the call, so a built node must not keep a
 * view of its map. buildPath and buildDepth are shared by all levels of a running build.
 */
#include "editor/layout/EditorNodeSetting.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "editor/actions/EditorActionSetting.h"
#include "editor/layout/EditorMapKeys.h"
#include "editor/layout/EditorOverrideSetting.h"
#include "editor/layout/EditorUserType.h"
#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/value.h"
#include "engine/render/animation.h"
#include "engine/render/motion_streak.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "framework/resources/AnimLoader.h"
#include "framework/save/DataCoder.h"
#include "framework/util/GameUtils.h"

// While true, createNodeFromDataMap loads a map's images before it makes the node. A node handed
// straight to loadFromDataMap skips that step, but the children built under it do not.
bool EditorNodeSetting::m_autoLoadRes = true;

namespace {

const char* const kTag = "EditorNodeSetting";
// Children nested deeper than this are not built: a layout that deep is broken, and building it would exhaust the
// stack.
constexpr int kMaxBuildDepth = 200;
// What is being built: the layer file (when building from one), then the names of the node maps down to the one
// being built. Engine thread only.
std::vector<std::string> buildPath;
// Moves in step with buildPath, since BuildLevel changes both.
int buildDepth = 0;

// One level of building while alive: a node map (its name) or a layer file.
class BuildLevel {
 public:
  explicit BuildLevel(std::string what) {
    ++buildDepth;
    buildPath.push_back(std::move(what));
  }
  ~BuildLevel() {
    --buildDepth;
    buildPath.pop_back();
  }
  // A copy would take one level off twice, because each destructor pops an entry.
  BuildLevel(const BuildLevel&) = delete;
  BuildLevel& operator=(const BuildLevel&) = delete;
  // Asked after the new level is counted, so level 200 is built and level 201 refused. A layer
  // file counts as a level too, which leaves 199 for the node maps below it.
  static bool tooDeep() { return buildDepth > kMaxBuildDepth; }
};

// A view that is a map but has no JSON value behind it is refused as well.
bool isJsonMap(const VerinValueMap& map) { return map.getJsonValue() != nullptr && map.isMap(); }

// Whether a view holds something: members, elements or a non-empty text.
bool isNotEmpty(const VerinValueMap& view) {
  if (view.hasError()) return false;
  if (view.isMap() || view.isVector()) return view.getMemberCount() > 0;
  return !view.asString().empty();
}

// The frame-name pattern of a frame name: the digits before the extension become "%d.png" (hero_run_05.png gives
// hero_run_ and the frames hero_run_<n>.png); the prefix is returned, the frame names are prefix + n + ".png".
std::string framePrefixOf(const std::string& frameName) {
  // Only digits directly before the last dot are cut: "walk1.2.png" gives "walk1.", and "idle.png"
  // gives "idle".
  const std::size_t dot = frameName.rfind('.');
  std::size_t end = dot == std::string::npos ? frameName.size() : dot;
  while (end > 0 && std::isdigit(static_cast<unsigned char>(frameName[end - 1])) != 0) --end;
  return frameName.substr(0, end);
}

// Appends the cached frame prefix<number>.png; false when the cache has none.
bool appendFrame(brio::Animation* animation, const std::string& prefix, long long number) {
  // The number is written without leading zeros, so 5 asks for hero_run_5.png.
  brio::SpriteFrame* frame = brio::SpriteFrameCache::getInstance().getSpriteFrameByName(
      prefix + std::to_string(number) + ".png");
  if (frame == nullptr) return false;
  animation->addSpriteFrame(frame);
  return true;
}

// One piece of a frame list: a number, or a range "a-b" counting up or down until the first missing frame.
void appendPiece(brio::Animation* animation, const std::string& prefix, const std::string& piece) {
  // The first dash splits the piece, so a negative number cannot be written: "-3" reads as the
  // range 0 to 3.
  const std::size_t dash = piece.find('-');
  if (dash == std::string::npos) {
    // The result is ignored: a missing single frame is skipped and the next pieces still count.
    appendFrame(animation, prefix, DataCoder::fastConvertStringToInt(piece.c_str()));
    return;
  }
  const long long from = DataCoder::fastConvertStringToInt(piece.substr(0, dash).c_str());
  const long long to = DataCoder::fastConvertStringToInt(piece.substr(dash + 1).c_str());
  const long long step = from <= to ? 1 : -1;
  // Both ends are included, as the end test follows the append: "5-3" gives 5, 4, 3 and "4-4"
  // gives 4 once. With frames 1 to 8 cached, "1-1000" stops at 9.
  for (long long n = from;; n += step) {
    if (!appendFrame(animation, prefix, n) || n == to) break;
  }
}

// The first member of map's "CHD" whose "Name" is name; the empty view when none or without a "CHD" map.
VerinValueMap childNamed(const VerinValueMap& map, const std::string& name) {
  VerinValueMap found;
  const VerinValueMap children = map["CHD"];
  if (!children.isMap()) return found;
  // Looks at direct children only. The callback returns true, which continues the walk, as long as
  // found is still the empty view.
  children.forEachWithBreak([&](const std::string&, const VerinValueMap& child) {
    const VerinValueMap childName = child["Name"];
    if (!childName.hasError() && childName.asString() == name) found = child;
    return found.hasError();
  });
  return found;
}

}  // namespace

brio::Node* EditorNodeSetting::createNodeFromDataMap(const VerinValueMap& nodeMap, bool withChildren,
                                                     bool includeEditorOnly) {
  if (!isJsonMap(nodeMap)) return nullptr;
  // A refused map drops its whole subtree. _addChildren passes false, so includeEditorOnly reaches
  // only the map given here, not the children below it.
  if (EditorMapKeys::flag(nodeMap, "OE") && !includeEditorOnly) return nullptr;
  // Must be a named local: it has to live until the return so that children built inside
  // loadFromDataMap count as deeper levels.
  const BuildLevel level(EditorMapKeys::text(nodeMap, "Name"));
  if (BuildLevel::tooDeep()) {
    brio::log(brio::LogLevel::Warn, kTag, "node \"%s\" nested deeper than %d levels: not built",
              EditorMapKeys::text(nodeMap, "Name").c_str(), kMaxBuildDepth);
    return nullptr;
  }
  // Comes before the creation, so that frames of the node's sheet can be in the cache when the
  // node is made.
  if (m_autoLoadRes) _autoLoadImages(nodeMap);
  brio::Node* node = EditorOverrideSetting::methodForCreateNode(nodeMap, nullptr);
  if (node == nullptr) return nullptr;
  loadFromDataMap(node, nodeMap, withChildren, true, nullptr, false);
  return node;
}

void EditorNodeSetting::loadFromDataMap(brio::Node* node, const VerinValueMap& nodeMap, bool withChildren,
                                        bool /*ignoredFlag*/, const char* typeName, bool skipBase) {
  if (node == nullptr || !isJsonMap(nodeMap)) return;
  // Goes first, so whatever the type's own step sets afterwards stands over the base keys.
  if (!skipBase) _applyBaseKeys(node, nodeMap);
  // A node with this marker skips the type's keys once; clearing the marker lets a later load of
  // the same node apply them.
  if (node->getUserData() == EditorUserType::kDoNotExtendMarker) {
    node->setUserData(nullptr);
  } else {
    EditorOverrideSetting::methodForSetNodeAdvance(nodeMap, node, typeName);
  }
  const VerinValueMap actions = nodeMap["EX"]["A"];
  // An empty "A" does not reach the action loader. The children of this map are added only
  // afterwards, so they are not there yet while the scripts load.
  if (isNotEmpty(actions)) EditorActionSetting::loadEditorActionsFromDataMap(node, actions);
  if (withChildren) _addChildren(node, nodeMap);
}

void EditorNodeSetting::_applyBaseKeys(brio::Node* node, const VerinValueMap& map) {
  using K = EditorMapKeys;
  // An absent key leaves the node's own value (the authoring tool writes every key).
  if (K::has(map, "Name")) node->setName(K::text(map, "Name"));
  if (K::has(map, "Tag")) node->setTag(K::toInt(map, "Tag"));
  // One key of a group is enough to set the whole group, and the absent one reads 0: "AX" of 0.5
  // alone gives the anchor (0.5, 0). Position, size and colour work the same way.
  if (K::has(map, "AX") || K::has(map, "AY"))
    node->setAnchorPoint(brio::Vec2(K::toFloat(map, "AX"), K::toFloat(map, "AY")));
  if (K::has(map, "X") || K::has(map, "Y")) node->setPosition(K::toFloat(map, "X"), K::toFloat(map, "Y"));
  if (K::has(map, "Z")) node->setLocalZOrder(K::toInt(map, "Z"));
  if (K::has(map, "SW") || K::has(map, "SH"))
    node->setContentSize(brio::Size(K::toFloat(map, "SW"), K::toFloat(map, "SH")));
  // A motion streak keeps its own opacity and rotation; the scale, colour and visibility keys
  // below still apply to it.
  if (dynamic_cast<brio::MotionStreak*>(node) == nullptr) {
    // Values wrap instead of being clamped: "256" gives 0 and "-1" gives 255.
    if (K::has(map, "OP")) node->setOpacity(K::byte(map, "OP"));
    if (K::has(map, "AG")) node->setRotation(K::toFloat(map, "AG"));
  }
  if (K::has(map, "ZX")) node->setScaleX(K::toFloat(map, "ZX"));
  if (K::has(map, "ZY")) node->setScaleY(K::toFloat(map, "ZY"));
  if (K::has(map, "CR") || K::has(map, "CG") || K::has(map, "CB")) {
    node->setColor(brio::Color3B(K::byte(map, "CR"), K::byte(map, "CG"), K::byte(map, "CB")));
  }
  // The text has to be a number: "1" shows the node, while a word such as "true" reads 0 and hides
  // it.
  if (K::has(map, "VB")) node->setVisible(K::flag(map, "VB"));
}

void EditorNodeSetting::_autoLoadImages(const VerinValueMap& nodeMap) {
  const std::string isp = EditorMapKeys::text(nodeMap, "ISP");
  const std::string sheet = EditorMapKeys::text(nodeMap, "PN");
  const std::string image = EditorMapKeys::text(nodeMap, "TN");
  // With "ISP" starting with 1 the image is loaded only along with its sheet: "TN" without "PN"
  // loads nothing. Otherwise "PN" is ignored and "TN" is loaded alone.
  if (!isp.empty() && isp[0] == '1') {
    if (!sheet.empty()) GameUtils::addImageToTextureCache(sheet, image);
  } else if (!image.empty()) {
    brio::TextureCache::getInstance().addImage(image);
  }
}

void EditorNodeSetting::_addChildren(brio::Node* node, const VerinValueMap& nodeMap) {
  nodeMap["CHD"].forEach([node](const std::string&, const VerinValueMap& child) {
    // Below the first level withChildren is always true. A child that makes no node is left out
    // and its siblings still follow.
    brio::Node* made = createNodeFromDataMap(child, true, false);
    if (made != nullptr) node->addChild(made);
  });
}

int EditorNodeSetting::setByResSetting(const VerinValueMap& nodeMap,
                                       const std::function<void(const std::string&)>& onFrame,
                                       const std::function<void(const std::string&)>& onFile,
                                       const std::function<void()>& onNone) {
  if (!nodeMap.isMap()) return -1;
  // "ISP" alone picks the branch: when it is set and "FN" is empty, onNone runs even if "TN" names
  // a file. The result is 1 for a frame, 2 for a file, 0 for neither and -1 for no map, in which
  // case no callback runs. An empty callback does not change the result.
  if (nodeMap["ISP"].asBool()) {
    const std::string frame = EditorMapKeys::text(nodeMap, "FN");
    if (!frame.empty()) {
      if (onFrame) onFrame(frame);
      return 1;
    }
  } else {
    const std::string file = EditorMapKeys::text(nodeMap, "TN");
    if (!file.empty()) {
      if (onFile) onFile(file);
      return 2;
    }
  }
  if (onNone) onNone();
  return 0;
}

brio::Animation* EditorNodeSetting::loadAnimFromDataMap(const VerinValueMap& nodeMap) {
  const VerinValueMap user = nodeMap["User"];
  const std::string name = EditorMapKeys::text(user, "S_AnimN");
  if (!name.empty()) {
    // A registered animation wins over the map's own frame list, so the first map built under a
    // name decides for later maps that share it.
    if (brio::Animation* shared = AnimLoader::getPublicAnim(name)) return shared;
  }
  const std::string frameName = EditorMapKeys::text(nodeMap, "FN");
  const std::string list = EditorMapKeys::text(user, "S_Anim");
  // Tested after the shared lookup, so a map with only "S_AnimN" can still use an animation
  // registered earlier.
  if (frameName.empty() || list.empty() || !EditorMapKeys::has(user, "F_AnimI")) return nullptr;
  std::vector<std::string> pieces;
  DataCoder::cutStringByFlag(list, pieces, ',');
  if (pieces.empty()) return nullptr;
  brio::Animation* animation = brio::Animation::create();
  const std::string prefix = framePrefixOf(frameName);
  // With "FN" hero_run_05.png, the list "1-3,7" appends hero_run_1.png, hero_run_2.png,
  // hero_run_3.png and hero_run_7.png in that order.
  for (const std::string& piece : pieces) appendPiece(animation, prefix, piece);
  animation->setLoops(1);
  animation->setRestoreOriginalFrame(false);
  animation->setDelayPerUnit(EditorMapKeys::toFloat(user, "F_AnimI"));
  if (!name.empty()) AnimLoader::addPublicAnim(animation, name);
  return animation;
}

std::string EditorNodeSetting::convertPointToString(const brio::Vec2& point) {
  DataCoder* coder = DataCoder::getInstance();
  // Writes x and y with a colon between them, the form convertSringToPoint splits again.
  std::string text = coder->fastConvertFloatToString(point.x, 2);
  text += ':';
  text += coder->fastConvertFloatToString(point.y, 2);
  return text;
}

brio::Vec2 EditorNodeSetting::convertSringToPoint(const std::string& text) {
  const std::size_t colon = text.find(':');
  // Text without a colon gives the default point, and a side without a number reads 0: "12.5:-3"
  // gives (12.5, -3) and ":4" gives (0, 4).
  if (colon == std::string::npos) return brio::Vec2();
  return brio::Vec2(DataCoder::fastConvertStringToFloat(text.substr(0, colon).c_str(), -1),
                    DataCoder::fastConvertStringToFloat(text.substr(colon + 1).c_str(), -1));
}

void EditorNodeSetting::getPointsMapFromNodeDataMap(std::map<int, brio::Vec2>& outMap, const VerinValueMap& nodeMap) {
  nodeMap["P"].forEach([&outMap](const std::string& key, const VerinValueMap& value) {
    // emplace keeps what is there: points already in outMap stay, and of the keys "1" and "01" the
    // first wins. A key without a number counts as 0.
    outMap.emplace(DataCoder::fastConvertStringToInt(key.c_str()), convertSringToPoint(value.asString()));
  });
}

std::string EditorNodeSetting::_convertResFileNameToAtlasFileName(const std::string& fileName) {
  return EditorOverrideSetting::_convertResFileNameToAtlasFileName(fileName);
}

// --- Layout files --------------------------------------------------------------------------------------------------

std::string EditorNodeSetting::editorFilePath(const std::string& name, const char* extension) {
  return "res/editor/" + name + extension;
}

bool EditorNodeSetting::_readLayerDocument(const std::string& path, rapidjson::Document& document) {
  if (!brio::FileUtils::getInstance().isFileExist(path)) return false;
  // Only an object root passes, so callers may look up members without testing the root again.
  return DataCoder::getInstance()->readJsonDocFromEncodeFile(path, document, true, true) && document.IsObject();
}

std::string EditorNodeSetting::buildingPath() {
  std::string path;
  // While a Button in a Panel of layer main is being built from its file, this gives
  // "res/editor/main.aet/Panel/Button"; outside a build it is empty.
  for (const std::string& part : buildPath) path += (path.empty() ? "" : "/") + part;
  return path;
}

brio::Node* EditorNodeSetting::createLayerFromJsonFile(const std::string& layerName) {
  rapidjson::Document document;
  const std::string path = editorFilePath(layerName, ".aet");
  if (!_readLayerDocument(path, document)) return nullptr;
  // Declared after the file was read and before the first child is built, so the file stands ahead
  // of its node names in buildPath.
  const BuildLevel level(path);
  return createLayerFromDataMap(VerinValueMap(static_cast<const rapidjson::Value&>(document)));
}

brio::Node* EditorNodeSetting::createLayerFromDataMap(const VerinValueMap& layerMap) {
  if (!isJsonMap(layerMap)) return nullptr;
  brio::Node* layer = brio::Node::create();
  // The visible size stands unless both "SW" and "SH" are present; one alone is ignored here,
  // unlike in _applyBaseKeys. The size is cut to whole numbers.
  layer->setContentSize(brio::Director::getInstance().getVisibleSize());
  layer->setName(EditorMapKeys::text(layerMap, "Name"));
  layer->setTag(EditorMapKeys::toInt(layerMap, "Tag"));
  if (EditorMapKeys::has(layerMap, "SW") && EditorMapKeys::has(layerMap, "SH")) {
    const int width = brio::Value(EditorMapKeys::text(layerMap, "SW")).asInt();
    const int height = brio::Value(EditorMapKeys::text(layerMap, "SH")).asInt();
    layer->setContentSize(brio::Size(float(width), float(height)));
  }
  // A layer does not pass through loadFromDataMap, so its other keys, "X" or "EX" for example,
  // have no effect here.
  _addChildren(layer, layerMap);
  return layer;
}

void EditorNodeSetting::createLayersFromProjectFile(const std::string& projectName,
                                                    std::vector<brio::RefPtr<brio::Node>>& layers,
                                                    std::vector<brio::RefPtr<brio::Node>>* resourceNodes) {
  rapidjson::Document document;
  // When the project file cannot be read, both vectors stay as they were; otherwise new entries
  // are appended to them.
  if (!_readLayerDocument(editorFilePath(projectName, ".aetp"), document)) return;
  const VerinValueMap root(static_cast<const rapidjson::Value&>(document));
  // Without a vector to hold them the "Res" nodes are not built at all. With one, they are built
  // before the layers, and the RefPtr keeps each autoreleased node alive.
  if (resourceNodes != nullptr) {
    root["Res"].forEach([resourceNodes](const std::string&, const VerinValueMap& value) {
      brio::Node* node = createNodeFromDataMap(value, true, false);
      if (node != nullptr) resourceNodes->emplace_back(node);
    });
  }
  root["CHD"].forEach([&layers](const std::string&, const VerinValueMap& value) {
    // Members of a project's "CHD" are layer names, not node maps. A layer that cannot be read is
    // left out, so positions in layers may differ from those in the file.
    brio::Node* layer = createLayerFromJsonFile(value.asString());
    if (layer != nullptr) layers.emplace_back(layer);
  });
}

brio::Node* EditorNodeSetting::createNodeByNameFromLayerJsonFile(const std::string& layerName, bool withChildren,
                                                                 const NamePath& path) {
  // Has to outlive found, which is a view into it.
  rapidjson::Document document;
  const VerinValueMap found = createDataMapByNameFromLayerJsonFile(document, layerName, path);
  if (found.hasError()) return nullptr;
  // An empty path means the layer itself, which is built with its children whatever withChildren
  // says.
  return path.empty() ? createLayerFromDataMap(found) : createNodeFromDataMap(found, withChildren, false);
}

VerinValueMap EditorNodeSetting::createDataMapByNameFromLayerJsonFile(rapidjson::Document& document,
                                                                      const std::string& layerName,
                                                                      const NamePath& path) {
  // The result points into the caller's document and is valid only while that document lives
  // unchanged.
  if (!_readLayerDocument(editorFilePath(layerName, ".aet"), document)) return VerinValueMap();
  const VerinValueMap root(static_cast<const rapidjson::Value&>(document));
  return path.empty() ? root : createDataMapByNameFromDataMap(root, path);
}

brio::Node* EditorNodeSetting::createNodeByNameFromDataMap(const VerinValueMap& nodeMap, bool withChildren,
                                                           const NamePath& path) {
  return createNodeFromDataMap(createDataMapByNameFromDataMap(nodeMap, path), withChildren, false);
}

VerinValueMap EditorNodeSetting::createDataMapByNameFromDataMap(const VerinValueMap& nodeMap, const NamePath& path) {
  // An empty path finds nothing here, while createDataMapByNameFromLayerJsonFile answers it with
  // the root.
  if (path.empty()) return VerinValueMap();
  VerinValueMap current = nodeMap;
  for (const std::string& name : path) {
    // Each name is sought only directly under the map found before, so the path Panel, Ok does not
    // find an Ok nested deeper. There is no stepping back: with two children named Panel, only the
    // first is searched.
    current = childNamed(current, name);
    if (current.hasError()) break;
  }
  return current;
}

// --- Built trees ---------------------------------------------------------------------------------------------------

void EditorNodeSetting::getNodeAndChildrenNameMap(brio::Node* node, NameMap& nameMap) {
  if (node == nullptr) return;
  std::vector<brio::Node*> pending{node};  // pre-order without recursion: the next node on top
  while (!pending.empty()) {
    brio::Node* current = pending.back();
    pending.pop_back();
    // Parents are entered before their children, so a parent wins over a descendant of the same
    // name; names already in nameMap from an earlier tree win over both.
    if (!current->getName().empty()) nameMap.emplace(current->getName(), current);
    const std::vector<brio::Node*>& children = current->getChildren();
    // Pushed in reverse so that the first child is on top: children a and b are taken as a, the
    // subtree of a, then b.
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

int EditorNodeSetting::setNodePointerWithMatchedNameMap(const std::unordered_map<std::string, brio::Node**>& wanted,
                                                        const NameMap& found, NameMap* matched) {
  int filled = 0;
  for (const auto& [name, slot] : wanted) {
    const auto hit = found.find(name);
    // A missing name leaves its pointer untouched, so callers should set the pointers to null
    // first. A null slot is not counted, even when its name is found.
    if (hit == found.end() || slot == nullptr) continue;
    *slot = hit->second;
    ++filled;
    if (matched != nullptr) matched->emplace(name, hit->second);
  }
  // Equals wanted.size() only when every wanted name was found and had a slot.
  return filled;
}
