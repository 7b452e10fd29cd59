// A small scene of the engine's own drawable nodes, drawn headless: each one
// shows up where the node tree says.
#include <SDL_image.h>

#include "SdlTestSupport.h"
#include "app/TreeDump.h"
#include "engine/core/Label.h"
#include "engine/core/ProgressTimer.h"
#include "engine/core/Sprite.h"
#include "engine/services/FileUtils.h"

using namespace engine;
using sdl_testing::near;

namespace {

// Draws one small scene without a screen and checks it by its pixels, its saved screenshot and its
// text dump. The fixture writes the pictures into a temporary folder, makes that folder the search
// path and only then builds the scene, because the nodes name their pictures by file name alone.
// The pixel test asks the nodes themselves for most sample points, so it compares what the tree
// reports with what was drawn. Flat, strong colours keep each node apart from the blue background.
constexpr Color4B kBackground{0, 0, 255, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kYellow{255, 255, 0, 255};

Color4B halves(int x, int) { return x < 20 ? kRed : kGreen; }   // 40x40
Color4B yellow(int, int) { return kYellow; }                   // 20x10
Color4B green(int, int) { return kGreen; }                     // 100x20

class SceneScreenshot : public sdl_testing::SdlFixture {
protected:
    // The order matters: files first, then the search path, then build. A failed write returns
    // early, so the scene is not built from missing pictures.
    void SetUp() override {
        SdlFixture::SetUp();
        ASSERT_TRUE(sdl_testing::writeFile(dir.file("halves.png"), bytes(sdl_testing::makePng(40, 40, halves))));
        ASSERT_TRUE(sdl_testing::writeFile(dir.file("child.png"), bytes(sdl_testing::makePng(20, 10, yellow))));
        // A ".jpg" holding PNG data, as the placeholders do.
        ASSERT_TRUE(sdl_testing::writeFile(dir.file("bar.jpg"), bytes(sdl_testing::makePng(100, 20, green))));
        FileUtils::instance().setSearchPaths({dir.path()});
        build();
    }
    // The search path is reset while the folder still exists, since dir is a member and outlasts
    // TearDown.
    void TearDown() override {
        SdlFixture::TearDown();
        FileUtils::instance().reset();
    }
    // Copied by range, so the zero bytes inside a PNG don't cut the string short.
    static std::string bytes(const std::vector<unsigned char>& v) { return std::string(v.begin(), v.end()); }

    void build() {
        Scene* s = Scene::create();
        s->addChild(ColorLayer::create(kBackground));
        sprite = Sprite::create("halves.png");
        sprite->setPosition(100, 200);
        sprite->setScale(2);
        s->addChild(sprite);
        child = Sprite::create("child.png");
        child->setPosition(20, 20);  // the parent's centre
        child->setRotation(90);
        // Scales multiply down the tree: 1.5 times the parent's 2 is 3, so the 20x10 picture
        // covers 60x30 points, and after the quarter turn 30 across and 60 high.
        child->setScale(1.5f);
        sprite->addChild(child);
        label = Label::create("Hi", "Cheeseburger", 40);
        label->setPosition(360, 250);
        s->addChild(label);
        bar = ProgressTimer::create(Sprite::create("bar.jpg"));
        bar->setType(ProgressTimerType::Bar);
        // With the midpoint at the left and change along x only, the bar grows rightwards at full
        // height: at 30 percent it shows 30 of its 100 points.
        bar->setMidpoint({0, 0});
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(30);
        bar->setPosition(240, 60);
        s->addChild(bar);
        runScene(s);
    }

    sdl_testing::TempDir dir;
    // Plain pointers into the scene, which owns the nodes.
    Sprite* sprite = nullptr;
    Sprite* child = nullptr;
    Label* label = nullptr;
    ProgressTimer* bar = nullptr;
};

TEST_F(SceneScreenshot, EachNodeIsDrawnWhereTheTreeSaysItIs) {
    const sdl_testing::Snapshot shot = draw();
    ASSERT_EQ(shot.width, 960);
    ASSERT_EQ(shot.height, 640);

    // The sprite: 80x80 points around (100, 200), red left half, green right.
    EXPECT_TRUE(near(atDesign(shot, sprite->convertToWorldSpace({5, 35})), kRed));
    // Local (35, 5) is world (130, 170), clear of the child, which covers x from 85 to 115.
    EXPECT_TRUE(near(atDesign(shot, sprite->convertToWorldSpace({35, 5})), kGreen));
    // The sprite's left edge is at x 60, so this lies 5 points outside.
    EXPECT_TRUE(near(atDesign(shot, {100 - 45, 200}), kBackground));

    // The child, turned a quarter and scaled: yellow along its long side,
    // which now runs up and down.
    for (Vec2 local : {Vec2(2, 5), Vec2(10, 5), Vec2(18, 5)})
        EXPECT_TRUE(near(atDesign(shot, child->convertToWorldSpace(local)), kYellow)) << local.x;
    const Vec2 centre = child->convertToWorldSpace({10, 5});
    // 25 points up is within the child's half height of 30, while 25 to the right is beyond its
    // half width of 15. Without the turn the two results would swap.
    EXPECT_TRUE(near(atDesign(shot, centre + Vec2(0, 25)), kYellow)) << "turned: long side vertical";
    EXPECT_FALSE(near(atDesign(shot, centre + Vec2(25, 0)), kYellow));

    // The label: white ink inside its box, none just outside.
    const Rect box = label->boundingBox();
    // Counts one sample per point of the box. Glyph edges are blended, so near-white within 30
    // counts too, and the threshold of 50 is independent of the exact letter shapes.
    int ink = 0;
    for (float y = box.minY(); y < box.maxY(); y += 1)
        for (float x = box.minX(); x < box.maxX(); x += 1) ink += near(atDesign(shot, {x, y}), {255, 255, 255, 255}, 30);
    EXPECT_GT(ink, 50);
    EXPECT_TRUE(near(atDesign(shot, {box.maxX() + 3, box.midY()}), kBackground));

    // The bar: its left 30 percent shows.
    const Rect barBox = bar->boundingBox();
    // A tenth of the way along is inside the 30 percent that shows; six tenths is past its end,
    // where the background must come through.
    EXPECT_TRUE(near(atDesign(shot, {barBox.minX() + barBox.size.width * 0.1f, barBox.midY()}), kGreen));
    EXPECT_TRUE(near(atDesign(shot, {barBox.minX() + barBox.size.width * 0.6f, barBox.midY()}), kBackground));
}

TEST_F(SceneScreenshot, TheScreenshotFileAndTheTreeDumpAgree) {
    const std::string path = dir.file("scene.png");
    ASSERT_TRUE(platform.saveScreenshot(path));
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 960);
    EXPECT_EQ(png->h, 640);
    SDL_FreeSurface(png);
    const std::string json = host::dumpRunningScene();
    // The dump is searched as plain text, so these checks also depend on its key order within a
    // pair and the space after the colon.
    EXPECT_NE(json.find("\"picture\": \"halves.png\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"picture\": \"child.png\""), std::string::npos);
    EXPECT_NE(json.find("\"text\": \"Hi\""), std::string::npos);
    EXPECT_NE(json.find("\"type\": \"ProgressTimer\""), std::string::npos);
}

}  // namespace
