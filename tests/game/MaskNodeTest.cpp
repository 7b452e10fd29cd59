// The masking node: the mask's opaque parts cut the object out of the
// texture, the clear parts keep it; without an object or a mask it does
// nothing.
#include <gtest/gtest.h>

#include "MaskNode.h"
#include "engine/core/Layer.h"
#include "engine/core/Texture2D.h"
#include "engine/base/Log.h"
#include "support/GameFixture.h"

using namespace engine;
using testing_support::GameFixture;

namespace {

// Every channel differs from the others and from the clear colours used below, so reading back
// exactly this value means the object's own pixel survived.
constexpr Color4B kBlue{20, 60, 220, 255};

// An opaque square picture of the colour.
RefPtr<Sprite> square(int side, Color4B c) {
    // Four bytes a pixel, in r, g, b, a order; a side of 80 gives 25600 bytes.
    auto* tex = new Texture2D("square.png", side, side);
    tex->pixels().resize(std::size_t(side) * side * 4);
    for (std::size_t i = 0; i < tex->pixels().size(); i += 4) {
        tex->pixels()[i] = c.r, tex->pixels()[i + 1] = c.g, tex->pixels()[i + 2] = c.b, tex->pixels()[i + 3] = c.a;
    }
    RefPtr<Sprite> s(Sprite::createWithTexture(tex));
    // The texture was made with new, so this function holds a reference of its own; it is dropped
    // only once the sprite has been given the texture.
    tex->release();
    return s;
}

// An opaque disc of radius side/2 on a clear square.
RefPtr<Sprite> disc(int side) {
    auto* tex = new Texture2D("disc.png", side, side);
    tex->pixels().assign(std::size_t(side) * side * 4, 0);
    const float r = side / 2.f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Distances are taken from pixel centres, hence the 0.5. With side 80 the corner pixel
            // gives dx = dy = -39.5, a squared distance of 3120.5 against 1600, and stays clear;
            // pixel (40, 40) gives 0.5 and is filled opaque white.
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            if (dx * dx + dy * dy <= r * r) std::fill_n(&tex->pixels()[(std::size_t(y) * side + x) * 4], 4, 255);
        }
    RefPtr<Sprite> s(Sprite::createWithTexture(tex));
    tex->release();
    return s;
}

// Puts a running scene in place before each test. The mask nodes are never added to it: they draw
// into their own render texture when called, so the tests read pixels straight afterwards without
// stepping a frame.
class MaskNodeTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Scene* scene = Scene::create();
        scene->addChild(Layer::create());
        runScene(scene);
    }
};

TEST_F(MaskNodeTest, AnOpaqueCircleCutsTheMiddleOutOfASquareAndLeavesItsCorners) {
    RefPtr<Sprite> object = square(80, kBlue);
    RefPtr<Sprite> mask = disc(80);
    object->setPosition(200, 150);
    mask->setPosition(200, 150);
    RefPtr<MaskNode> node(MaskNode::create(object.get(), mask.get()));
    ASSERT_NE(node, nullptr);
    RenderTexture* rt = node->getMaskedTexture();
    EXPECT_EQ(rt->pixelsWide(), 480);
    EXPECT_EQ(rt->getPosition(), (Vec2{240, 160})) << "at the window's centre";
    EXPECT_EQ(rt->getSprite()->getBlendFunc(), (BlendFunc{kBlendSrcAlpha, kBlendOneMinusSrcAlpha}));
    // This blend multiplies what is already there by one minus the mask's alpha: alpha 255 leaves
    // nothing, alpha 0 leaves the pixel untouched. The mask's colour plays no part.
    EXPECT_EQ(mask->getBlendFunc(), (BlendFunc{kBlendZero, kBlendOneMinusSrcAlpha}));

    node->maskWithClear(0, 0, 0, 0);
    EXPECT_EQ(rt->readPixel(200, 150).a, 0) << "cut out at the centre";
    // The square covers 160 to 240 across and 110 to 190 up. This pixel's centre is 37.5 from the
    // middle on both axes, about 53 away, so it lies inside the square but outside the disc's
    // radius of 40.
    EXPECT_EQ(rt->readPixel(162, 112), kBlue) << "a corner keeps its colour";
    EXPECT_EQ(rt->readPixel(237, 187), kBlue);
    EXPECT_EQ(rt->readPixel(100, 100).a, 0) << "outside the object nothing was drawn";

    // Masking again without a clear draws the object over what is there and cuts again.
    node->mask();
    // The second pass paints the middle blue again before cutting, so a zero here needs both
    // steps, in that order.
    EXPECT_EQ(rt->readPixel(200, 150).a, 0);
    EXPECT_EQ(rt->readPixel(162, 112), kBlue);

    // A redraw cuts only: the object moved away is not drawn again.
    object->setPosition(400, 250);
    node->reDrawMask();
    // The moved square would cover this point; the mask has stayed at (200, 150), so the earlier
    // corner is still intact too.
    EXPECT_EQ(rt->readPixel(400, 250).a, 0);
    EXPECT_EQ(rt->readPixel(162, 112), kBlue);
}

TEST_F(MaskNodeTest, AClearedTextureTakesTheClearColourOutsideTheObject) {
    RefPtr<Sprite> object = square(40, kBlue);
    RefPtr<Sprite> mask = disc(40);
    object->setPosition(100, 100);
    mask->setPosition(300, 200);  // cuts elsewhere: the whole square stays
    RefPtr<MaskNode> node(MaskNode::create(object.get(), mask.get()));
    node->maskWithClear(1, 0, 0, 1);
    EXPECT_EQ(node->getMaskedTexture()->readPixel(100, 100), kBlue);
    // The clear colour is given as floats from 0 to 1 and read back as bytes, so (1, 0, 0, 1)
    // becomes (255, 0, 0, 255).
    EXPECT_EQ(node->getMaskedTexture()->readPixel(20, 20), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(node->getMaskedTexture()->readPixel(300, 200).a, 0) << "the disc cut the clear colour";
}

TEST_F(MaskNodeTest, WithoutAnObjectOrAMaskNothingIsDrawn) {
    RefPtr<Sprite> object = square(40, kBlue);
    RefPtr<Sprite> mask = disc(40);
    object->setPosition(100, 100);
    mask->setPosition(100, 100);
    // Only the first element names its type; the list's type is deduced from it, which lets the
    // other two be bare braces.
    for (auto [o, m] : {std::pair<Node*, Sprite*>{nullptr, mask.get()}, {object.get(), nullptr}, {nullptr, nullptr}}) {
        RefPtr<MaskNode> node(MaskNode::create(o, m));
        ASSERT_NE(node, nullptr);
        node->maskWithClear(1, 1, 1, 1);
        node->mask();
        node->reDrawMask();
        EXPECT_EQ(node->getMaskedTexture()->readPixel(100, 100).a, 0);
        // An opaque white clear was asked for, so alpha 0 shows that the missing object or mask
        // stops the call before the clear, not just before the drawing.
        EXPECT_EQ(node->getMaskedTexture()->readPixel(5, 5).a, 0) << "not even cleared";
    }
    // Given both later, it masks.
    RefPtr<MaskNode> node(MaskNode::create(nullptr, nullptr));
    node->setObject(object.get());
    node->setMask(mask.get());
    node->maskWithClear(0, 0, 0, 0);
    EXPECT_EQ(node->getMaskedTexture()->readPixel(100, 100).a, 0);
    // The pixel centre is 17.5 from the middle on both axes, about 24.7 away: beyond the disc's
    // radius of 20, yet within the square.
    EXPECT_EQ(node->getMaskedTexture()->readPixel(82, 82), kBlue);
}

TEST_F(MaskNodeTest, TheMaskedTextureCanBeSwapped) {
    RefPtr<MaskNode> node(MaskNode::create(nullptr, nullptr));
    RenderTexture* other = RenderTexture::create(480, 320);
    node->setMaskedTexture(other);
    EXPECT_EQ(node->getMaskedTexture(), other);
    EXPECT_EQ(other->getParent(), node.get());
    EXPECT_EQ(node->getChildrenCount(), 1u) << "the old one is gone";
    // The test never positions the new texture itself, yet it must end up at the centre of the 480
    // by 320 window like the first one.
    EXPECT_EQ(other->getPosition(), (Vec2{240, 160}));
}

}  // namespace
