// The drawing screen tried through the desktop host as a new user would:
// started with --start design, painted, erased, a rainbow stroke, stickers
// placed, dragged, turned and pinched by app/scripts/design-tour.txt, and a
// screenshot written.
#include <gtest/gtest.h>

#include <string>

#include "app/Host.h"
#include "engine/base/Codec.h"
#include "engine/services/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/GLView.h"
#include "HostScriptSupport.h"
#include "SdlTestSupport.h"

#if WHISKERBY_HAS_GAME
#include "Design.h"
#include "Globals.h"
#include "NativeEntry.h"
#include "ReferenceFrame.h"
#endif

using namespace engine;

namespace {

#if WHISKERBY_HAS_GAME

using sdl_testing::find;

Vec2 refPoint(float x, float y) { return {x * 480.f / 1024.f, y * 320.f / 768.f}; }

class DesignScript : public sdl_testing::HostScriptFixture {
protected:
    void TearDown() override {
        whiskerby_setFirstScreen("");
        HostScriptFixture::TearDown();
    }
};

TEST_F(DesignScript, ATourPaintsErasesAndPinchesAStickerAndEndsInAScreenshot) {
    host::HostOptions o = scriptOptions("design-tour.txt", 200, "data");
    o.startScreen = "design";
    o.screenshotFile = dir.file("design.png");
    bool found = false, multiTouch = false;
    int painted = 0, erased = 0, stickers = 0;
    float scale = 0, scaleY = 0;
    bool turned = false;
    runHostWith(o, [&] {
        Design* d = find<Design>(Director::instance().getRunningScene());
        found = d != nullptr;
        if (!d) return;
        multiTouch = GLView::shared().isMultipleTouchEnabled();
        stickers = d->stickerCount();
        RenderTexture* canvas = d->canvas();
        // Along the red stroke from (100, 600) to (300, 650), left of the eraser's path...
        const Vec2 kept = refPoint(110, 602);
        painted = canvas->readPixel(int(kept.x), int(kept.y)).a;
        // ...and where the eraser went over it.
        const Vec2 gone = refPoint(300, 640);
        erased = canvas->readPixel(int(gone.x), int(gone.y)).a;
        if (Sprite* s = d->sticker(1000000)) {
            scale = s->getScaleX();
            scaleY = s->getScaleY();
            turned = s->isFlipX();
        }
    });
    ASSERT_TRUE(found) << "the host started on the drawing screen";
    EXPECT_TRUE(multiTouch) << "the screen switched the second finger on";
    EXPECT_GT(painted, 0);
    EXPECT_EQ(erased, 0);
    EXPECT_EQ(stickers, 2);
    EXPECT_NEAR(scale, 3 * ref::s(), 1e-4) << "pinched to its largest";
    EXPECT_EQ(scale, scaleY);
    EXPECT_TRUE(turned) << "dragged to the right";
    const std::string png = sdl_testing::readFile(o.screenshotFile);
    int w = 0, h = 0;
    ASSERT_TRUE(readImageSize(Bytes(png.begin(), png.end()), w, h));
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 640);
}

#endif

}  // namespace
