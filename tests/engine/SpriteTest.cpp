/*
 * Checks how sprites get their texture, rectangle and size, and what they hand to the renderer,
 * from single pictures through named atlas frames and batches to animation frames. Pictures are
 * written into a temp folder and loaded through the shared texture cache, and the sprites are then
 * built from a texture, a path or a frame name. Geometry is read back from the quad or from draw
 * calls caught by a recording renderer. The caches are process-wide, so the fixture empties them
 * before and after each test.
 */
#include <gtest/gtest.h>

#include "NodeTestKit.h"
#include "engine/core/Animation.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteBatchNode.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "engine/services/Director.h"

using namespace engine;
using nodetest::LogRecorder;
using nodetest::RecordingRenderer;
using nodetest::TempDir;

namespace {

// Emptying the caches on both sides keeps a test from finding a texture or frame that an earlier
// one loaded under the same name.
struct SpriteTest : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        TextureCache::instance().removeAllTextures();
        SpriteFrameCache::instance().removeSpriteFrames();
    }
    void TearDown() override {
        TextureCache::instance().removeAllTextures();
        SpriteFrameCache::instance().removeSpriteFrames();
        Director::instance().reset();
    }
    // Writes a picture of w by h into the test's folder and loads it into the cache. Its key() is
    // the full path, so it can be passed on wherever a file name is wanted.
    Texture2D* texture(const char* name, int w, int h) {
        return TextureCache::instance().addImage(dir.write(name, nodetest::pngHeader(w, h)));
    }
};

// Compares the four numbers one by one, so a failure names the side that is off, and allows for
// float rounding.
void expectRect(const Rect& r, const Rect& e, const char* what) {
    EXPECT_FLOAT_EQ(r.origin.x, e.origin.x) << what;
    EXPECT_FLOAT_EQ(r.origin.y, e.origin.y) << what;
    EXPECT_FLOAT_EQ(r.size.width, e.size.width) << what;
    EXPECT_FLOAT_EQ(r.size.height, e.size.height) << what;
}

TEST_F(SpriteTest, PictureFileGivesSizeCentreAnchorAndCacheKey) {
    LogRecorder log;
    RefPtr<Sprite> s = Sprite::create(dir.file("x") + "/../x.png");  // missing: placeholder, no crash
    ASSERT_TRUE(s);
    RefPtr<Sprite> button = Sprite::create(texture("button.png", 120, 60)->key());
    EXPECT_EQ(button->getContentSize(), Size(120, 60));
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(button->textureFileName(), dir.file("button.png"));
    expectRect(button->getTextureRect(), {0, 0, 120, 60}, "whole picture");
}

TEST_F(SpriteTest, ChangingTheTextureKeepsTheTextureRectangle) {
    RefPtr<Sprite> s = Sprite::createWithTexture(texture("small.png", 40, 20));
    // Position, scale and rotation are moved off their defaults, so a texture change that reset
    // them would show.
    s->setPosition(10, 20);
    s->setScale(2);
    s->setRotation(30);
    // The new picture is 100 by 100, but the sprite goes on showing a 40 by 20 part of it. Code
    // that wants the whole new picture has to pass a rectangle too, as setDisplayFrame does below.
    s->setTexture(texture("large.png", 100, 100));
    EXPECT_EQ(s->textureFileName(), dir.file("large.png"));
    expectRect(s->getTextureRect(), {0, 0, 40, 20}, "rect kept");
    EXPECT_EQ(s->getContentSize(), Size(40, 20));
    EXPECT_EQ(s->getPosition(), Vec2(10, 20));
    EXPECT_EQ(s->getScale(), 2);
    EXPECT_EQ(s->getRotation(), 30);

    Texture2D* frame = texture("frame.png", 64, 32);
    s->setDisplayFrame(frame, {0, 0, 64, 32});
    EXPECT_EQ(s->getContentSize(), Size(64, 32)) << "an animation frame sets the whole texture as rectangle";
}

TEST_F(SpriteTest, FlipMirrorsOnlyThePictureAndKeepsTheBoundingBox) {
    struct FlipCase {
        bool x, y;
    };
    for (FlipCase c : {FlipCase{true, false}, FlipCase{false, true}, FlipCase{true, true}}) {
        // The rectangle covers rows 0 to 10 of 20, so a flip that mirrored the whole picture
        // instead of the rectangle would pick other rows and fail.
        RefPtr<Sprite> s = Sprite::createWithTexture(texture("pic.png", 40, 20), {10, 0, 20, 10});
        s->setPosition(100, 50);
        // The child is there to catch a flip done through a negative scale, which would move
        // children along with the picture.
        Sprite* child = Sprite::createWithTexture(s->getTexture());
        child->setPosition(5, 5);
        s->addChild(child);
        const Rect box = s->boundingBox();
        const Vec2 childWorld = child->convertToWorldSpace({0, 0});
        const Quad before = s->quad();
        s->setFlipX(c.x);
        s->setFlipY(c.y);
        const Quad after = s->quad();
        expectRect(s->boundingBox(), box, "bounding box");
        EXPECT_EQ(child->convertToWorldSpace({0, 0}), childWorld);
        // Bottom-left corner now shows what the mirrored corner showed.
        const int mirrored = (c.x ? 1 : 0) + (c.y ? 2 : 0);
        // Corners are numbered with 1 for right and 2 for top. A flip in x makes corner 0 show
        // corner 1, a flip in y corner 2, and both together 1 + 2 = 3, the opposite corner.
        EXPECT_EQ(after.uv[0], before.uv[mirrored]);
        // The corners stay where they are; it is the texture coordinates that trade places.
        EXPECT_EQ(after.pos[0], before.pos[0]);
    }
}

TEST_F(SpriteTest, DrawEmitsTwoTintedTrianglesInWorldSpace) {
    RefPtr<Node> root = Node::create();
    root->setPosition(10, 0);
    Sprite* s = Sprite::createWithTexture(texture("tile.png", 40, 20));
    s->setPosition(100, 50);
    s->setColor({10, 20, 30});
    s->setOpacity(128);
    root->addChild(s);
    RecordingRenderer r;
    root->visit(r, AffineTransform::identity());
    ASSERT_EQ(r.calls.size(), 1u);
    const auto& v = r.calls[0].vertices;
    // Two triangles of three vertices each, with the shared corners repeated.
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(r.calls[0].texture, s->getTexture());
    EXPECT_EQ(r.calls[0].blend, BlendFunc{});
    // The start values lie far outside the scene, so the first vertex replaces all four.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vertex& p : v) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        // The opacity becomes the alpha of each vertex, and the colour is not multiplied by it:
        // 10, 20, 30 stay as set.
        EXPECT_EQ(p.color, (Color4B{10, 20, 30, 128}));
    }
    // The parent adds 10 to x, and the centre anchor takes off half the size: 10 + 100 - 20 = 90
    // and 50 - 10 = 40.
    expectRect({minX, minY, maxX - minX, maxY - minY}, {90, 40, 40, 20}, "drawn box");
    // 40 * 20 = 800. The bounds alone would also fit triangles that leave part of the box empty.
    EXPECT_DOUBLE_EQ(r.area(), 800);
}

TEST_F(SpriteTest, SpriteFramesByName) {
    LogRecorder log;
    EXPECT_EQ(Sprite::createWithSpriteFrameName("ghost.png"), nullptr);
    EXPECT_EQ(SpriteFrameCache::instance().spriteFrameByName("ghost.png"), nullptr);
    // One message per failed lookup: creating a sprite from an unknown name does not report it
    // twice.
    EXPECT_EQ(log.asserts, (std::vector<std::string>{"Invalid spriteFrameName: ghost.png",
                                                     "Invalid spriteFrameName: ghost.png"}));

    SpriteFrameCache::instance().addSpriteFrame(SpriteFrame::createWithTexture(texture("atlas.png", 64, 64),
                                                                               {16, 0, 16, 32}),
                                                "ear.png");
    RefPtr<Sprite> s = Sprite::createWithSpriteFrameName("ear.png");
    ASSERT_TRUE(s);
    // The sprite takes the frame's part of the atlas, not the whole 64 by 64 picture.
    expectRect(s->getTextureRect(), {16, 0, 16, 32}, "frame rect");
    EXPECT_EQ(s->getContentSize(), Size(16, 32));
}

TEST_F(SpriteTest, AtlasListAddsItsFramesIncludingRotatedOnes) {
    // The picture must be there before the list is read. The list gives its bare name, and the
    // path checked below shows that it is found in the list's own folder.
    texture("atlas.png", 128, 64);
    const std::string plist = dir.write("atlas.plist", std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
 <key>frames</key><dict>
  <key>tail.png</key><dict>
   <key>frame</key><string>{{0,0},{30,20}}</string><key>offset</key><string>{0,0}</string>
   <key>rotated</key><false/><key>sourceSize</key><string>{30,20}</string></dict>
  <key>paw.png</key><dict>
   <key>frame</key><string>{{40,0},{10,20}}</string><key>offset</key><string>{1,-1}</string>
   <key>rotated</key><true/><key>sourceSize</key><string>{12,22}</string></dict>
 </dict>
 <key>metadata</key><dict><key>format</key><integer>2</integer>
  <key>textureFileName</key><string>atlas.png</string></dict>
</dict></plist>)"));
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile(plist));
    EXPECT_EQ(SpriteFrameCache::instance().frameCount(), 2u);
    RefPtr<Sprite> paw = Sprite::createWithSpriteFrameName("paw.png");
    ASSERT_TRUE(paw);
    EXPECT_EQ(paw->textureFileName(), dir.file("atlas.png"));
    // The size comes from sourceSize, 12 by 22, and not from the 10 by 20 that are left in the
    // atlas after trimming.
    EXPECT_EQ(paw->getContentSize(), Size(12, 22)) << "untrimmed size";
    EXPECT_TRUE(paw->isTextureRectRotated());
    const Quad q = paw->quad();
    // Stored turned clockwise: 20 wide and 10 high in the atlas at (40, 0).
    EXPECT_EQ(q.uv[0], Vec2(40.f / 128, 0));
    // The stored size swaps its sides: x ends at 40 + 20 = 60 and y at 0 + 10 = 10, each divided
    // by the atlas size of 128 by 64.
    EXPECT_EQ(q.uv[3], Vec2(60.f / 128, 10.f / 64));
    // In x, (12 - 10) / 2 + 1 = 2; in y, (22 - 20) / 2 - 1 = 0.
    EXPECT_EQ(q.pos[0], Vec2(2, 0)) << "trimmed picture centred, then moved by the offset";
}

TEST_F(SpriteTest, BatchChildrenShareTheTextureAndTheBatchGrows) {
    LogRecorder log;
    // Starts with room for 2, so adding five sprites forces the batch to grow, which must not
    // raise an assertion.
    RefPtr<SpriteBatchNode> batch = SpriteBatchNode::create(texture("box.png", 10, 10)->key(), 2);
    for (int i = 0; i < 5; ++i) batch->addChild(Sprite::createWithTexture(batch->getTexture()), 0, 10000 + i);
    EXPECT_EQ(batch->getChildrenCount(), 5u);
    EXPECT_GE(batch->getCapacity(), 5u);
    EXPECT_TRUE(log.asserts.empty());
    // A plain node is refused with one assertion, and the children already there are left alone.
    batch->addChild(Node::create());
    EXPECT_EQ(batch->getChildrenCount(), 5u) << "only sprites";
    EXPECT_EQ(log.asserts.size(), 1u);

    RecordingRenderer r;
    batch->visit(r, AffineTransform::identity());
    // One call per sprite: the batch does not merge its children into a single draw.
    EXPECT_EQ(r.calls.size(), 5u);
    for (const auto& c : r.calls) EXPECT_EQ(c.texture, batch->getTexture());
}

TEST_F(SpriteTest, AnimationFramesFromFilesShowTheWholePicture) {
    LogRecorder log;
    RefPtr<Animation> a = Animation::create();
    EXPECT_EQ(a->getLoops(), 1u);
    EXPECT_FALSE(a->getRestoreOriginalFrame());
    a->addSpriteFrameWithFileName(texture("pop1.png", 50, 40)->key());
    // The two pictures differ in size, so a frame that took its rectangle from the other one would
    // be noticed.
    a->addSpriteFrameWithFileName(texture("pop2.png", 60, 30)->key());
    a->setDelayPerUnit(0.02f);
    ASSERT_EQ(a->getFrames().size(), 2u);
    expectRect(a->getFrames()[1].frame->getRect(), {0, 0, 60, 30}, "whole texture");
    // Two frames of 0.02 seconds each make 0.04.
    EXPECT_FLOAT_EQ(a->getDuration(), 0.04f);

    // No pop0.png was written, so the sprite starts without its picture, and the size checked
    // below can come from the frame alone.
    RefPtr<Sprite> s = Sprite::create(dir.file("pop0.png"));
    SpriteFrame* f = a->getFrames()[1].frame;
    s->setDisplayFrame(f->getTexture(), f->getRect());
    EXPECT_TRUE(s->isFrameDisplayed(f));
    EXPECT_EQ(s->getContentSize(), Size(60, 30));

    AnimationCache::instance().addAnimation(a, "pop");
    // The cache hands back the same object, not a copy.
    EXPECT_EQ(AnimationCache::instance().animationByName("pop"), a.get());
    // The fixture does not empty this cache by name, so the test removes its entry itself.
    AnimationCache::instance().removeAllAnimations();
}

}  // namespace
