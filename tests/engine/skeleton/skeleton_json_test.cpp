/*
 * Feeds JSON text held in memory to the reader and checks either the data it returns or, when it
 * returns null, the reason it puts in the error string. Valid input comes from the shared hero
 * fixture or from a literal beside the test, and attachments are then looked up by slot index and
 * name. Where stored numbers alone would not prove enough, a test builds a skeleton from the data,
 * applies an animation and compares vertices or draw order. Input that is tolerated instead of
 * refused is checked through captured log lines.
 */
#include "engine/skeleton/skeleton_json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/skeleton/skeleton.h"
#include "skeleton_fixture.h"
#include "support/log_capture.h"

namespace brio {
namespace {

TEST(SkeletonJsonTest, ReadsBonesSlotsSkinsEventsAndAnimations) {
  auto data = test::loadHero();
  EXPECT_EQ(data->version, "3.8.99");
  ASSERT_EQ(data->bones.size(), 3u);
  // Bones keep their file order and refer to their parent by index, so root is 0, body is 1 with
  // parent 0, and arm is 2 with parent 1.
  const BoneData& body = data->bones[1];
  EXPECT_EQ(body.name, "body");
  EXPECT_EQ(body.parent, 0);
  EXPECT_FLOAT_EQ(body.x, 100.f);
  EXPECT_FLOAT_EQ(body.rotation, 90.f);
  EXPECT_FLOAT_EQ(body.scaleX, 1.f) << "scale defaults to 1";
  EXPECT_EQ(data->bones[2].parent, 1);

  ASSERT_EQ(data->slots.size(), 2u);
  EXPECT_EQ(data->slots[1].attachmentName, "hand");
  // The arm slot's colour is "ff8000ff", so green is hex 80, which is 128 of 255. The body slot
  // states no colour, and its alpha of 1 is the default.
  EXPECT_FLOAT_EQ(data->slots[1].color.g, 128.f / 255.f);
  EXPECT_FLOAT_EQ(data->slots[0].color.a, 1.f);

  ASSERT_NE(data->defaultSkin(), nullptr);
  ASSERT_NE(data->findSkin("gold"), nullptr);
  // The first argument is a slot index (1 is the arm slot) and the second is the attachment's name
  // in the skin, not the name of its image.
  const Attachment* fist = data->defaultSkin()->getAttachment(1, "fist");
  ASSERT_NE(fist, nullptr);
  // The static_cast below is unchecked, so the type has to be settled by an ASSERT first.
  ASSERT_EQ(fist->type(), AttachmentType::Region);
  const auto* fistRegion = static_cast<const RegionAttachment*>(fist);
  // The atlas holds no "fist" region. The image is found through the path, which is why both the
  // path and the resolved region read "hand".
  EXPECT_EQ(fistRegion->path, "hand");
  ASSERT_NE(fistRegion->region, nullptr);
  EXPECT_EQ(fistRegion->region->name, "hand");

  ASSERT_NE(data->findEvent("step"), nullptr);
  const SkeletonAnimation* walk = data->findAnimation("walk");
  ASSERT_NE(walk, nullptr);
  // The duration is the time of the last key over all timelines: the event and attachment keys sit
  // at 0.25 s, but the body's move ends at 0.5 s.
  EXPECT_FLOAT_EQ(walk->duration, 0.5f);
  ASSERT_EQ(walk->events.size(), 1u);
  // The key for "step" states only a string. The int falls back to the event's 1, while "right"
  // overrides the event's "left".
  EXPECT_EQ(walk->events[0].intValue, 1) << "a key without its own value takes the event's";
  EXPECT_EQ(walk->events[0].stringValue, "right");
  EXPECT_FLOAT_EQ(data->findAnimation("ease")->duration, 2.f);
  std::vector<std::string> names;
  for (const SkeletonAnimation& a : data->animations) names.push_back(a.name);
  // Animations stay in file order; sorting them by name would put "blink" first.
  EXPECT_EQ(names, (std::vector<std::string>{"wave", "ease", "walk", "idle", "blink"}));
}

TEST(SkeletonJsonTest, ScaleMultipliesLengthsButNotAnglesOrScales) {
  // At half scale the body's x goes from 100 to 50, the arm's length from 10 to 5, and the hand's
  // x and width from 4 and 8 to 2 and 4. The 90 degree rotation and the scale factor of 1 must
  // come through unchanged.
  auto data = test::loadHero(0.5f);
  EXPECT_FLOAT_EQ(data->bones[1].x, 50.f);
  EXPECT_FLOAT_EQ(data->bones[1].rotation, 90.f);
  EXPECT_FLOAT_EQ(data->bones[2].length, 5.f);
  const auto* hand = static_cast<const RegionAttachment*>(data->defaultSkin()->getAttachment(1, "hand"));
  EXPECT_FLOAT_EQ(hand->x, 2.f);
  EXPECT_FLOAT_EQ(hand->width, 4.f);
  EXPECT_FLOAT_EQ(hand->scaleX, 1.f);
}

TEST(SkeletonJsonTest, ReadsSkinListsMeshesLinkedMeshesAndDrawOrder) {
  // In "plain" the vertices are x, y pairs, six numbers to match six uv values. In "bent" each
  // vertex is a bone count followed by bone index, x, y and weight for each bone: "1, 0, 2, 4,
  // 1.0" is one bone, the root, at (2, 4) with full weight, and the remaining nine numbers
  // describe a vertex shared by two bones.
  const char* json = R"({
    "bones": [{"name": "root"}, {"name": "a", "parent": "root", "x": 10}],
    "slots": [{"name": "s0", "bone": "root"}, {"name": "s1", "bone": "a"}, {"name": "s2", "bone": "a"}],
    "skins": [
      {"name": "default", "attachments": {
        "s0": {"plain": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2],
                         "vertices": [0, 0, 10, 0, 10, 10], "hull": 3}},
        "s1": {"bent": {"type": "mesh", "uvs": [0, 0, 1, 1], "triangles": [0, 1, 1],
                        "vertices": [1, 0, 2, 4, 1.0, 2, 0, 0, 0, 0.5, 1, 6, 8, 0.5]}},
        "s2": {"box": {"type": "boundingbox", "vertexCount": 2, "vertices": [0, 0, 1, 1]}}
      }},
      {"name": "alt", "attachments": {
        "s0": {"plain": {"type": "linkedmesh", "parent": "plain", "skin": "default", "path": "other"}}
      }}
    ],
    "animations": {"shuffle": {"drawOrder": [
      {"time": 0, "offsets": [{"slot": "s0", "offset": 2}]},
      {"time": 1}
    ]}}
  })";
  std::string error;
  // Meshes load without an atlas. The scale of 2 makes a length that was left unscaled show up as
  // a wrong value below.
  auto data = SkeletonJson::read(json, nullptr, 2.f, &error);
  ASSERT_NE(data, nullptr) << error;
  const auto* plain = static_cast<const MeshAttachment*>(data->defaultSkin()->getAttachment(0, "plain"));
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->isWeighted());
  EXPECT_EQ(plain->vertexCount, 3);
  // Index 2 is the x of the second vertex, 10 in the file and 20 after scaling.
  EXPECT_FLOAT_EQ(plain->vertices[2], 20.f) << "vertices are scaled";
  EXPECT_EQ(plain->hullLength, 3);

  const auto* bent = static_cast<const MeshAttachment*>(data->defaultSkin()->getAttachment(1, "bent"));
  ASSERT_NE(bent, nullptr);
  ASSERT_TRUE(bent->isWeighted());
  // Counts and bone indices are split from the numbers: one bone (0), then two bones (0 and 1).
  // The vertices array keeps x, y and weight for each of those three influences, hence nine
  // floats.
  EXPECT_EQ(bent->bones, (std::vector<int>{1, 0, 2, 0, 1}));
  EXPECT_EQ(bent->vertices.size(), 9u);

  // The linked mesh sits in "alt" under the same slot and name as its parent in "default". It
  // takes over the geometry but keeps its own path.
  const auto* linked = static_cast<const MeshAttachment*>(data->findSkin("alt")->getAttachment(0, "plain"));
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(linked->path, "other");
  EXPECT_EQ(linked->vertexCount, 3) << "a linked mesh takes its parent's geometry";
  EXPECT_EQ(linked->triangles, plain->triangles);

  const Attachment* box = data->defaultSkin()->getAttachment(2, "box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->type(), AttachmentType::BoundingBox);

  // Vertex 0 lies wholly on the root: (2, 4) scaled by 2. Vertex 1 lies half on the root at its origin and half
  // on bone a (at x 20 after scaling) at (6, 8) * 2.
  Skeleton skeleton(data);
  // Weighted vertices are placed through the bones' world transforms, so these must be computed
  // before the vertices are asked for.
  skeleton.updateWorldTransform();
  // Two floats for each of the two vertices of "bent".
  std::vector<float> world(4);
  bent->computeWorldVertices(skeleton, skeleton.slots()[1], world.data());
  EXPECT_FLOAT_EQ(world[0], 4.f);
  EXPECT_FLOAT_EQ(world[1], 8.f);
  // The root's share is 0 because its point lies at the origin. Bone a gives 20 + 12 = 32 in x and
  // 16 in y, and half of that is (16, 8).
  EXPECT_FLOAT_EQ(world[2], 0.5f * (12.f + 20.f));
  EXPECT_FLOAT_EQ(world[3], 0.5f * 16.f);

  // Slot s0 moves two places forward; the others keep their order.
  data->findAnimation("shuffle")->apply(skeleton, 0.f, false, 1.f, true);
  // The list holds slot indices from back to front, so the final 0 means that s0 is now drawn
  // last.
  EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{1, 2, 0}));
  data->findAnimation("shuffle")->apply(skeleton, 1.f, false, 1.f, true);
  // The key at 1 s has no offsets, which brings back the setup order instead of keeping the
  // previous key's order.
  EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{0, 1, 2}));
}

TEST(SkeletonJsonTest, RepeatedAttachmentNameReplacesAnEarlierLinkedMesh) {
  // JSON objects may repeat a member name; the later attachment of a name wins.
  struct Case {
    const char* later;
    AttachmentType type;
  };
  // The first case puts a plain region in the linked mesh's place; the second puts another linked
  // mesh there, which must still find its parent.
  const Case cases[] = {
      {R"({"width": 2, "height": 2})", AttachmentType::Region},
      {R"({"type": "linkedmesh", "parent": "m"})", AttachmentType::Mesh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.later);
    // The text is spliced by hand so that "copy" appears twice in one object. The literal stops
    // right after the second "copy" key, the case supplies the value, and the four closing braces
    // end the slot, the skin, the skin list and the file.
    const std::string json = std::string(R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
        "skins": {"default": {"s": {
          "m": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2], "vertices": [0, 0, 4, 0, 4, 4]},
          "copy": {"type": "linkedmesh", "parent": "m"},
          "copy": )") + c.later +
                             "}}}}";
    std::string error;
    auto data = SkeletonJson::read(json, nullptr, 1.f, &error);
    ASSERT_NE(data, nullptr) << error;
    const Attachment* copy = data->defaultSkin()->getAttachment(0, "copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->type(), c.type);
    // The later linked mesh lists no vertices itself, so a count of 3 can only come from "m".
    if (c.type == AttachmentType::Mesh) {
      EXPECT_EQ(static_cast<const MeshAttachment*>(copy)->vertexCount, 3) << "the later linked mesh is resolved";
    }
  }
}

TEST(SkeletonJsonTest, MissingImageIsLoggedAndItsAttachmentShowsNothing) {
  // Capturing has to begin before the read, because the line is written while the file loads.
  const kri_test::LogCapture log;
  const char* json = R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "ghost"}],
                         "skins": {"default": {"s": {"ghost": {"width": 4, "height": 4}}}}})";
  // The hero atlas has only "torso" and "hand", so the lookup of "ghost" fails, yet the read as a
  // whole succeeds.
  auto data = SkeletonJson::read(json, Atlas::parse(test::kHeroAtlas), 1.f);
  const std::vector<std::string> lines = log.messages();
  ASSERT_NE(data, nullptr);
  const auto* ghost = static_cast<const RegionAttachment*>(data->defaultSkin()->getAttachment(0, "ghost"));
  // The attachment stays in the skin with a null region, so finding an attachment does not mean
  // that it has an image.
  EXPECT_EQ(ghost->region, nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"ghost\""), std::string::npos);
}

TEST(SkeletonJsonTest, AStatedVersionWhoseMajorIsNot3IsRefusedNamingIt) {
  struct Case {
    const char* header;
    const char* refusedVersion;  // null: read
  };
  // The major is the whole number before the first dot: "38.1" is refused although it begins with
  // a 3. A header without a version, or no header at all, is accepted.
  const Case cases[] = {
      {R"("skeleton": {"spine": "4.0.31", "hash": "x"},)", "4.0.31"},
      {R"("skeleton": {"spine": "2.1.27"},)", "2.1.27"},
      {R"("skeleton": {"spine": "38.1"},)", "38.1"},
      {R"("skeleton": {"spine": "3.5.51"},)", nullptr},
      {R"("skeleton": {"spine": "3.8.99"},)", nullptr},
      {R"("skeleton": {"width": 10},)", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    // Each non-empty header ends in its own comma, so the text stays valid JSON whether or not
    // there is a header.
    const std::string json = std::string("{") + c.header + R"("bones": [{"name": "root"}]})";
    std::string error;
    auto data = SkeletonJson::read(json, nullptr, 1.f, &error);
    // Compares both directions at once: null data is required exactly when a refused version is
    // listed.
    EXPECT_EQ(data == nullptr, c.refusedVersion != nullptr) << c.header << " " << error;
    if (c.refusedVersion) {
      EXPECT_NE(error.find(std::string("version ") + c.refusedVersion + " is not supported"), std::string::npos)
          << error;
    }
  }
}

// A slot "s" on the root with a clipping polygon, a path and an attachment of a type the reader does not build
// ("point"), each with deform keys that move its first vertex by (2, 3).
const char* kDeformedShapesJson = R"({
  "bones": [{"name": "root"}],
  "slots": [{"name": "s", "bone": "root", "attachment": "clip"}],
  "skins": [{"name": "default", "attachments": {"s": {
    "clip": {"type": "clipping", "vertexCount": 3, "vertices": [0, 0, 10, 0, 0, 10]},
    "rail": {"type": "path", "vertexCount": 6, "vertices": [0, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0], "lengths": [3, 6]},
    "spot": {"type": "point", "x": 1, "y": 2}
  }}}],
  "animations": {
    "bend": {"deform": {"default": {"s": {
      "clip": [{"time": 0, "vertices": [2, 3]}],
      "rail": [{"time": 0, "vertices": [2, 3]}],
      "spot": [{"time": 0, "vertices": [2, 3]}]
    }}}},
    "still": {"bones": {"root": {"rotate": [{"time": 0, "angle": 5}]}}}
  }
})";

TEST(SkeletonJsonTest, DeformKeysMoveClippingAndPathVerticesAndSkipAttachmentsNotBuilt) {
  const kri_test::LogCapture log;
  std::string error;
  auto data = SkeletonJson::read(kDeformedShapesJson, nullptr, 1.f, &error);
  ASSERT_NE(data, nullptr) << error;
  // The reader builds no attachment for "spot", so its deform keys have nothing to act on. They
  // are dropped with one log line and do not fail the file.
  EXPECT_EQ(log.count({"deform of \"spot\" skipped"}), 1) << "one line names the skipped timeline";
  EXPECT_NE(data->findAnimation("still"), nullptr) << "the rest of the file is read";
  const Skin& skin = *data->defaultSkin();
  EXPECT_EQ(skin.getAttachment(0, "spot"), nullptr);
  ASSERT_NE(skin.getAttachment(0, "rail"), nullptr);
  EXPECT_EQ(skin.getAttachment(0, "rail")->type(), AttachmentType::Path);
  for (const char* shown : {"clip", "rail"}) {
    // A fresh skeleton for each shape keeps the deform of "clip" from carrying over to "rail".
    Skeleton skeleton(data);
    // The slot starts out showing "clip", so "rail" has to be put on it before the animation is
    // applied.
    ASSERT_TRUE(skeleton.setAttachment("s", shown));
    data->findAnimation("bend")->apply(skeleton, 0.f, false, 1.f, true);
    skeleton.updateWorldTransform();
    // Clipping and path attachments are both reached through their common vertex base, so one
    // check serves the two.
    const auto* shape = static_cast<const VertexAttachment*>(skeleton.slots()[0].attachment);
    std::vector<float> world(2 * shape->vertexCount);
    shape->computeWorldVertices(skeleton, skeleton.slots()[0], world.data());
    // The first vertex of both shapes is (0, 0) and the root is not moved, so the world position
    // equals the deform offset (2, 3).
    EXPECT_FLOAT_EQ(world[0], 2.f) << shown;
    EXPECT_FLOAT_EQ(world[1], 3.f) << shown;
  }
}

TEST(SkeletonJsonTest, MalformedFilesGiveNullWithAClearReason) {
  struct Case {
    std::string json;
    const char* expected;
  };
  // The smallest valid bone list, shared so that a case can fail for the one fault it adds and not
  // for missing bones.
  const std::string bones = R"("bones": [{"name": "root"}])";
  // 100000 nested arrays must end in an ordinary refusal; a parser that recurses for each level
  // could run out of stack here.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Several cases sit just past a limit. Bone "b" exists but comes after its child, 1e300 is valid
  // JSON but too large for a float, and triangle index 7 is used with only two vertices. The
  // deform key writes two values from offset 1 into a mesh that has two in total, and the
  // draw-order key moves the only slot by three places.
  const Case cases[] = {
      {"{\"bones\": [", "parse error"},
      {deep, "top level is not an object"},
      {"[]", "top level is not an object"},
      {"{}", "no bones"},
      {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "not defined before it"},
      {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "defined twice"},
      {R"({"bones": [{"name": "a", "x": "12"}]})", "\"x\" is not a number"},
      {R"({"bones": [{"name": "a", "x": 1e300}]})", "out of range"},
      {R"({"bones": [{"name": "a", "transform": "sideways"}]})", "unknown transform"},
      {"{" + bones + R"(, "slots": [{"name": "s", "bone": "nobody"}]})", "bone \"nobody\" is not defined"},
      {"{" + bones + R"(, "slots": [{"name": "s", "bone": "root", "color": "zz0000ff"}]})", "not hexadecimal"},
      {"{" + bones + R"(, "slots": [{"name": "s", "bone": "root", "blend": "glow"}]})", "unknown blend"},
      {"{" + bones + R"(, "skins": {"default": {"nope": {}}}})", "slot \"nope\" is not defined"},
      {"{" + bones + R"(, "slots": [{"name": "s", "bone": "root"}], "skins": {"default": {"s": {"m": {"type": "mesh",
          "uvs": [0, 0, 1, 1], "triangles": [0, 1, 7], "vertices": [0, 0, 1, 1]}}}}})",
       "triangle index out of range"},
      {"{" + bones + R"(, "slots": [{"name": "s", "bone": "root"}], "skins": {"default": {"s": {"m": {"type": "mesh",
          "uvs": [0, 0, 1, 1], "triangles": [0, 1, 1], "vertices": [1, 9, 0, 0, 1]}}}}})",
       "unknown bone"},
      {"{" + bones + R"(, "slots": [{"name": "s", "bone": "root"}], "skins": {"default": {"s": {"m": {"type": "mesh",
          "uvs": [0, 0, 1, 1], "triangles": [0, 1, 1], "vertices": [1e30, 0, 0, 0, 1]}}}}})",
       "bad weighted vertex"},
      {"{" + bones +
           R"(, "slots": [{"name": "s", "bone": "root"}], "skins": {"default": {"s": {"l": {"type": "linkedmesh",
          "parent": "missing"}}}}})",
       "parent mesh \"missing\" not found"},
      {"{" + bones + R"(, "animations": {"a": {"bones": {"ghost": {"rotate": []}}}}})",
       "bone \"ghost\" is not defined"},
      {"{" + bones + R"(, "animations": {"a": {"bones": {"root": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
       "not in time order"},
      {"{" + bones + R"(, "animations": {"a": {"bones": {"root": {"rotate": [{"time": 0, "curve": "bouncy"}]}}}}})",
       "unknown curve"},
      {"{" + bones + R"(, "animations": {"a": {"bones": {"root": {"rotate": [{"curve": [0.1, 0.2]}]}}}}})",
       "four numbers"},
      {"{" + bones + R"(, "animations": {"a": {"events": [{"time": 0, "name": "boom"}]}}})", "event \"boom\""},
      {"{" + bones + R"(, "slots": [{"name": "s", "bone": "root"}], "skins": {"default": {"s": {"r": {}}}},
          "animations": {"a": {"deform": {"default": {"s": {"r": [{"time": 0}]}}}}}})",
       "not a mesh"},
      {"{" + bones + R"(, "slots": [{"name": "s", "bone": "root"}], "skins": {"default": {"s": {"m": {"type": "mesh",
          "uvs": [0, 0], "triangles": [], "vertices": [1, 1]}}}},
          "animations": {"a": {"deform": {"default": {"s": {"m": [{"offset": 1, "vertices": [1, 2]}]}}}}}})",
       "more values than the attachment"},
      {R"({"bones": [{"name": "a"}, {"name": "b"}, {"name": "c", "parent": "a"}],
          "ik": [{"name": "k", "bones": ["b", "c"], "target": "a"}]})",
       "needs one bone or a bone and its child"},
      {R"({"bones": [{"name": "a"}, {"name": "b", "parent": "a"}], "ik": [{"name": "k", "bones": ["b"], "target": "b"}]})",
       "targets its own bone"},
      {"{" + bones + R"(, "animations": {"a": {"ik": {"nothing": []}}}})", "IK constraint \"nothing\" is not defined"},
      {R"({"bones": [{"name": "a"}], "transform": [{"name": "t", "bones": ["a"], "target": "a"}]})",
       "targets its own bone"},
      {R"({"bones": [{"name": "a"}], "transform": [{"name": "t", "bones": ["a"], "target": "b"}]})",
       "target \"b\" is not defined"},
      {"{" + bones + R"(, "animations": {"a": {"transform": {"nothing": []}}}})",
       "transform constraint \"nothing\" is not defined"},
      {"{" + bones + R"(, "slots": [{"name": "s", "bone": "root"}], "animations": {"a": {"drawOrder": [
          {"offsets": [{"slot": "s", "offset": 3}]}]}}})",
       "draw-order offset out of range"},
  };
  for (const Case& c : cases) {
    std::string error;
    // Only the first 200 characters are printed, since the deeply nested case alone is 200000
    // long.
    EXPECT_EQ(SkeletonJson::read(c.json, nullptr, 1.f, &error), nullptr) << c.json.substr(0, 200);
    // Matching a fragment of the reason shows that the file was refused for the intended fault and
    // not for some other one.
    EXPECT_NE(error.find(c.expected), std::string::npos) << "json: " << c.json.substr(0, 200) << "\nerror: " << error;
  }
}

}  // namespace
}  // namespace brio
