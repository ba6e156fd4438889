// Path constraints lay a chain of bones along the path attachment their target slot shows: position, spacing and
// rotate modes, mixes, open and closed paths, constant speed or the curves' own parameter, deformed paths, the
// constraint timelines, and what reaches the frame buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/skeleton/skeleton_runtime.h"
#include "skeleton_draw_fixture.h"

namespace brio {
namespace {

using test::RGBA;
using namespace test::colors;

constexpr float kPi = 3.14159265358979323846f;

// Vertices of a straight open path from (0, 0) to (100, 0) with its handles at the thirds, so the curve's parameter
// runs at constant speed; one more length for the unused closing curve.
const char* kLine = R"("vertexCount": 6, "vertices": [-33.333333, 0, 0, 0, 33.333333, 0, 66.666667, 0, 100, 0,
    133.333333, 0], "lengths": [100, 200])";

// Three bones of length 20 in a row along x (a at the origin, b at 20, c at 40) constrained to the path of the slot
// "rail"; `constraint` and `path` add their own members.
std::string chainJson(const std::string& constraint, const std::string& path = kLine) {
  return R"({"skeleton": {"spine": "3.8.99"},
    "bones": [{"name": "root"}, {"name": "a", "parent": "root", "length": 20},
      {"name": "b", "parent": "a", "x": 20, "length": 20}, {"name": "c", "parent": "b", "x": 20, "length": 20},
      {"name": "tail", "parent": "c", "x": 20}],
    "slots": [{"name": "rail", "bone": "root", "attachment": "rail"}],
    "path": [{"name": "follow", "bones": ["a", "b", "c"], "target": "rail")" +
         (constraint.empty() ? "" : ", " + constraint) + R"(}],
    "skins": {"default": {"rail": {"rail": {"type": "path", )" +
         path + R"(}}}},
    "animations": {
      "slide": {"path": {"follow": {"position": [{"time": 0}, {"time": 1, "position": 0.5}],
                                    "spacing": [{"time": 0}, {"time": 1, "spacing": 10}],
                                    "mix": [{"time": 0, "rotateMix": 0, "translateMix": 0.5}]}}},
      "lift": {"deform": {"default": {"rail": {"rail": [{"time": 0, "vertices": [0, 10, 0, 10, 0, 10, 0, 10, 0, 10,
                                                                                0, 10]}]}}}}
    }})";
}

struct Placed {
  Vec2 a, b, c;
  float rotation;  // of bone a, degrees
};

std::shared_ptr<const SkeletonData> read(const std::string& json) {
  std::string error;
  auto data = SkeletonJson::read(json, nullptr, 1.f, &error);
  EXPECT_NE(data, nullptr) << error;
  return data;
}

void expectPlaced(Skeleton& skeleton, const Placed& expected, const std::string& label) {
  const Bone& a = *skeleton.findBone("a");
  const Bone& b = *skeleton.findBone("b");
  const Bone& c = *skeleton.findBone("c");
  EXPECT_NEAR(a.worldX(), expected.a.x, 1e-2f) << label;
  EXPECT_NEAR(a.worldY(), expected.a.y, 1e-2f) << label;
  EXPECT_NEAR(b.worldX(), expected.b.x, 1e-2f) << label;
  EXPECT_NEAR(b.worldY(), expected.b.y, 1e-2f) << label;
  EXPECT_NEAR(c.worldX(), expected.c.x, 1e-2f) << label;
  EXPECT_NEAR(c.worldY(), expected.c.y, 1e-2f) << label;
  EXPECT_NEAR(std::remainder(a.worldRotationX() - expected.rotation, 360.f), 0.f, 1e-2f) << label;
  // The tail, an unconstrained child, follows the moved c.
  const Vec2 tail = c.localToWorld(Vec2(20.f, 0.f));
  EXPECT_NEAR(skeleton.findBone("tail")->worldX(), tail.x, 1e-3f) << label;
  EXPECT_NEAR(skeleton.findBone("tail")->worldY(), tail.y, 1e-3f) << label;
}

TEST(PathConstraintTest, ModesPlaceTheChainAlongAStraightPath) {
  // A closed path there and back along the same line: the closing curve runs from (100, 0) back to the origin.
  const std::string closed = R"("closed": true, "vertexCount": 6, "vertices": [33.333333, 0, 0, 0, 33.333333, 0,
      66.666667, 0, 100, 0, 66.666667, 0], "lengths": [100, 200])";
  // A vertical path at x 50, from (50, 0) up to (50, 100).
  const std::string vertical = R"("vertexCount": 6, "vertices": [50, -33.333333, 50, 0, 50, 33.333333, 50, 66.666667,
      50, 100, 50, 133.333333], "lengths": [100, 200])";
  struct Case {
    std::string constraint;
    std::string path;
    Placed placed;
  };
  const Case cases[] = {
      {"", kLine, {{0, 0}, {20, 0}, {40, 0}, 0}},
      {R"("position": 0.1)", kLine, {{10, 0}, {30, 0}, {50, 0}, 0}},
      {R"("positionMode": "fixed", "position": 25, "spacingMode": "fixed", "spacing": 30)",
       kLine,
       {{25, 0}, {55, 0}, {85, 0}, 0}},
      {R"("spacingMode": "percent", "spacing": 0.25)", kLine, {{0, 0}, {25, 0}, {50, 0}, 0}},
      {R"("spacing": 5, "rotation": 30)", kLine, {{0, 0}, {25, 0}, {50, 0}, 30}},
      // Past the end of an open path the chain goes on straight.
      {R"("position": 0.9)", kLine, {{90, 0}, {110, 0}, {130, 0}, 0}},
      {R"("position": -0.1)", kLine, {{-10, 0}, {10, 0}, {30, 0}, 0}},
      // A closed path wraps: on the way back the chain turns round.
      {R"("position": 0.65)", closed, {{70, 0}, {50, 0}, {30, 0}, 180}},
      {R"("position": 0.95)", closed, {{10, 0}, {10, 0}, {30, 0}, 180}},
      {"", vertical, {{50, 0}, {50, 20}, {50, 40}, 90}},
      // Half way from where the bones were (0, 20 and 40 along x) and half way round.
      {R"("rotateMix": 0.5, "translateMix": 0.5)", vertical, {{25, 0}, {35, 10}, {45, 20}, 45}},
      {R"("rotateMode": "chain")", vertical, {{50, 0}, {50, 20}, {50, 40}, 90}},
  };
  for (const Case& c : cases) {
    auto data = read(chainJson(c.constraint, c.path));
    ASSERT_NE(data, nullptr) << c.constraint;
    Skeleton skeleton(data);
    skeleton.updateWorldTransform();
    expectPlaced(skeleton, c.placed, c.constraint + " " + c.path.substr(0, 20));
  }
}

TEST(PathConstraintTest, ChainScaleStretchesBonesToTheirSpacing) {
  auto data = read(chainJson(R"("rotateMode": "chainScale", "spacingMode": "fixed", "spacing": 30)"));
  ASSERT_NE(data, nullptr);
  Skeleton skeleton(data);
  skeleton.updateWorldTransform();
  expectPlaced(skeleton, {{0, 0}, {30, 0}, {60, 0}, 0}, "chain scale");
  EXPECT_NEAR(skeleton.findBone("a")->worldScaleX(), 1.5f, 1e-3f);
  EXPECT_NEAR(skeleton.findBone("c")->worldScaleX(), 1.5f, 1e-3f);
}

TEST(PathConstraintTest, ConstantSpeedSpreadsByDistanceAndOtherwiseByTheCurvesParameter) {
  // Handles bunched at the far end: half way along the curve's parameter lies at x 83.75.
  const std::string bunched = R"("vertexCount": 6, "vertices": [-10, 0, 0, 0, 90, 0, 100, 0, 100, 0, 110, 0],
      "lengths": [100, 200])";
  struct Case {
    const char* speed;
    float x;
  };
  const Case cases[] = {{R"("constantSpeed": true)", 50.f}, {R"("constantSpeed": false)", 83.75f}};
  for (const Case& c : cases) {
    auto data = read(chainJson(R"("position": 0.5)", bunched + ", " + c.speed));
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(data);
    skeleton.updateWorldTransform();
    EXPECT_NEAR(skeleton.findBone("a")->worldX(), c.x, 0.5f) << c.speed;  // distances are measured piecewise
  }
}

TEST(PathConstraintTest, TimelinesKeyPositionSpacingAndMixesAndDeformMovesThePath) {
  auto data = read(chainJson(R"("spacingMode": "fixed", "spacing": 20)"));
  ASSERT_NE(data, nullptr);
  Skeleton skeleton(data);
  data->findAnimation("slide")->apply(skeleton, 0.5f, false, 1.f, true);
  PathConstraint& follow = skeleton.pathConstraints()[0];
  EXPECT_NEAR(follow.position, 0.25f, 1e-5f);
  EXPECT_NEAR(follow.spacing, 5.f, 1e-5f);
  EXPECT_FLOAT_EQ(follow.rotateMix, 0.f);
  EXPECT_FLOAT_EQ(follow.translateMix, 0.5f);
  skeleton.updateWorldTransform();
  // Half way from the setup places (0, 20, 40) to (25, 30, 35).
  expectPlaced(skeleton, {{12.5f, 0}, {25, 0}, {37.5f, 0}, 0}, "slide");

  skeleton.setToSetupPose();
  EXPECT_FLOAT_EQ(follow.position, 0.f);
  data->findAnimation("lift")->apply(skeleton, 0.f, false, 1.f, true);
  skeleton.updateWorldTransform();
  expectPlaced(skeleton, {{0, 10}, {20, 10}, {40, 10}, 0}, "lift");
}

TEST(PathConstraintTest, ASkinOnlyPathConstraintActsWhileItsSkinIsSet) {
  std::string json = chainJson(R"("skin": true)");
  json.replace(json.find(R"("skins": {"default": )"), 21, R"("skins": [{"name": "on", "path": ["follow"]},
      {"name": "default", "attachments": )");
  json.replace(json.find(R"(}}}},
    "animations")"),
               4, "}}}}]");
  auto data = read(json);
  ASSERT_NE(data, nullptr);
  Skeleton skeleton(data);
  skeleton.updateWorldTransform();
  EXPECT_FALSE(skeleton.pathConstraints()[0].active);
  ASSERT_TRUE(skeleton.setSkin("on"));
  skeleton.findBone("a")->x = 7.f;
  skeleton.updateWorldTransform();
  EXPECT_NEAR(skeleton.findBone("a")->worldX(), 0.f, 1e-3f) << "placed on the path again";
}

// The text with its first `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

TEST(PathConstraintTest, MalformedPathsAndConstraintsAreRefused) {
  struct Case {
    std::string json;
    const char* expected;
  };
  const Case cases[] = {
      {chainJson(R"("positionMode": "sideways")"), "unknown mode"},
      {replaced(chainJson(""), R"("target": "rail")", R"("target": "nowhere")"),
       "target slot \"nowhere\" is not defined"},
      {replaced(chainJson(""), R"("bones": ["a", "b", "c"])", R"("bones": ["a", "z"])"), "names an unknown bone"},
      {chainJson("", R"("vertexCount": 4, "vertices": [0, 0, 1, 1, 2, 2, 3, 3], "lengths": [1])"), "two or more"},
      {chainJson("", R"("vertexCount": 6, "vertices": [0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5])"), "without \"lengths\""},
      {chainJson("", R"("vertexCount": 6, "vertices": [0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5], "lengths": [1])"),
       "does not match"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(SkeletonJson::read(c.json, nullptr, 1.f, &error), nullptr) << c.expected;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

class PathConstraintDrawTest : public test::SkeletonDrawTest {};

TEST_F(PathConstraintDrawTest, AChainFollowsACurvedPathOnScreen) {
  // A quarter circle of radius 60 round (64, 8), from (124, 8) up to (64, 68), as one bezier curve; each bone shows
  // a square of its own colour where it starts.
  const float k = 0.5523f * 60.f;
  char arc[512];
  std::snprintf(arc, sizeof(arc),
                R"("vertexCount": 6, "vertices": [124, %g, 124, 8, 124, %g, %g, 68, 64, 68, %g, 68],
                   "lengths": [94.25, 188.5])",
                8.f - k, 8.f + k, 64.f + k, 64.f - k);
  std::string json = chainJson(R"("position": 0.1, "spacing": 6)", arc);
  json.replace(json.find(R"("slots": [)"), 10, R"("slots": [{"name": "sa", "bone": "a", "attachment": "red"},
      {"name": "sb", "bone": "b", "attachment": "green"}, {"name": "sc", "bone": "c", "attachment": "blue"},)");
  json.replace(json.find(R"({"rail": {"rail": )"), 18, R"({"sa": {"red": {"width": 8, "height": 8}},
      "sb": {"green": {"width": 8, "height": 8}}, "sc": {"blue": {"width": 8, "height": 8}}, "rail": {"rail": )");
  const Image page = test::makeImage(12, 4, [](int x, int) { return x < 4 ? kRed : x < 8 ? kGreen : kBlue; });
  const std::string atlas = test::nearestAtlas("chain.png", 12, 4, "red 0 0 4 4\ngreen 4 0 4 4\nblue 8 0 4 4");
  SkeletonNode* node = show("chain", json, atlas, "chain.png", pngBytes(page), Vec2(0, 0));
  ASSERT_NE(node, nullptr);
  frame();
  const Skeleton& skeleton = node->getSkeleton();
  const RGBA colours[] = {kRed, kGreen, kBlue};
  float previousAngle = -1.f;
  for (int i = 0; i < 3; ++i) {
    const Bone& bone = skeleton.bones()[1 + i];
    const float dx = bone.worldX() - 64.f, dy = bone.worldY() - 8.f;
    EXPECT_NEAR(std::hypot(dx, dy), 60.f, 0.2f) << "bone " << i << " lies on the arc";
    const float angle = std::atan2(dy, dx);
    EXPECT_NEAR(std::remainder(bone.worldRotationX() - (angle + kPi / 2.f) * 180.f / kPi, 360.f), 0.f, 1.f)
        << "bone " << i << " runs along the arc";
    EXPECT_GT(angle, previousAngle + 0.3f) << "26 points further along the arc";
    previousAngle = angle;
    expectPixel(int(std::lround(bone.worldX())), int(std::lround(bone.worldY())), colours[i]);
  }
}

}  // namespace
}  // namespace brio
