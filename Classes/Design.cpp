/*
 * Builds a finger-painting layer and turns taps and drags into stamps on an off-screen canvas or
 * into moves of sticker sprites. The strip callbacks only change state: they recolour, reblend or
 * swap the one brush sprite, or add a tagged sticker. The touch handlers then read that state, and
 * m_selectedSticker decides whether a drag paints or moves a sticker. init() builds from back to
 * front and must finish all five strips before it hides them. Tags carry the meaning of each item:
 * a callback subtracts its base to get a 1-based number.
 */
#include "Design.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BannerRoom.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "HomeScreen.h"
#include "KIVAction.h"
#include "KIVImage.h"
#include "KIVNavigation.h"
#include "KIVScrollview.h"
#include "KIVSound.h"
#include "KIVString.h"
#include "KIVTimer.h"
#include "Navigation.h"
#include "ReferenceFrame.h"
#include "demoClass.h"
#include "engine/core/TextureCache.h"
#include "engine/services/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/base/Log.h"

using namespace engine;

// Set one by one during init() and read by the tab callback and Hide_All_Panel(), which both
// accept null for a strip that could not be made.
KIVScroll* Paint1_Button_Panel_Menu = nullptr;
KIVScroll* Paint2_Button_Panel_Menu = nullptr;
KIVScroll* Brush_Button_Panel_Menu = nullptr;
KIVScroll* Buttons_Button_Panel_Menu = nullptr;
KIVScroll* Stickers_Button_Panel_Menu = nullptr;

namespace {

// The saved picture is looked up in the writable directory; the default one goes through KIVImage
// and is used when no saved picture can be shown.
constexpr const char* kSavedBackground = "Image_Save1.png";
constexpr const char* kDefaultBackground = "Background_Drawing.png";
constexpr const char* kTapSound = "Button.m4a";

// Rows 3..24 of the paint strips.
constexpr DesignColor kPaintColors[] = {
    {235, 0, 0},     {89, 100, 0},    {100, 150, 236}, {122, 0, 0},    {208, 28, 112},  {235, 138, 0},
    {231, 182, 1},   {227, 206, 100}, {0, 0, 0},       {120, 236, 50}, {32, 0, 236},    {30, 146, 146},
    {38, 170, 208},  {135, 36, 132},  {177, 0, 236},   {147, 40, 10},  {235, 36, 132},  {185, 133, 57},
    {222, 191, 163}, {230, 231, 131}, {122, 123, 124}, {38, 43, 26},
};
// Ties the table to the strip: 24 items less eraser and rainbow leave 22 colours. paintColorOf()
// indexes the table on the strength of this match.
static_assert(std::size(kPaintColors) == Design::kPaintItems - 2);

// A pencil's hop when its colour is taken: up in 0.15 s, back at once.
constexpr float kHopSeconds = 0.15f, kHopRise = 25, kHopHeight = 15;
constexpr float kStickerGlide = 0.5f;
// Far outside any screen: where cleared stickers go. A float: it does not fit an int.
constexpr float kParkX = 54665464.f, kParkY = 6465465856.f;
// Below this line (reference units) a dragged sticker stays put: the tool panel.
constexpr float kDragFloor = 310;
constexpr int kHomeMoreZ = 10;
// Negative, so that the brush sprite sorts under the siblings added without a z of their own.
constexpr int kBrushZ = -1;

// Clamps before narrowing, because a plain cast to uint8_t would wrap: 256 would become 0 instead
// of 255.
Color3B toColor3B(const DesignColor& c) {
    auto byte = [](int v) { return uint8_t(std::clamp(v, 0, 255)); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

// The picture at path, when it can be opened and decoded; nullptr otherwise
// (logged when it opens but is no picture).
Texture2D* savedPicture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file is the ordinary case before anything has been saved, so it returns without a
    // log line.
    if (!in) return nullptr;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file may have changed since it was last shown.
    TextureCache::instance().removeTextureForKey(path);
    Texture2D* tex = TextureCache::instance().tryAddImageData(path, bytes);
    if (!tex) log("DESIGN: '%s' is no picture; showing '%s'", path.c_str(), kDefaultBackground);
    return tex;
}

// Expects a pattern with exactly one %d. snprintf cuts the result at 63 characters; the longest
// name built here, such as Category1_Clip_Art_10.png, has 25.
std::string format(const char* pictureFormat, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pictureFormat, n);
    return name;
}

}  // namespace

DesignColor Design::paintColorOf(int index) {
    // Index 3 reads table entry 0 and index 24 reads entry 21. Eraser and rainbow fall in the
    // rejected range, since they have no colour of their own.
    if (index < 3 || index > kPaintItems) return {};
    return kPaintColors[index - 3];
}

Scene* Design::scene() {
    Scene* s = Scene::create();
    // If the layer cannot be made, the caller still gets a scene, but an empty one.
    if (Design* layer = create()) s->addChild(layer);
    return s;
}

Design* Design::create() { return createWith<Design>(); }

// The parent check matters when a second drawing screen has been built before this one is
// destroyed: the globals then point at the newer screen's strips and must stay as they are.
Design::~Design() {
    // The globals only ever point at the strips of a live screen.
    for (KIVScroll** strip : {&Paint1_Button_Panel_Menu, &Paint2_Button_Panel_Menu, &Brush_Button_Panel_Menu,
                              &Buttons_Button_Panel_Menu, &Stickers_Button_Panel_Menu})
        if (*strip && (*strip)->getParent() == this) *strip = nullptr;
}

bool Design::init() {
    if (!Layer::init()) return false;
    GoogleAnalytics* analytics = GoogleAnalytics::create();
    addChild(analytics);
    analytics->call_google_analytics("Design");
    setKeypadEnabled(true);
    setTouchEnabled(true);

    const Size win = Director::instance().getWinSize();
    m_w = win.width;
    m_h = win.height;

    addBackground();
    // The canvas has the size of the window in whole points, fractions dropped, so a touch point
    // can be used as a canvas point without conversion.
    m_canvas = RenderTexture::create(int(m_w), int(m_h));
    if (!m_canvas) return false;
    m_canvas->setPosition(ref::pt(512, 384));
    addChild(m_canvas);

    // Beneath the background: it is only ever seen through its stamps.
    m_brush = KIVImage::imageAdd("Main_Brush_1.png");
    m_brush->setScale(ref::sx(), ref::sy());
    m_brush->setColor({255, 0, 0});
    addChild(m_brush, kBrushZ);

    addPanels();
    addPaintStrips();
    addTabs();
    addBrushStrip();
    Buttons_Button_Panel_Menu = addClipArtStrip("Category1_Clip_Art_%d.png", kClipArt1Tag,
                                                menu_selector(Design::Buttons_Menu_Touch), m_clipArt1Items);
    Stickers_Button_Panel_Menu = addClipArtStrip("Category2_Clip_Art_%d.png", kClipArt2Tag,
                                                 menu_selector(Design::Stickers_Menu_Touch), m_clipArt2Items);
    // Comes after all five strips exist, because it finds them through the globals; one built
    // later would stay visible. The pair shown next is the same as under tab 1.
    Hide_All_Panel();
    showStrip(Paint1_Button_Panel_Menu);
    showStrip(Paint2_Button_Panel_Menu);

    // The pinch needs the second finger, which the Java view drops unless asked.
    demoClass::setMultiTouchOn(true);
    // Remembers that the switch was made, so onExit() turns it off only if init() got this far.
    m_multiTouchOn = true;
    ScaleMyView_Init();
    schedule(schedule_selector(Design::ScaleMyView));
    return true;
}

void Design::onExit() {
    // The flag is cleared right after use, so a second exit does not switch multi-touch off again
    // under another screen.
    if (m_multiTouchOn) demoClass::setMultiTouchOn(false);
    m_multiTouchOn = false;
    Layer::onExit();
}

void Design::addBackground() {
    const std::string saved = FileUtils::instance().getWritablePath() + kSavedBackground;
    Texture2D* picture = savedPicture(saved);
    m_background = picture ? Sprite::createWithTexture(picture) : KIVImage::imageAdd(kDefaultBackground);
    m_background->setPosition(ref::pt(512, 384));
    addChild(m_background);
}

void Design::addPanels() {
    const float sx = ref::sx(), sy = ref::sy();
    m_panel = KIVImage::imageAdd(this, "Mainpanel.png", ref::x(384), ref::y(64));
    m_panel->setScale(1.2f * sx, 1.15f * sy);
    m_panelDown = KIVImage::imageAdd(this, "panel_down.png", ref::x(384), ref::y(189));
    m_panelDown->setScale(1.2f * sx, 1.15f * sy);
    // Above the frame's top edge, as laid out: it cannot be reached on screen.
    m_homeMore = KIVImage::imageAdd(this, "Home_More.png", ref::x(650), ref::y(850));
    m_homeMore->setScale(ref::s());
    // This imageAdd() overload has already added the sprite and takes no z, so the order is raised
    // afterwards.
    reorderChild(m_homeMore, kHomeMoreZ);
}

KIVScroll* Design::addStrip(const Array* items) {
    KIVScroll* strip = KIVScroll::create(items, std::floor(10 * ref::sx()), ref::pt(100, 190), 1);
    if (strip) addChild(strip);
    return strip;
}

// Each pencil is two items at the same index: a tinted one without a callback, and an untinted one
// above it that takes the tap. Both strips get the same layout arguments and must keep the same
// order and count, or tint and overlay would no longer match.
void Design::addPaintStrips() {
    RefPtr<KIVArray> tinted = KIVArray::create(), tappable = KIVArray::create();
    for (int i = 1; i <= kPaintItems; ++i) {
        const char* under = i == kEraser ? "eraser.png" : i == kRainbow ? "multicolor.png" : "pencil-icon01.png";
        const char* over = i == kEraser ? "eraser.png" : i == kRainbow ? "multicolor.png" : "pencil-icon02.png";
        MenuItemImage* a = KIVButtonImage::imageAdd(under, under);
        a->setScale(ref::sx(), ref::sy());
        if (i > kRainbow) {
            // The loop leaves m_paint at the last colour, {38, 43, 26}. The brush itself starts
            // with the red from init() and takes m_paint at the first tap on the paint strip.
            m_paint = paintColorOf(i);
            a->setColor(toColor3B(m_paint));
        }
        MenuItemImage* b = KIVButtonImage::imageAdd(over, over, this, menu_selector(Design::Paint1_Menu_Touch));
        b->setScale(ref::sx(), ref::sy());
        b->setTag(kPaintTag + i);
        m_paint1Items[i - 1] = a;
        m_paint2Items[i - 1] = b;
        tinted->setObject(a);
        tappable->setObject(b);
    }
    Paint1_Button_Panel_Menu = addStrip(tinted);
    Paint2_Button_Panel_Menu = addStrip(tappable);
}

void Design::addTabs() {
    RefPtr<KIVArray> items = KIVArray::create();
    for (int k = 1; k <= 5; ++k) {
        const std::string picture = format("Mainpanel_%d_paint.png", k);
        MenuItemImage* item =
            KIVButtonImage::imageAdd(picture, picture, this, menu_selector(Design::Scrolling_Menu_Touch));
        item->setScale(ref::sx(), ref::sy());
        item->setTag(kTabTag + k);
        m_tabItems[k - 1] = item;
        items->setObject(item);
    }
    m_tabMenu = KIVScrollingMenu::createWithArray(items);
    m_tabMenu->alignItemsHorizontallyWithPadding(35 * ref::sx());
    // 65·h/1024 as laid out, not a reference y.
    m_tabMenu->setPosition(m_w / 2, 65 * m_h / 1024);
    addChild(m_tabMenu);
}

void Design::addBrushStrip() {
    RefPtr<KIVArray> items = KIVArray::create();
    for (int n = 1; n <= kBrushes; ++n) {
        const std::string picture = format("Main_Brush_%d.png", n);
        MenuItemImage* item = KIVButtonImage::imageAdd(picture, picture, this, menu_selector(Design::Brush_Menu_Touch));
        item->setScale(ref::sx(), ref::sy());
        item->setTag(kBrushTag + n);
        m_brushItems[n - 1] = item;
        items->setObject(item);
    }
    Brush_Button_Panel_Menu = addStrip(items);
}

// The callback must subtract the same tagBase that is passed here. With base 4000, picture 7 gets
// tag 4007, and Stickers_Menu_Touch() turns it back into 7.
KIVScroll* Design::addClipArtStrip(const char* pictureFormat, int tagBase, SelMenuHandler callback,
                                   std::array<MenuItemImage*, kClipArts>& out) {
    RefPtr<KIVArray> items = KIVArray::create();
    for (int n = 1; n <= kClipArts; ++n) {
        const std::string picture = format(pictureFormat, n);
        MenuItemImage* item = KIVButtonImage::imageAdd(picture, picture, this, callback);
        item->setScale(ref::sx(), ref::sy());
        item->setTag(tagBase + n);
        out[n - 1] = item;
        items->setObject(item);
    }
    return addStrip(items);
}

MenuItemImage* Design::paintItem(int strip, int index) const {
    if (index < 1 || index > kPaintItems) return nullptr;
    return strip == 1 ? m_paint1Items[index - 1] : strip == 2 ? m_paint2Items[index - 1] : nullptr;
}

MenuItemImage* Design::clipArtItem(int set, int n) const {
    if (n < 1 || n > kClipArts) return nullptr;
    return set == 1 ? m_clipArt1Items[n - 1] : set == 2 ? m_clipArt2Items[n - 1] : nullptr;
}

// The valid tags form a half-open range: with three stickers, 999999 to 1000001. The value 0 for
// no selection lies outside it, so m_selectedSticker can be passed in unchecked.
Sprite* Design::sticker(int tag) const {
    if (tag < kFirstSticker || tag >= kFirstSticker + m_stickerCount) return nullptr;
    return dynamic_cast<Sprite*>(getChildByTag(tag));
}

// --- strips ---------------------------------------------------------------------------

void Design::showStrip(KIVScroll* strip) {
    if (!strip) return;
    strip->applyHidden(false);
    strip->touchOff(false);
}

void Design::Hide_All_Panel() {
    for (KIVScroll* strip : {Brush_Button_Panel_Menu, Paint1_Button_Panel_Menu, Paint2_Button_Panel_Menu,
                             Buttons_Button_Panel_Menu, Stickers_Button_Panel_Menu}) {
        if (!strip) continue;
        strip->applyHidden(true);
        strip->touchOff(true);
        strip->resetPosition();
    }
}

void Design::Scrolling_Menu_Touch(Ref* sender) {
    KIVSound::playEffect(kTapSound);
    // Cases 1 to 4 hide everything before showing their own strip, so strips do not overlap. Case
    // 5 leaves the open strip as it is.
    switch (static_cast<Node*>(sender)->getTag() - kTabTag) {
        case 1:
            Hide_All_Panel();
            showStrip(Paint1_Button_Panel_Menu);
            showStrip(Paint2_Button_Panel_Menu);
            break;
        case 2:
            Hide_All_Panel();
            showStrip(Brush_Button_Panel_Menu);
            break;
        case 3:
            Hide_All_Panel();
            showStrip(Buttons_Button_Panel_Menu);
            break;
        case 4:
            Hide_All_Panel();
            showStrip(Stickers_Button_Panel_Menu);
            break;
        case 5:
            // A clean page: the paint goes, the stickers leave for good.
            m_canvas->clear(0, 0, 0, 0);
            // The sprites stay children and keep their tags, and the count stays too, so a sticker
            // placed later gets a fresh tag.
            for (int tag = kFirstSticker; tag < kFirstSticker + m_stickerCount; ++tag) {
                Sprite* s = sticker(tag);
                if (!s) continue;
                s->stopAllActions();  // a glide in flight would carry on from the parking point
                s->setPosition(kParkX, kParkY);
            }
            break;
        default: break;
    }
}

// --- tools ------------------------------------------------------------------------------

void Design::Paint1_Menu_Touch(Ref* sender) {
    KIVSound::playEffect(kTapSound);
    const int i = static_cast<Node*>(sender)->getTag() - kPaintTag;
    if (i < 1 || i > kPaintItems) return;
    // Both halves of the pencil hop together. The second jump takes no time and undoes the rise of
    // 25, so the item ends where it began.
    for (MenuItemImage* item : {m_paint1Items[i - 1], m_paint2Items[i - 1]}) {
        item->runAction(KIVSequence::applySequence(KIVJumpBy::applyJump(kHopSeconds, 0, kHopRise, kHopHeight, 1),
                                                   KIVJumpBy::applyJump(0, 0, -kHopRise, 0, 1), nullptr));
    }
    m_rainbow = i == kRainbow;
    // Eraser and rainbow leave m_paint alone, so the last colour taken is kept while they are in
    // use.
    if (i > kRainbow) m_paint = paintColorOf(i);
    m_brush->setColor(toColor3B(m_paint));
    // The eraser keeps the canvas only where the brush is clear.
    m_brush->setBlendFunc(i == kEraser ? BlendFunc{kBlendZero, kBlendOneMinusSrcAlpha}
                                       : BlendFunc{kBlendOne, kBlendOneMinusSrcAlpha});
}

void Design::Brush_Menu_Touch(Ref* sender) {
    KIVSound::playEffect(kTapSound);
    const int n = static_cast<Node*>(sender)->getTag() - kBrushTag;
    if (n < 1 || n > kBrushes) return;
    KIVImage::imageChange(m_brush, format("Main_Brush_%d.png", n));
}

void Design::Buttons_Menu_Touch(Ref* sender) {
    KIVSound::playEffect(kTapSound);
    placeSticker("Category1_Clip_Art_%d.png", static_cast<Node*>(sender)->getTag() - kClipArt1Tag);
}

void Design::Stickers_Menu_Touch(Ref* sender) {
    KIVSound::playEffect(kTapSound);
    placeSticker("Category2_Clip_Art_%d.png", static_cast<Node*>(sender)->getTag() - kClipArt2Tag);
}

// The new sticker starts where the tap on the strip ended and glides to the
// middle of the page.
void Design::placeSticker(const char* pictureFormat, int n) {
    if (n < 1 || n > kClipArts) return;
    Sprite* s = KIVImage::imageAdd(this, format(pictureFormat, n), getposX, getposY);
    s->setScale(ref::sx(), ref::sy());
    s->setTag(kFirstSticker + m_stickerCount);
    // 370·w/768 and 450·h/1024, as laid out.
    s->runAction(KIVMoveTo::applyMove(kStickerGlide, 370 * m_w / 768, 450 * m_h / 1024));
    // Raised only after the tag is set: the count is both the offset of the next tag and the end
    // of the range that sticker() and the scans accept.
    ++m_stickerCount;
}

// Moves one channel by 1 per call while the other two stay at 0 or 255, and changes phase when
// that channel reaches its limit. From {255, 0, 254} in phase 1 the next colour is {255, 0, 255},
// which starts phase 2, and then comes {254, 0, 255}. Six phases of 255 steps make the cycle of
// 1530.
void Design::Change_Color_Scheduler() {
    DesignColor& c = m_rainbowColor;
    switch (m_rainbowPhase) {
        case 1:
            c = {255, 0, c.b + 1};
            if (c.b >= 255) m_rainbowPhase = 2;
            break;
        case 2:
            c = {c.r - 1, 0, 255};
            if (c.r <= 0) m_rainbowPhase = 3;
            break;
        case 3:
            c = {0, c.g + 1, 255};
            if (c.g >= 255) m_rainbowPhase = 4;
            break;
        case 4:
            c = {0, 255, c.b - 1};
            if (c.b <= 0) m_rainbowPhase = 5;
            break;
        case 5:
            c = {c.r + 1, 255, 0};
            if (c.r >= 255) m_rainbowPhase = 6;
            break;
        case 6:
            c = {255, c.g - 1, 0};
            if (c.g <= 0) m_rainbowPhase = 1;
            break;
        default: m_rainbowPhase = 1; break;
    }
    m_brush->setColor(toColor3B(c));
}

// --- touches ------------------------------------------------------------------------------

void Design::stampAt(Vec2 p) {
    m_canvas->begin();
    m_canvas->stamp(m_brush, p);
    m_canvas->end();
}

void Design::selectStickerAt(Vec2 p) {
    // In the order they were made, so the newest one under the finger wins.
    for (int tag = kFirstSticker; tag < kFirstSticker + m_stickerCount; ++tag) {
        Sprite* s = sticker(tag);
        // A miss leaves the selection unchanged, so a second finger that lands beside the held
        // sticker does not drop it.
        if (s && s->boundingBox().containsPoint(p)) m_selectedSticker = tag;
    }
}

void Design::touchesBegan(const TouchList& touches, Event*) {
    if (touches.empty()) return;
    m_touchPoint = touches.front()->getLocation();
    if (m_homeMore->boundingBox().containsPoint(m_touchPoint)) {
        KIVSound::playEffect(kTapSound);
        // Switched off before the new scene is presented, so that further taps during the change
        // do not open it again.
        setTouchEnabled(false);
        KIVNavigation::presentView(HomeScreen::scene());
        return;
    }
    selectStickerAt(m_touchPoint);
    // Pairs are recognised only when both touches arrive in the same list. Mode 2 then lasts until
    // letGo().
    if (touches.size() == 2) {
        m_touchMode = 2;
    } else if (m_selectedSticker == 0) {
        stampAt(m_touchPoint);
    }
}

// Every stamp of one move lies between one begin and end of the canvas: the
// brush walks back from the previous point to the current one.
void Design::drawStroke(const Touch* touch) {
    const Vec2 p = touch->getLocation(), q = touch->getPreviousLocation();
    const float d = (q - p).length();
    if (!(d > 0)) return;  // no travel, no paint (and no 0/0)
    m_canvas->begin();
    // Places stamps one point apart and ends exactly on the current point. For a travel of 10.4, n
    // runs from 10 to 0 and gives 11 stamps; for 0.5 there is a single one. The gap left next to
    // the previous point is less than one point.
    for (int n = int(d); n >= 0; --n) {
        m_canvas->stamp(m_brush, p + (q - p) * (float(n) / d));
        // The colour changes after the stamp, so the next stamp is the first to show it.
        if (m_rainbow) Change_Color_Scheduler();
    }
    m_canvas->end();
}

void Design::handleSticker(const TouchList& touches) {
    Sprite* s = sticker(m_selectedSticker);
    if (!s) {
        m_selectedSticker = 0;
        return;
    }
    // A pinch counts only while the first finger is within the sticker's box; the second may be
    // anywhere.
    if (touches.size() == 2 && s->boundingBox().containsPoint(m_touchPoint)) {
        m_touchMode = 2;
        const Vec2 a1 = touches[0]->getLocation(), a0 = touches[0]->getPreviousLocation();
        const Vec2 b1 = touches[1]->getLocation(), b0 = touches[1]->getPreviousLocation();
        const float now = (a1 - b1).length(), before = (a0 - b0).length();
        // Two fingers on the same point have no distance to compare, so the scale is left as it is
        // instead of dividing by zero.
        const float ratio = now > 0 && before > 0 ? now / before : 1.f;
        // Reads the x scale (a new sticker's two differ) and sets both.
        const float s0 = ref::s(), old = s->getScaleX();
        const float scale = std::clamp(old * ratio, s0, 3 * s0);
        // Uses the scale after clamping, not the raw ratio. At the upper limit a further spread
        // gives k = 1, so the sticker follows the fingers without being pushed away from them.
        const float k = old != 0 ? scale / old : 1.f;
        const Vec2 P = s->getPosition();
        s->setScale(scale);
        // Each finger keeps its scaled offset to the sticker's position, and the two results are
        // averaged. On one axis, with fingers going from 100 to 90 and from 200 to 210 around a
        // sticker at 150, k is 1.2: 90 + 60 and 210 - 60 both give 150, so it grows in place.
        s->setPosition(((a1 + (P - a0) * k) + (b1 + (P - b0) * k)) * 0.5f);
    }
    // Once a pinch has begun, single-finger moves do not drag until letGo() restores mode 1;
    // otherwise the sticker would jump to the first finger.
    if (m_touchMode != 1) return;
    const Touch* t = touches.front();
    if (m_touchPoint.y > ref::y(kDragFloor)) s->setPosition(m_touchPoint);
    // Mirrored while the finger moves right, and unmirrored when it moves left or straight up or
    // down. This also applies below the drag floor, where the position stays.
    s->setFlipX(t->getLocation().x > t->getPreviousLocation().x);
}

void Design::touchesMoved(const TouchList& touches, Event*) {
    if (touches.empty()) return;
    m_touchPoint = touches.front()->getLocation();
    if (m_selectedSticker == 0) {
        drawStroke(touches.front());
    } else {
        handleSticker(touches);
    }
}

// Runs when a touch ends or is cancelled, whichever finger it was, so the next gesture starts with
// no selection and in one-finger mode.
void Design::letGo() {
    m_selectedSticker = 0;
    m_touchMode = 1;
}

void Design::touchesEnded(const TouchList& touches, Event*) { letGo(); }

void Design::touchesCancelled(const TouchList& touches, Event*) { letGo(); }

void Design::keyBackClicked() { Navigation::toLevelMap(); }

// Called once from init() before the per-frame ScaleMyView() is scheduled, so the set-up precedes
// the first check.
void Design::ScaleMyView_Init() { BannerRoom::init(this); }
void Design::ScaleMyView(float) { BannerRoom::check(this); }
