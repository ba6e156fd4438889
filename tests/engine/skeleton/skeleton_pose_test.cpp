/*
 * Poses skeletons and compares the bones, vertices and constraint results with numbers worked out
 * by hand. The data comes from the hero fixture, from inline JSON or from structs filled in the
 * test, and a Skeleton built on it holds the changeable pose. Animations and direct writes change
 * local values, slot offsets or constraint mixes; updateWorldTransform then turns local values
 * into world ones and solves the constraints. World positions therefore need that call after a
 * change to a bone or constraint, while checks on local fields, mixes and attachments do without
 * it.
 */
#include "engine/skeleton/skeleton.h"

#include <gtest/gtest.h>

#include <cmath>

#include "skeleton_fixture.h"

namespace brio {
namespace {

// Absolute slack, not relative. Near 100 neighbouring floats are about 8e-6 apart, so 1e-4 leaves
// room for the rounding of a few sines and products. Checks that pass through constraints or
// wrapped angles use 1e-3 instead.
constexpr float kTolerance = 1e-4f;

TEST(SkeletonPoseTest, SetupPoseWorldTransformFollowsTheParent) {
  Skeleton skeleton(test::loadHero());
  skeleton.updateWorldTransform();
  const Bone* body = skeleton.findBone("body");
  const Bone* arm = skeleton.findBone("arm");
  // Stops the test here if a name is not found, because the lines below dereference both pointers.
  ASSERT_TRUE(body && arm);
  // body: at (100, 50) turned 90 degrees; arm: 20 along the body's x axis, which now points up.
  EXPECT_NEAR(body->worldX(), 100.f, kTolerance);
  EXPECT_NEAR(body->worldY(), 50.f, kTolerance);
  EXPECT_NEAR(arm->worldX(), 100.f, kTolerance);
  EXPECT_NEAR(arm->worldY(), 70.f, kTolerance);
  EXPECT_NEAR(arm->worldRotationX(), 90.f, kTolerance);
  // The tip is the arm's length along its own x axis: 10 up from (100, 70) gives (100, 80).
  const Vec2 tip = arm->localToWorld(Vec2(arm->data().length, 0.f));
  EXPECT_NEAR(tip.x, 100.f, kTolerance);
  EXPECT_NEAR(tip.y, 80.f, kTolerance);
  // Going back through the inverse has to return the local point (10, 0), so a mistake made in
  // just one of the two directions shows up here.
  const Vec2 back = arm->worldToLocal(tip);
  EXPECT_NEAR(back.x, 10.f, kTolerance);
  EXPECT_NEAR(back.y, 0.f, kTolerance);
}

TEST(SkeletonPoseTest, AnimatedRotateAndTranslateWithAParentMatchTheHandComputedPose) {
  auto data = test::loadHero();
  Skeleton skeleton(data);
  data->findAnimation("wave")->apply(skeleton, 0.5f, false, 1.f, true);
  // Applying the animation changes local values, so the world values below are right only after
  // this call.
  skeleton.updateWorldTransform();
  // Half way: body at 90 + 45 = 135 degrees, arm at 20 + 5 = 25 along the body's x axis.
  const float angle = 135.f * 3.14159265f / 180.f;
  const Bone* arm = skeleton.findBone("arm");
  // This is the local rotation the animation wrote. The arm's world rotation further down is also
  // 135, so the arm adds no turn of its own.
  EXPECT_NEAR(skeleton.findBone("body")->rotation, 135.f, kTolerance);
  // With cos 135 = -0.7071 and sin 135 = 0.7071, the arm lands at about (82.32, 67.68).
  EXPECT_NEAR(arm->worldX(), 100.f + 25.f * std::cos(angle), kTolerance);
  EXPECT_NEAR(arm->worldY(), 50.f + 25.f * std::sin(angle), kTolerance);
  EXPECT_NEAR(arm->worldRotationX(), 135.f, kTolerance);
}

// Checks the curve first by itself and then through an animation, so that a failure tells the
// curve's arithmetic apart from the way a timeline uses it.
TEST(SkeletonPoseTest, BezierCurvePointMatchesTheHandComputedValue) {
  // With control points (0.2, 0) and (0.6, 0.4), the curve parameter 0.5 gives
  // x = 0.375 * (0.2 + 0.6) + 0.125 = 0.425 and y = 0.375 * (0 + 0.4) + 0.125 = 0.275.
  EXPECT_NEAR(Curve::bezier(0.2f, 0.f, 0.6f, 0.4f).apply(0.425f), 0.275f, 1e-5f);
  auto data = test::loadHero();
  Skeleton skeleton(data);
  // The keys span 2 seconds, so a time of 0.85 is the fraction 0.425 for which the curve value
  // 0.275 is known.
  data->findAnimation("ease")->apply(skeleton, 0.425f * 2.f, false, 1.f, true);
  // The curve value scales the 40 degree change between the keys: 0.275 * 40 = 11 degrees. Linear
  // keys would give 17.
  EXPECT_NEAR(skeleton.findBone("arm")->rotation, 0.275f * 40.f, 1e-3f);
}

TEST(SkeletonPoseTest, CurvesMapTimeFractions) {
  struct Case {
    Curve curve;
    // A fraction of the time between two keys, from 0 to 1, not a number out of 100.
    float percent;
    float expected;
  };
  // A stepped curve stays at 0 for the whole span and jumps at exactly 1. The bezier cases include
  // both ends, which have to come out as 0 and 1 whatever the control points are.
  const Case cases[] = {
      {Curve::linear(), 0.3f, 0.3f},
      {Curve::stepped(), 0.99f, 0.f},
      {Curve::stepped(), 1.f, 1.f},
      {Curve::bezier(0.25f, 0.25f, 0.75f, 0.75f), 0.3f, 0.3f},  // control points on the diagonal: linear
      {Curve::bezier(0.f, 0.f, 1.f, 1.f), 0.5f, 0.5f},
      {Curve::bezier(0.5f, 0.f, 0.5f, 1.f), 0.f, 0.f},
      {Curve::bezier(0.5f, 0.f, 0.5f, 1.f), 1.f, 1.f},
      {Curve::bezier(0.5f, 0.f, 0.5f, 1.f), 2.f, 1.f},  // clamped
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.curve.apply(c.percent), c.expected, 1e-5f) << "percent " << c.percent;
  }
}

TEST(SkeletonPoseTest, KeysHoldOutsideTheirRangeAndRotationTurnsTheShortWay) {
  // Key angles are added to the bone's setup rotation of 10, so the key of 170 poses the bone at
  // 180.
  const char* json = R"({"bones": [{"name": "root", "rotation": 10}], "animations": {"spin": {"bones": {"root": {
      "rotate": [{"time": 1, "angle": 170}, {"time": 2, "angle": -170}]}}}}})";
  auto data = SkeletonJson::read(json, nullptr);
  ASSERT_NE(data, nullptr);
  Skeleton skeleton(data);
  const SkeletonAnimation* spin = data->findAnimation("spin");
  struct Case {
    float time;
    float rotation;  // modulo 360
  };
  // Halfway between the keys the short way adds 10 of the 20 degrees from 170 to 190, giving 180,
  // or 190 with the setup rotation. Plain interpolation from 170 to -170 would give 0 and leave
  // the bone at 10.
  const Case cases[] = {
      {0.5f, 10.f},          // before the first key the setup pose stays
      {1.f, 180.f},          // 10 + 170
      {1.5f, 10.f + 180.f},  // 170 -> -170 passes through 180, not through 0
      {3.f, 10.f - 170.f},   // after the last key it holds
  };
  for (const Case& c : cases) {
    // A time before the first key writes nothing, so without this reset such a case would see the
    // rotation left by the case before it.
    skeleton.setToSetupPose();
    spin->apply(skeleton, c.time, false, 1.f, true);
    // The same direction may be stored as 200 or as -160. The remainder brings the difference into
    // -180 to 180, so whole turns drop out and both forms pass.
    const float wrapped = std::remainder(skeleton.bones()[0].rotation - c.rotation, 360.f);
    EXPECT_NEAR(wrapped, 0.f, 1e-3f) << "time " << c.time << " rotation " << skeleton.bones()[0].rotation;
  }
}

TEST(SkeletonPoseTest, TransformModesDropTheRightPartsOfTheParent) {
  struct Case {
    TransformMode mode;
    float parentScaleY;
    // The expected world matrix: (a, c) is where the local x axis goes and (b, d) where the y axis
    // goes. For the Normal case the x axis becomes (0, 2) and the y axis (-2, 0).
    float a, b, c, d;
  };
  // Parent turned 90 degrees and scaled by 2 (and by -2 on y for the reflection cases); the child has an identity
  // local transform, so its world matrix is what it inherits.
  const Case cases[] = {
      {TransformMode::Normal, 2.f, 0.f, -2.f, 2.f, 0.f},
      {TransformMode::OnlyTranslation, 2.f, 1.f, 0.f, 0.f, 1.f},
      {TransformMode::NoRotationOrReflection, 2.f, 2.f, 0.f, 0.f, 2.f},
      {TransformMode::NoScale, 2.f, 0.f, -1.f, 1.f, 0.f},
      {TransformMode::NoScaleOrReflection, 2.f, 0.f, -1.f, 1.f, 0.f},
      {TransformMode::NoScale, -2.f, 0.f, 1.f, 1.f, 0.f},
      {TransformMode::NoScaleOrReflection, -2.f, 0.f, -1.f, 1.f, 0.f},
  };
  for (const Case& c : cases) {
    // Builds the data by hand, so the matrices depend on neither the JSON reader nor the fixture.
    auto data = std::make_shared<SkeletonData>();
    BoneData parent;
    parent.name = "parent";
    parent.rotation = 90.f;
    parent.scaleX = 2.f;
    parent.scaleY = c.parentScaleY;
    BoneData child;
    child.name = "child";
    // The index has to match the bone's place in the vector below, and the parent value is an
    // index into that same vector.
    child.index = 1;
    child.parent = 0;
    // The one local value that is not identity. It shows that the mode affects the child's axes
    // and not where the child sits.
    child.x = 5.f;
    child.transformMode = c.mode;
    // The parent goes first, at the index 0 that the child refers to.
    data->bones = {parent, child};
    Skeleton skeleton(data);
    skeleton.updateWorldTransform();
    const Bone& bone = skeleton.bones()[1];
    const std::string label = "mode " + std::to_string(static_cast<int>(c.mode)) + " scaleY " +
                              std::to_string(c.parentScaleY);
    EXPECT_NEAR(bone.a(), c.a, kTolerance) << label;
    EXPECT_NEAR(bone.b(), c.b, kTolerance) << label;
    EXPECT_NEAR(bone.c(), c.c, kTolerance) << label;
    EXPECT_NEAR(bone.d(), c.d, kTolerance) << label;
    // The position always follows the whole parent: 5 along its x axis, which points up with length 2.
    EXPECT_NEAR(bone.worldX(), 0.f, kTolerance) << label;
    EXPECT_NEAR(bone.worldY(), 10.f, kTolerance) << label;
  }
}

TEST(SkeletonPoseTest, RegionQuadCoversThePackedPartWithTheRightTextureCorners) {
  // A 10 x 8 image packed as 6 x 4 after stripping 1 column on the left and 2 rows at the bottom, at (10, 4) of a
  // 64 x 32 page.
  AtlasPage page;
  // The page size turns pixel positions into texture coordinates from 0 to 1.
  page.width = 64;
  page.height = 32;
  struct Case {
    bool rotated;
    std::array<float, 8> uvs;  // bottom-left, bottom-right, top-right, top-left
  };
  // Left and top edge of the packed part. Texture v grows downwards, so the bottom edge is the
  // larger value: (4 + 4) / 32 unturned, (4 + 6) / 32 turned.
  const float u = 10.f / 64.f, v = 4.f / 32.f;
  const Case cases[] = {
      {false, {u, 8.f / 32.f, 16.f / 64.f, 8.f / 32.f, 16.f / 64.f, v, u, v}},
      // Turned: the page rectangle is 4 wide and 6 high, the image's top edge along its left side.
      {true, {14.f / 64.f, 10.f / 32.f, 14.f / 64.f, v, u, v, u, 10.f / 32.f}},
  };
  for (const Case& c : cases) {
    AtlasRegion region;
    region.x = 10;
    region.y = 4;
    // Width and height describe the part before turning, in both cases. The rotated flag is what
    // makes it take 4 across and 6 down on the page.
    region.width = 6;
    region.height = 4;
    region.originalWidth = 10;
    region.originalHeight = 8;
    // Counted from the left edge of the full image, while offsetY counts from its bottom edge.
    region.offsetX = 1;
    region.offsetY = 2;
    region.rotated = c.rotated;
    RegionAttachment attachment("a");
    // The same size as the original image, so one image pixel is one unit and the stripped margins
    // can be read straight off the corners.
    attachment.width = 10.f;
    attachment.height = 8.f;
    // The attachment holds a pointer to this local region, which is declared first and so outlives
    // it. Both the region and the size have to be set before placeRegion works out the quad.
    attachment.region = &region;
    attachment.placeRegion(&page);
    // Corners of the part within the full image centred on the origin: left -5 + 1 = -4, right -4
    // + 6 = 2, bottom -4 + 2 = -2, top -2 + 4 = 2. Turning the part on the page changes its
    // texture coordinates but not these.
    const std::array<float, 8> corners = {-4.f, -2.f, 2.f, -2.f, 2.f, 2.f, -4.f, 2.f};
    for (int i = 0; i < 8; ++i) {
      EXPECT_NEAR(attachment.offsets[i], corners[i], kTolerance) << "rotated " << c.rotated << " corner " << i;
      EXPECT_NEAR(attachment.uvs[i], c.uvs[i], kTolerance) << "rotated " << c.rotated << " uv " << i;
    }
  }
}

TEST(SkeletonPoseTest, RegionPlacementAndBoundsFollowTheBone) {
  Skeleton skeleton(test::loadHero());
  skeleton.updateWorldTransform();
  // hand: 8 x 8 centred 4 along the arm, whose x axis points up from (100, 70).
  const auto* hand = static_cast<const RegionAttachment*>(skeleton.slots()[1].attachment);
  ASSERT_NE(hand, nullptr);
  // Four corners as x, y pairs, starting at the bottom left.
  float world[8];
  hand->computeWorldVertices(skeleton.slots()[1].bone(), world);
  EXPECT_NEAR(world[0], 104.f, kTolerance);  // bottom-left: local (0, -4) -> 4 to the right of the arm
  EXPECT_NEAR(world[1], 70.f, kTolerance);
  // The bounds join both parts: the torso reaches from 92 to 108 across and from 34 to 66 up, and
  // the hand raises the top to 78.
  const Rect bounds = skeleton.getBounds();
  // torso 32 x 16 centred on (100, 50) and turned: 16 wide, 32 high; hand from (96, 70) to (104, 78).
  EXPECT_NEAR(bounds.getMinX(), 92.f, kTolerance);
  EXPECT_NEAR(bounds.getMaxX(), 108.f, kTolerance);
  EXPECT_NEAR(bounds.getMinY(), 34.f, kTolerance);
  EXPECT_NEAR(bounds.getMaxY(), 78.f, kTolerance);
}

TEST(SkeletonPoseTest, DeformKeysMoveMeshVerticesWhileTheMeshShows) {
  // Mesh "w" has 4 uvs, so two vertices, yet a longer vertex list: it is weighted. Each vertex
  // gives its number of influences, then bone index, x, y and weight for each one. In the "m" key,
  // offset 2 skips the two numbers of vertex 0, so [2, 0] moves vertex 1; the key without vertices
  // stands for no offsets.
  const char* json = R"({
    "bones": [{"name": "root"}, {"name": "b", "parent": "root", "x": 10}],
    "slots": [{"name": "flat", "bone": "root", "attachment": "m"}, {"name": "bent", "bone": "root", "attachment": "w"}],
    "skins": {"default": {
      "flat": {"m": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2], "vertices": [0, 0, 4, 0, 4, 4]},
               "other": {"width": 2, "height": 2},
               "copy": {"type": "linkedmesh", "parent": "m"},
               "still": {"type": "linkedmesh", "parent": "m", "deform": false}},
      "bent": {"w": {"type": "mesh", "uvs": [0, 0, 1, 1], "triangles": [0, 1, 1],
                     "vertices": [1, 0, 1, 1, 1, 2, 0, 0, 0, 0.5, 1, 0, 0, 0.5]}}
    }},
    "animations": {"squash": {"deform": {"default": {
      "flat": {"m": [{"time": 0}, {"time": 1, "offset": 2, "vertices": [2, 0]}]},
      "bent": {"w": [{"time": 0, "vertices": [0, 0, 6, 0, 2, 2]}]}
    }}}}
  })";
  std::string error;
  auto data = SkeletonJson::read(json, nullptr, 1.f, &error);
  ASSERT_NE(data, nullptr) << error;
  Skeleton skeleton(data);
  skeleton.updateWorldTransform();
  // Deform keys write offsets into the slots and move no bones, so the world transforms computed
  // above stay valid.
  data->findAnimation("squash")->apply(skeleton, 0.5f, false, 1.f, true);
  float flat[6];
  static_cast<const MeshAttachment*>(skeleton.slots()[0].attachment)
      ->computeWorldVertices(skeleton, skeleton.slots()[0], flat);
  EXPECT_NEAR(flat[2], 5.f, kTolerance) << "vertex 1 moved half of 2 along x";
  EXPECT_NEAR(flat[4], 4.f, kTolerance) << "vertex 2 has no offset";
  float bent[4];
  static_cast<const MeshAttachment*>(skeleton.slots()[1].attachment)
      ->computeWorldVertices(skeleton, skeleton.slots()[1], bent);
  // Offsets are per influence: vertex 0's only one gets (0, 0); vertex 1 gets (6, 0) on the root and (2, 2) on b.
  EXPECT_NEAR(bent[0], 1.f, kTolerance);
  EXPECT_NEAR(bent[1], 1.f, kTolerance);
  // Each influence adds its offset before its bone's transform and weight: 0.5 * 6 from the root
  // plus 0.5 * 12 from b, which sits at x 10, makes 9.
  EXPECT_NEAR(bent[2], 0.5f * 6.f + 0.5f * (2.f + 10.f), kTolerance);
  EXPECT_NEAR(bent[3], 0.5f * 0.f + 0.5f * 2.f, kTolerance);

  // From here the same slot shows other attachments in turn, and the size of its offset list tells
  // whether the keys of "m" reached it.
  ASSERT_TRUE(skeleton.setAttachment("flat", "other"));
  EXPECT_TRUE(skeleton.slots()[0].deform.empty()) << "another attachment drops the offsets";
  data->findAnimation("squash")->apply(skeleton, 0.5f, false, 1.f, true);
  EXPECT_TRUE(skeleton.slots()[0].deform.empty()) << "keys of the mesh do not touch another attachment";
  ASSERT_TRUE(skeleton.setAttachment("flat", "copy"));
  data->findAnimation("squash")->apply(skeleton, 0.5f, false, 1.f, true);
  // Three vertices with x and y each make 6 numbers.
  EXPECT_EQ(skeleton.slots()[0].deform.size(), 6u) << "a linked mesh follows its parent's keys";
  ASSERT_TRUE(skeleton.setAttachment("flat", "still"));
  data->findAnimation("squash")->apply(skeleton, 0.5f, false, 1.f, true);
  EXPECT_TRUE(skeleton.slots()[0].deform.empty()) << "unless it says it does not";
}

// An arm of two 10-point bones from the origin along x, a hand at its tip, and a free target bone.
const char* kArmJson = R"({
  "bones": [
    {"name": "root"},
    {"name": "shoulder", "parent": "root"},
    {"name": "elbow", "parent": "shoulder", "x": 10, "length": 10},
    {"name": "hand", "parent": "elbow", "x": 10},
    {"name": "pointer", "parent": "root", "y": -20},
    {"name": "target", "parent": "root", "x": 10, "y": 10}
  ],
  "ik": [
    {"name": "aim", "order": 1, "bones": ["pointer"], "target": "target"},
    {"name": "arm", "order": 0, "bones": ["shoulder", "elbow"], "target": "target"}
  ],
  "animations": {"relax": {"ik": {"arm": [{"time": 0, "mix": 0}, {"time": 1, "bendPositive": false}]}}}
})";

TEST(SkeletonPoseTest, IkConstraintsReachForTheTarget) {
  std::string error;
  auto data = SkeletonJson::read(kArmJson, nullptr, 1.f, &error);
  ASSERT_NE(data, nullptr) << error;
  ASSERT_EQ(data->ikConstraints.size(), 2u);
  // The JSON lists "aim" first but gives it the higher order. The cases below rely on index 0
  // being the arm.
  EXPECT_EQ(data->ikConstraints[0].name, "arm") << "sorted by order";
  struct Case {
    Vec2 target;
    // With 1 the elbow turns counterclockwise and with -1 clockwise. The target (10, 10) can be
    // reached both ways: along x and then up, or up and then along x.
    int bend;
    float mix;
    float shoulder, elbow;  // applied rotations
    Vec2 hand;
  };
  // The arm reaches 20 at most, so for a target 30 away the hand stops at 20. With half the mix
  // the elbow turns 45 of its 90 degrees, which puts the hand at 10 + 10 * cos 45 across and 10 *
  // sin 45 up.
  const Case cases[] = {
      {{10.f, 10.f}, 1, 1.f, 0.f, 90.f, {10.f, 10.f}},
      {{10.f, 10.f}, -1, 1.f, 90.f, -90.f, {10.f, 10.f}},
      {{30.f, 0.f}, 1, 1.f, 0.f, 0.f, {20.f, 0.f}},  // out of reach: straight at it
      {{0.f, 30.f}, 1, 1.f, 90.f, 0.f, {0.f, 20.f}},
      {{10.f, 10.f}, 1, 0.f, 0.f, 0.f, {20.f, 0.f}},  // no mix: the pose stays
      {{10.f, 10.f}, 1, 0.5f, 0.f, 45.f, {10.f + 7.0710678f, 7.0710678f}},
  };
  for (const Case& c : cases) {
    // A new skeleton for each case starts from the setup pose, so no target or mix carries over.
    // The loaded data is shared.
    Skeleton skeleton(data);
    Bone* target = skeleton.findBone("target");
    // The target's parent is the unturned root at the origin, so these local values are also its
    // world position. They have to be set before updateWorldTransform, which solves the
    // constraints.
    target->x = c.target.x;
    target->y = c.target.y;
    skeleton.ikConstraints()[0].bendDirection = c.bend;
    skeleton.ikConstraints()[0].mix = c.mix;
    skeleton.updateWorldTransform();
    const std::string label = "target " + std::to_string(c.target.x) + "," + std::to_string(c.target.y) + " bend " +
                              std::to_string(c.bend) + " mix " + std::to_string(c.mix);
    // The constraint's result is in the applied rotation, apart from the local rotation that
    // animations and setup write. The remainder lets angles a whole turn apart count as equal.
    EXPECT_NEAR(std::remainder(skeleton.findBone("shoulder")->appliedRotation() - c.shoulder, 360.f), 0.f, 1e-3f)
        << label;
    EXPECT_NEAR(std::remainder(skeleton.findBone("elbow")->appliedRotation() - c.elbow, 360.f), 0.f, 1e-3f) << label;
    const Bone* hand = skeleton.findBone("hand");
    EXPECT_NEAR(hand->worldX(), c.hand.x, 1e-3f) << label;
    EXPECT_NEAR(hand->worldY(), c.hand.y, 1e-3f) << label;
    EXPECT_FLOAT_EQ(skeleton.findBone("elbow")->rotation, 0.f) << "the local pose is left alone";
    // The one-bone constraint points from (0, -20) at the target.
    const float aim = std::atan2(c.target.y + 20.f, c.target.x) * 180.f / 3.14159265f;
    // This constraint keeps its own full mix, so the pointer aims at the target even where the
    // arm's mix is 0. For the target (10, 10) the angle is atan2(30, 10), about 71.57 degrees.
    EXPECT_NEAR(skeleton.findBone("pointer")->worldRotationX(), aim, 1e-3f) << label;
  }
}

TEST(SkeletonPoseTest, IkKeysMixTheConstraintAndSwitchTheBend) {
  auto data = SkeletonJson::read(kArmJson, nullptr);
  ASSERT_NE(data, nullptr);
  Skeleton skeleton(data);
  const SkeletonAnimation* relax = data->findAnimation("relax");
  relax->apply(skeleton, 0.5f, false, 1.f, true);
  // The second key names no mix and so takes the default of 1; halfway from 0 that is 0.5.
  EXPECT_NEAR(skeleton.ikConstraints()[0].mix, 0.5f, 1e-5f);
  // A bend direction has no in-between value, so it switches at a key instead of being
  // interpolated.
  EXPECT_EQ(skeleton.ikConstraints()[0].bendDirection, 1) << "the bend holds until the next key";
  relax->apply(skeleton, 1.f, false, 1.f, true);
  EXPECT_EQ(skeleton.ikConstraints()[0].bendDirection, -1);
  skeleton.setToSetupPose();
  EXPECT_FLOAT_EQ(skeleton.ikConstraints()[0].mix, 1.f);
}

// A follower bone (with a tail 5 along it) copying a target at (10, 20) turned 90 degrees and stretched 2 times
// along its x axis; `constraint` fills in the offsets and mixes.
std::string followerJson(const std::string& constraint) {
  return R"({"bones": [{"name": "root"}, {"name": "target", "parent": "root", "x": 10, "y": 20, "rotation": 90,
      "scaleX": 2}, {"name": "follower", "parent": "root"}, {"name": "tail", "parent": "follower", "x": 5}],
      "transform": [{"name": "copy", "bones": ["follower"], "target": "target", )" +
         constraint + R"(}],
      "animations": {"fade": {"transform": {"copy": [{"time": 0, "rotateMix": 0}, {"time": 1}]}}}})";
}

TEST(SkeletonPoseTest, TransformConstraintsMoveBonesTowardsTheTarget) {
  struct Case {
    std::string constraint;
    float rotation;
    Vec2 position;
    float scaleX;
  };
  // Mixes that are left out count as 1. In the third case the x offset of 3 runs along the
  // target's own axis, which points up with length 2, so y is 20 + 6 = 26. Its scale offset makes
  // the goal 2 + 1 = 3, and half the way there from 1 is 2.
  const Case cases[] = {
      {R"("rotateMix": 1)", 90.f, {10.f, 20.f}, 2.f},
      {R"("rotateMix": 0.5, "translateMix": 0, "scaleMix": 0, "shearMix": 0)", 45.f, {0.f, 0.f}, 1.f},
      {R"("rotation": 10, "x": 3, "scaleX": 1, "scaleMix": 0.5)", 100.f, {10.f, 26.f}, 2.f},
      {R"("rotateMix": 0, "translateMix": 0.5, "scaleMix": 0, "shearMix": 0)", 0.f, {5.f, 10.f}, 1.f},
  };
  for (const Case& c : cases) {
    std::string error;
    auto data = SkeletonJson::read(followerJson(c.constraint), nullptr, 1.f, &error);
    ASSERT_NE(data, nullptr) << error;
    Skeleton skeleton(data);
    skeleton.updateWorldTransform();
    const Bone* follower = skeleton.findBone("follower");
    EXPECT_NEAR(follower->worldRotationX(), c.rotation, 1e-3f) << c.constraint;
    EXPECT_NEAR(follower->worldX(), c.position.x, 1e-3f) << c.constraint;
    EXPECT_NEAR(follower->worldY(), c.position.y, 1e-3f) << c.constraint;
    EXPECT_NEAR(follower->worldScaleX(), c.scaleX, 1e-3f) << c.constraint;
    // The tail follows its moved parent.
    const Vec2 tail = follower->localToWorld(Vec2(5.f, 0.f));
    // The tail is not listed in the constraint, so its world transform has to be worked out again
    // after its parent has moved.
    EXPECT_NEAR(skeleton.findBone("tail")->worldX(), tail.x, 1e-3f) << c.constraint;
    EXPECT_NEAR(skeleton.findBone("tail")->worldY(), tail.y, 1e-3f) << c.constraint;
  }
  auto data = SkeletonJson::read(followerJson(R"("rotateMix": 1)"), nullptr);
  ASSERT_NE(data, nullptr);
  Skeleton skeleton(data);
  data->findAnimation("fade")->apply(skeleton, 0.5f, false, 1.f, true);
  // The mix goes from 0 to the default 1, so it is 0.5 halfway. No key names translateMix, which
  // therefore stays at 1.
  EXPECT_NEAR(skeleton.transformConstraints()[0].rotateMix, 0.5f, 1e-5f);
  EXPECT_NEAR(skeleton.transformConstraints()[0].translateMix, 1.f, 1e-5f);
}

TEST(SkeletonPoseTest, SkinsAndAttachmentsSwitchByName) {
  Skeleton skeleton(test::loadHero());
  const Attachment* plainHand = skeleton.slots()[1].attachment;
  // An unknown skin is refused and leaves the attachments as they were.
  EXPECT_FALSE(skeleton.setSkin("silver"));
  EXPECT_EQ(skeleton.slots()[1].attachment, plainHand);
  ASSERT_TRUE(skeleton.setSkin("gold"));
  // Setting the skin has already replaced what the slot shows with the new skin's attachment,
  // without a separate setAttachment call.
  const auto* goldHand = static_cast<const RegionAttachment*>(skeleton.slots()[1].attachment);
  ASSERT_NE(goldHand, plainHand);
  EXPECT_FLOAT_EQ(goldHand->width, 16.f);
  EXPECT_NE(skeleton.getAttachment(0, "torso"), nullptr) << "the default skin fills what the skin lacks";
  EXPECT_TRUE(skeleton.setAttachment("arm", "fist"));
  EXPECT_EQ(skeleton.slots()[1].attachment->name(), "fist");
  // An unknown attachment name and an unknown slot name both report failure.
  EXPECT_FALSE(skeleton.setAttachment("arm", "claw"));
  EXPECT_FALSE(skeleton.setAttachment("leg", "fist"));
  EXPECT_TRUE(skeleton.setAttachment("arm", ""));
  EXPECT_EQ(skeleton.slots()[1].attachment, nullptr);
  skeleton.setSlotsToSetupPose();
  // The reset looks the setup attachment up through the skin that is set, so the gold hand comes
  // back and not the plain one.
  EXPECT_EQ(skeleton.slots()[1].attachment, goldHand);
}

}  // namespace
}  // namespace brio
