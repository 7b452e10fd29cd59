/*
 * Pins down the geometry and tree rules of nodes: drawing order among siblings, bounding boxes,
 * conversion between node and world space, detaching, and the defaults of a layer. The tests build
 * small trees, set transforms and compare the results with values worked out by hand. After each
 * test the fixture resets the shared Director, so nothing kept there reaches the next one.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/core/Layer.h"
#include "engine/services/Director.h"

using namespace engine;

// Checked at compile time: making Node copyable stops this file from building.
static_assert(!std::is_copy_constructible_v<Node>);
static_assert(!std::is_copy_assignable_v<Node>);

namespace {

struct NodeTest : ::testing::Test {
    void TearDown() override { Director::instance().reset(); }
};

TEST_F(NodeTest, ChildrenDrawByZThenByOrderOfAdding) {
    RefPtr<Node> parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, 0);
    parent->addChild(c, 1);
    ASSERT_EQ(parent->getChildren(), (std::vector<Node*>{b, a, c}));
    // The z order stays 1, yet the call is not a no-op: it counts as a fresh adding, so a moves
    // behind its equal c.
    parent->reorderChild(a, 1);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, c, a}));
    parent->reorderChild(c, -1);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{c, b, a}));
}

struct BoxCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    Rect expected;
};

TEST_F(NodeTest, BoundingBoxFollowsScaleRotationAndAnchor) {
    // The content is always 40 x 20. Turned by 90 degrees about (100, 100) it becomes 20 x 40, so
    // its corner is (90, 80). In the last case the unscaled box starts at (10, 10) and the pivot
    // is its middle (30, 20); doubling to 80 x 40 about that point puts the corner at (-10, 0).
    const BoxCase cases[] = {
        {"plain centred", {100, 100}, {0.5f, 0.5f}, 1, 1, 0, false, {80, 90, 40, 20}},
        {"scaled about anchor", {100, 100}, {0.5f, 0.5f}, 2, 0.5f, 0, false, {60, 95, 80, 10}},
        {"bottom-left anchor", {10, 10}, {0, 0}, 1, 1, 0, false, {10, 10, 40, 20}},
        {"rotated 90 clockwise", {100, 100}, {0.5f, 0.5f}, 1, 1, 90, false, {90, 80, 20, 40}},
        {"negative scale mirrors in place", {100, 100}, {0.5f, 0.5f}, -1, 1, 0, false, {80, 90, 40, 20}},
        {"ignores anchor for position", {10, 10}, {0.5f, 0.5f}, 1, 1, 0, true, {10, 10, 40, 20}},
        {"ignored anchor still pivots scale", {10, 10}, {0.5f, 0.5f}, 2, 2, 0, true, {-10, 0, 80, 40}},
    };
    for (const auto& c : cases) {
        RefPtr<Node> n = Node::create();
        n->setContentSize({40, 20});
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        Rect r = n->boundingBox();
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-3) << c.name;
        EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-3) << c.name;
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-3) << c.name;
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-3) << c.name;
    }
}

TEST_F(NodeTest, ClockwiseRotationTurnsRightIntoDown) {
    RefPtr<Node> n = Node::create();
    n->setRotation(90);
    Vec2 p = n->convertToWorldSpace({1, 0});
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, -1, 1e-5);
}

TEST_F(NodeTest, ConvertSpacesGoThroughEveryAncestor) {
    RefPtr<Node> root = Node::create();
    root->setScale(1, 0.5f);  // like a banner-room squeeze
    Node* mid = Node::create();
    mid->setPosition(100, 40);
    root->addChild(mid);
    Node* leaf = Node::create();
    leaf->setScale(2);
    mid->addChild(leaf);
    // The leaf doubles (10, 10) to (20, 20), mid shifts that to (120, 60), and root halves y,
    // giving (120, 30).
    Vec2 world = leaf->convertToWorldSpace({10, 10});
    EXPECT_NEAR(world.x, 120, 1e-4);
    EXPECT_NEAR(world.y, 30, 1e-4);
    Vec2 back = leaf->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 10, 1e-4);
    EXPECT_NEAR(back.y, 10, 1e-4);
}

TEST_F(NodeTest, ZeroScaleContainsNoPoint) {
    RefPtr<Node> n = Node::create();
    n->setContentSize({100, 100});
    // A zero scale has no inverse, so the conversion must give a point outside the content instead
    // of one that would count as a hit.
    n->setScale(0);
    Vec2 p = n->convertToNodeSpace({0, 0});
    EXPECT_FALSE(Rect(0, 0, 100, 100).containsPoint(p));
}

TEST_F(NodeTest, RemovingWithCleanupKeepsNodeAliveForItsOwner) {
    RefPtr<Node> parent = Node::create();
    RefPtr<Node> child = Node::create();
    parent->addChild(child);
    EXPECT_EQ(child->getParent(), parent.get());
    child->removeFromParentAndCleanup(true);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTest, LayerFillsTheWindowAndIgnoresItsAnchor) {
    RefPtr<Layer> l = Layer::create();
    EXPECT_EQ(l->getContentSize(), Size(480, 320));
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(l->isIgnoreAnchorPointForPosition());
    Rect box = l->boundingBox();
    EXPECT_EQ(box.origin, Vec2(0, 0));
}

}  // namespace
