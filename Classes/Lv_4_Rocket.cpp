/*
 * Flies a rocket past bubbles by scrolling the world down beneath it, while the rocket itself only
 * slides sideways on the level layer. Tiles, scenery, clouds and bubbles are children of m_world;
 * the rocket, its back part and the buttons are children of the level, and so keep their place on
 * the screen. Each button tap goes through flightTap, which keeps the sound and flame going,
 * slides the rocket and adds a scroll step; the first tap also starts the clock and the collision
 * check. That check runs each frame, brings the bubbles into level coordinates and hands a hit to
 * collect, which gives either time or bar and score. Positions are written in reference units and
 * converted to points through ref, so each value's unit matters when code is moved.
 */
#include "Lv_4_Rocket.h"

#include <algorithm>

#include "Globals.h"
#include "KIVAction.h"
#include "KIVButton.h"
#include "KIVImage.h"
#include "KIVLayer.h"
#include "KIVSound.h"
#include "KIVTimer.h"
#include "ReferenceFrame.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"

using namespace engine;

// --- values ----------------------------------------------------------------------------

namespace {

// The five ten-point bubble patterns, reference units within one screen-high group.
constexpr double kPatterns[5][10][2] = {
    {{409.210907, 30.561115}, {471.143768, 125.405952}, {543.939209, 209.226089}, {439.204559, 276.103851},
     {356.195068, 351.979736}, {439.042419, 436.853699}, {543.939209, 500.732117}, {658.725769, 543.614929},
     {751.625061, 623.544006}, {836.417969, 698.366028}},
    {{795.561768, 55.447750}, {677.856873, 99.384422}, {542.966431, 135.376816}, {409.210907, 146.320450},
     {439.204559, 257.134888}, {309.340088, 271.077911}, {217.413559, 346.953766}, {293.289429, 436.853699},
     {336.253326, 544.668762}, {269.294495, 634.487671}},
    {{357.329956, 52.529449}, {448.121582, 122.406586}, {537.940491, 203.227356}, {559.017090, 313.069031},
     {624.841064, 419.830261}, {521.889832, 475.764404}, {415.047485, 534.697937}, {310.312866, 593.550354},
     {367.219757, 689.367981}, {485.897400, 730.305237}},
    {{273.509827, 15.564281}, {270.429382, 33.560482}, {238.490189, 135.376816}, {252.433182, 241.165298},
     {373.218506, 240.192520}, {479.088043, 184.258392}, {603.926514, 225.195694}, {649.808716, 339.982269},
     {667.804932, 459.794800}, {571.825195, 525.699829}},
    {{791.670654, 51.475616}, {108.625710, 78.469917}, {213.522476, 172.260925}, {311.285614, 249.190628},
     {342.252045, 357.978455}, {247.407227, 415.858124}, {265.403412, 521.646606}, {196.499054, 613.492065},
     {851.495911, 564.610535}, {783.564270, 655.483215}},
};

// Which pattern each of the 60 groups uses.
constexpr int kGroupPattern[60] = {
    0, 2, 1, 4, 4, 2, 1, 0, 3, 4,  //
    0, 4, 2, 3, 1, 3, 1, 4, 0, 2,  //
    0, 1, 3, 2, 4, 2, 1, 4, 3, 0,  //
    0, 4, 2, 3, 1, 4, 1, 0, 3, 2,  //
    1, 4, 2, 3, 0, 0, 2, 3, 1, 4,  //
    0, 2, 3, 1, 4, 0, 2, 3, 1, 4,  //
};

constexpr float kGroupHeight = 768;  // reference units: one screen
// The rocket keeps this height through the whole flight; the taps change only its x.
constexpr Vec2 kRocketAt{512, 284};
constexpr float kMouseAboveRocket = 13;
// The back part lies below the rocket on the level layer, and the buttons lie above both.
constexpr int kRocketZ = 10, kRocketBackZ = 8, kButtonZ = 30;
// These orders count inside m_world only. The house and the clouds share order 2, the other
// scenery covers them, and bubbles are drawn over all of it.
constexpr int kTileZ = 1, kHomeZ = 2, kCloudZ = 2, kSceneryZ = 3, kBubbleZ = 4;
// The rocket's tilt while it slides, and the slide's timing.
constexpr float kTilt = 5, kSlideSeconds = 0.2f, kTiltSeconds = 0.1f;
constexpr int kSlideTag = 4001;  // the running sideways move of a node
// A right tap steps while the rocket is left of kRightStepBelow, else goes to
// the edge; a left tap likewise. At the edges the mouse's root takes these x
// (reference units).
constexpr float kRightStepBelow = 850, kLeftStepAbove = 150;
constexpr float kMouseRightEdge = 500, kMouseLeftEdge = -470;
// Also the highest number in the frame file names, which run from 1; at 0.1 s a frame one run
// lasts 1.3 s.
constexpr int kFlameFrames = 13;
constexpr float kFlameFrameSeconds = 0.1f;
constexpr int kBonusLabel = 2;   // the third label rises in this level
constexpr int kBonusLabelZ = 50;
constexpr float kBonusRise = 100;

const char* const kFlightSound = "space ship.mp3";

// u in [0, 1) and r in [0, 1], one draw each.
double u() { return engine::arc4random() * (1.0 / 4294967296.0); }
// The divisor is the largest possible draw, so 1 itself can come out; u() divides by one more and
// stays below 1.
double r() { return engine::arc4random() / 4294967295.0; }

LevelConfig rocketValues() {
    LevelConfig c;
    c.level = Lv_4_Rocket::kLevel;
    c.screenName = "Lv4Rocket";
    c.clock.start = ClockStart::ByLevel;  // the first flight tap
    // Replaces the whole bonus block, so it has to stand before the text is filled in.
    c.bonus = BonusValues::topCentre(70);
    c.bonus.text = LanguageTexts::englishForOthers({"+4 \n Seconds", 0}, {"+4 \n Seconds", 0},
                                                   {"+4 \n segundos", 0}, {"+4 \n секунды", 0},
                                                   {"+4 \n 秒", 0});
    c.hint.picture = "Hint_4.png";
    c.hint.text = LanguageTexts::englishForOthers(
        {"Collect as many bubbles as you can!\nTap the buttons to fly.", 32},
        {"Collect as many bubbles as you can!\nTap the buttons to fly.", 32},
        {"Recoge todas las burbujas que puedas!\nToque los botones para volar.", 28},
        {"Собрать столько пузырей, как вы можете!\nНажмите на кнопки, чтобы летать.", 25},
        {"あなたはできるだけ多くの気泡を収集!\n飛ぶためのボタンをタップします。", 25});
    c.hint.labelAtFirstPlay = {510, 530};
    c.hint.labelFromHelp = {510, 521};
    c.end.unscheduleAll = true;
    c.end.pauseOffAfterBest = true;
    return c;
}

// Takes reference units and stretches width and height separately to the window. The sprite is
// returned so that callers can still change its anchor, scale or rotation, or run actions on it.
Sprite* addPicture(Node* parent, const char* picture, Vec2 refAt, int z) {
    Sprite* s = KIVImage::imageAdd(picture);
    s->setPosition(ref::pt(refAt.x, refAt.y));
    s->setScale(ref::sx(), ref::sy());
    parent->addChild(s, z);
    return s;
}

Action* forever(FiniteTimeAction* a, FiniteTimeAction* b) {
    return KIVRepeatForever::applyRepeatForever(KIVSequence::applySequence(a, b, nullptr));
}

// Two seconds out and two seconds back, both to absolute angles, so each round starts level again.
Action* rocking(float degrees) {
    return forever(KIVRotateTo::applyRotate(2, degrees), KIVRotateTo::applyRotate(2, 0));
}

// A relative turn: a full 360 in 30 seconds ends where it began, so the repeat shows no jump.
Action* turning(float degrees) { return KIVRepeatForever::applyRepeatForever(KIVRotateBy::applyRotate(30, degrees)); }

// Forever: jump to the start, fly to the end in `seconds`, rest 2 + 5r.
Action* flight(Vec2 from, Vec2 to, double seconds) {
    // Drawn once, when the action is built, so one flier rests equally long after each crossing;
    // the value lies between 2 and 7 seconds.
    const double rest = 2 + 5 * r();
    return KIVRepeatForever::applyRepeatForever(KIVSequence::applySequence(
        KIVMoveTo::applyMove(0, from.x, from.y), KIVMoveTo::applyMove(float(seconds), to.x, to.y),
        KIVDelayTime::applyDelayTime(float(rest)), nullptr));
}

}  // namespace

// --- rules without a level --------------------------------------------------------------

float Lv_4_Rocket::barAfterCheese(float p) {
    // The steps are those of the original bands; the 0.25 band adds in single precision.
    if (p < 20) return float(p + 0.2);
    // The band is chosen by the value before the step: 39.9 still gains 0.29 and becomes 40.19,
    // and only the next cheese gains 0.25.
    if (p < 40) return float(p + 0.29);
    if (p < 60) return p + 0.25f;
    if (p < 80) return float(p + 0.2);
    // The last step may pass the top, as 99.5 becomes 100.83; from 100 on the value is returned
    // unchanged.
    if (p < 100) return float(p + 1.33);
    return p;
}

// Gives the place in reference units within the world. Index 23 is point 3 of group 2, which uses
// pattern 1: x is 409.21 and y is 146.32 + 768 * 3 = 2450.32. The group number is raised by one,
// so the first group begins a screen above the start and the opening view is free of bubbles.
Vec2 Lv_4_Rocket::bubblePlace(int index) {
    const int g = std::clamp(index, 0, kBubbleCount - 1) / kBubblesPerGroup;
    const double* point = kPatterns[kGroupPattern[g]][index % kBubblesPerGroup];
    return {float(point[0]), float(point[1] + kGroupHeight * (g + 1))};
}

// --- set-up -------------------------------------------------------------------------------

Scene* Lv_4_Rocket::scene() { return sceneOf<Lv_4_Rocket>(); }

Lv_4_Rocket* Lv_4_Rocket::create() { return createWith<Lv_4_Rocket>(); }

Lv_4_Rocket::Lv_4_Rocket() : LevelFrame(rocketValues()) {}

void Lv_4_Rocket::setUpLevelState() {
    m_soundFlag = 0;
    // Back to the first time tag before the bubbles are built; fun_Create_Cheeze then counts it
    // up.
    m_nextTimeTag = kFirstTimeTag;
    m_gameStarted = 0;
}

// The order matters: clouds and bubbles are added to the world layer, so buildWorld comes first,
// and the mouse is placed from the rocket's position, so the rocket must stand before
// fun_Set_Character.
void Lv_4_Rocket::buildLevel() {
    buildWorld();
    fun_Set_Cloud();
    buildRocket();
    fun_Set_Character();
    fun_Create_Cheeze();
    buildFlightButtons();
    buildBonusLabel();
    fun_SetToppanel();
    buildHint();
}

Sprite* Lv_4_Rocket::addTile(const char* picture, int number) {
    Sprite* tile = KIVImage::imageAdd(picture);
    // The scale has to be set before the next tile is added, because that tile reads this one's
    // scaled bounding box to find its own foot.
    tile->setScale(ref::sx(), ref::sy());
    tile->setAnchorPoint({0.5f, 0});
    // Each tile stands on the one before it.
    const float y = m_tiles.empty() ? 0.f : m_tiles.back()->getPositionY() + m_tiles.back()->boundingBox().size.height;
    tile->setPosition(ref::x(512), y);
    m_world->addChild(tile, kTileZ);
    if (number <= 5) log("part%d= %f ,%f", number, tile->getPositionX(), tile->getPositionY());
    Sprite* stars = KIVImage::imageAdd("L4_Stars.png");
    // Centred in the tile's own unscaled size; as a child, the star picture is scaled along with
    // the tile.
    stars->setPosition(tile->getContentSize().width / 2, tile->getContentSize().height / 2);
    tile->addChild(stars);
    m_tiles.push_back(tile);
    return tile;
}

void Lv_4_Rocket::buildWorld() {
    // Everything that scrolls hangs on this layer, so one move of it carries the whole landscape
    // and the bubbles.
    m_world = KIVLayer::layerAdd(nullptr);
    addChild(m_world, 1);
    m_world->setPosition(0, 0);

    addTile("L4_Background1.jpg", 1);
    addPicture(m_world, "L4_HomeIpad.png", {512, 267}, kHomeZ);
    for (Vec2 at : {Vec2{831, 425}, Vec2{909, 621}})
        addPicture(m_world, "L4_Trees.png", at, kSceneryZ)->setAnchorPoint({0, 0.5f});
    Sprite* left = addPicture(m_world, "L4_Tree_single.png", {98, 276}, kSceneryZ);
    // The position marks the anchor, so with the anchor on its right edge this tree hangs to the
    // left of x 98 and is turned about that edge; the tree on the right mirrors it.
    left->setAnchorPoint({1, 0.5f});
    left->setRotation(50);
    Sprite* right = addPicture(m_world, "L4_Tree_single.png", {956, 1188}, kSceneryZ);
    right->setAnchorPoint({0, 0.5f});
    right->setRotation(-50);

    addTile("L4_Background2.jpg", 2);
    addFliers();
    Sprite* tile3 = addTile("L4_Background3.jpg", 3);
    addTile("L4_Background4.jpg", 4);
    addPlanets(tile3->getPositionY());
    addTile("L4_Background5.jpg", 5);
    for (int n = 6; n <= kTileCount; ++n) {
        // Read before the new tile is added, so it is the foot of the previous one: the round for
        // tile 6 decorates upward from the foot of tile 5.
        const float below = m_tiles.back()->getPositionY();
        addTile("L4_Background5.jpg", n);
        addDecorations(below);
    }
}

void Lv_4_Rocket::addFliers() {
    Sprite* heli = addPicture(m_world, "L4_heli.png", {1300, float(900 + 100 * u())}, kSceneryZ);
    // Read back in points, because addPicture has already converted it and flight() expects
    // points.
    const float heliY = heli->getPositionY();
    heli->runAction(rocking(-10));
    // Runs beside the rocking without disturbing it, since one changes the position and the other
    // the rotation. A crossing takes 10 to 20 seconds.
    heli->runAction(flight({ref::x(1300), heliY}, {ref::x(-500), heliY}, 10 + 10 * r()));

    Sprite* balloon = addPicture(m_world, "L4_Air_Ballon.png", {1400, float(1500 + 200 * u())}, kSceneryZ);
    const float balloonY = balloon->getPositionY();
    balloon->runAction(rocking(-5));
    // The end lies 500 reference units higher than the start, so the balloon climbs as it drifts
    // left, in 35 to 50 seconds.
    balloon->runAction(flight({ref::x(1400), balloonY}, {ref::x(-500), balloonY + ref::y(500)}, 35 + 15 * r()));

    Sprite* small = addPicture(m_world, "L4_Rocket.png", {-500, float(2000 + 200 * u())}, kSceneryZ);
    // A fixed tilt for the slanting path; no rotation action runs on this sprite, so it stays.
    small->setRotation(-50);
    const float smallY = small->getPositionY();
    small->runAction(flight({ref::x(-500), smallY}, {ref::x(1500), smallY + ref::y(1000)}, 20 + 10 * r()));
}

void Lv_4_Rocket::addPlanets(float tile3Y) {
    // Back from points to reference units, because addPicture converts again. If sy were 0.5, a
    // tile at 768 points would count as 1536 units and the first planet would go to 1936.
    const float y = tile3Y / ref::sy();
    addPicture(m_world, "L4_Planet1.png", {200, y + 400}, kSceneryZ)->runAction(turning(360));
    addPicture(m_world, "L4_Planet2.png", {800, y + 700}, kSceneryZ)->runAction(turning(-360));
}

void Lv_4_Rocket::addDecorations(float tileY) {
    const float y = tileY / ref::sy();
    const Vec2 first{200, y + 400}, second{800, y + 800};
    // Adds one of seven numbered object pictures, drawn anew at each call, so the two objects of
    // one arrangement can be the same picture.
    auto object = [this](Vec2 at) {
        Sprite* s = addPicture(m_world, KIVString::stringWithFormat("L4_Object%u.png", engine::arc4random() % 7 + 1)->c_str(),
                               at, kSceneryZ);
        // One factor for both axes replaces the separate stretch from addPicture, so the object
        // keeps its proportions when it turns.
        s->setScale(ref::s());
        return s;
    };
    // The two low bits give 0 to 3, so the four arrangements are equally likely; the default
    // branch is number 4.
    switch ((engine::arc4random() & 3) + 1) {
        case 1: {
            Sprite* planet = addPicture(m_world, "L4_Planet1.png", first, kSceneryZ);
            planet->setScale(ref::s());
            planet->runAction(turning(-360));
            addPicture(m_world, "L4_Shuttle.png", second, kSceneryZ)->runAction(rocking(-10));
            break;
        }
        case 2:
            addPicture(m_world, "L4_Space_shee.png", first, kSceneryZ)->runAction(rocking(-5));
            object(second)->runAction(turning(360));
            break;
        case 3:
            object(first)->runAction(turning(-360));
            object(second)->runAction(turning(360));
            break;
        default:
            // Rocks between 0 and 0, so it stays level.
            addPicture(m_world, "L4_Shuttle.png", first, kSceneryZ)->runAction(rocking(0));
            object(second)->runAction(turning(360));
            break;
    }
}

void Lv_4_Rocket::fun_Set_Cloud() {
    // The clouds wait left of the screen at heights from 800 up to 2048 reference units, each
    // drawn separately.
    for (int i = 0; i < 10; ++i) m_clouds.push_back(addPicture(m_world, "L4_Cloud.png", {-500, float(800 + 1248 * u())}, kCloudZ));
    // Each crosses the sky once and stays at the right.
    for (Sprite* cloud : m_clouds) {
        const Vec2 start = cloud->getPosition();
        // Each cloud draws its own time of 20 to 35 seconds, so they spread out although they all
        // set off together.
        const double seconds = 20 + 15 * r();
        const double rest = 2 + 5 * r();
        cloud->stopAllActions();
        cloud->runAction(KIVSequence::applySequence(KIVMoveTo::applyMove(0, start.x, start.y),
                                                    KIVMoveTo::applyMove(float(seconds), ref::x(1200), start.y),
                                                    KIVDelayTime::applyDelayTime(float(rest)), nullptr));
    }
}

void Lv_4_Rocket::buildRocket() {
    m_rocket = addPicture(this, "L4_Main_Rocket.png", kRocketAt, kRocketZ);
    // A separate sprite at the same point, so that it can have its own depth; moveSideways has to
    // slide it together with the rocket.
    m_rocketBack = addPicture(this, "Rocket_Back_Part.png", kRocketAt, kRocketBackZ);
    const Size size = m_rocket->getContentSize();
    m_flame = KIVImage::imageAdd("Flame_Animation13.png");
    // Measured in the rocket's unscaled size: slightly left of the middle and practically at its
    // lower edge. As a child the flame follows the slide and the tilt.
    m_flame->setPosition(size.width / 2.1f, size.height / 5000.f);
    m_rocket->addChild(m_flame);
    m_flameFrames = KIVArray::create();
    // The file names are listed in playing order; the list is kept in a member because each flight
    // tap builds a new animation from it.
    for (int i = 1; i <= kFlameFrames; ++i) m_flameFrames->setObject(KIVString::stringWithFormat("Flame_Animation%d.png", i));
    // The rocket's picture again, over the flame.
    Sprite* top = KIVImage::imageAdd("L4_Main_Rocket.png");
    top->setPosition(size.width * 0.5f, size.height * 0.5f);
    m_rocket->addChild(top);
}

void Lv_4_Rocket::fun_Set_Character() {
    MouseParams p = LevelMouse::levelParams(kLevel);
    // Taken from the rocket as it stands now, with the offset scaled to the window's height.
    p.bodyPosition = m_rocket->getPosition() + Vec2(0, kMouseAboveRocket * ref::sy());
    m_mouse = LevelMouse::create(this, p);
}

void Lv_4_Rocket::fun_Create_Cheeze() {
    // The patterns are flattened into one list in points, so point i of pattern p stands at p
    // times the group size plus i.
    m_patternPoints.clear();
    for (const auto& pattern : kPatterns)
        for (const auto& point : pattern) m_patternPoints.push_back(ref::pt(float(point[0]), float(point[1])));
    m_bubbles.clear();
    m_bubbles.reserve(kBubbleCount);
    for (int i = 0; i < kBubbleCount; ++i) {
        Sprite* bubble;
        if (isTimeBubble(i)) {
            bubble = KIVImage::imageAdd("Achievments_Time.png");
            // Time bubbles take consecutive tags while all cheeses share one. After the loop
            // m_nextTimeTag is one past the last time tag, which collect uses as the upper limit.
            bubble->setTag(m_nextTimeTag++);
        } else {
            bubble = KIVImage::imageAdd("Achievments_Cheese.png");
            bubble->setTag(kCheeseTag);
        }
        bubble->setPosition(ref::pt(kParkedX, kParkedY));
        bubble->setScale(ref::s());
        m_world->addChild(bubble, kBubbleZ);
        const int g = i / kBubblesPerGroup;
        // The same rule as bubblePlace, but in points: bubble 23 takes entry 13 of the list and is
        // raised by three screen heights.
        bubble->setPosition(m_patternPoints[kGroupPattern[g] * kBubblesPerGroup + i % kBubblesPerGroup] +
                            Vec2(0, ref::y(kGroupHeight * (g + 1))));
        m_bubbles.push_back(bubble);
    }
}

void Lv_4_Rocket::buildFlightButtons() {
    // Builds one button with its own menu, stores the menu through the reference and returns the
    // item. The same picture serves for both button states, so the press shows only through the
    // squash in flightTap.
    auto button = [this](const char* picture, SelMenuHandler action, float x, Menu*& menuOut) {
        MenuItemImage* item = KIVButtonImage::imageAdd(picture, picture, this, action);
        item->setScale(ref::sx(), ref::sy());
        // Anchored at the foot, so the squash lowers the top of the button while its lower edge
        // stays in place.
        item->setAnchorPoint({0.5f, 0});
        KIVButton* menu = KIVButton::btnAdd(item, nullptr, ref::x(x), ref::y(102), nullptr);
        addChild(menu, kButtonZ);
        menuOut = menu;
        return item;
    };
    m_leftItem = button("L4_left.png", menu_selector(Lv_4_Rocket::fun_btn_LeftAction), 140, m_leftMenu);
    m_rightItem = button("L4_Right.png", menu_selector(Lv_4_Rocket::fun_btn_RightAction), 884, m_rightMenu);
    switchOffAtEnd(m_leftMenu);
    switchOffAtEnd(m_rightMenu);
}

// Gives null for an index outside the list, which includes any index before the bubbles are built.
Sprite* Lv_4_Rocket::bubble(int index) const {
    return index >= 0 && index < int(m_bubbles.size()) ? m_bubbles[index] : nullptr;
}

// --- flight ---------------------------------------------------------------------------------

void Lv_4_Rocket::fun_btn_LeftAction(Ref* sender) { flightTap(dynamic_cast<MenuItem*>(sender), false); }

// A sender that is not a menu item becomes null; the flight goes on as usual and only the button's
// squash is left out.
void Lv_4_Rocket::fun_btn_RightAction(Ref* sender) { flightTap(dynamic_cast<MenuItem*>(sender), true); }

void Lv_4_Rocket::flightTap(MenuItem* item, bool right) {
    // The flag is 1 while the looped sound plays, so quick taps keep one loop running and do not
    // start another over it.
    if (m_soundFlag == 0) {
        m_soundFlag = 1;
        m_soundId = KIVSound::playEffect(kFlightSound, true);
    }
    // The pending stop is dropped and set again, so the tail is counted from the latest tap and
    // the sound holds through a series of taps.
    KIVTimer::KIVUnschedule(this, schedule_selector(Lv_4_Rocket::fun_Stop_Rocket_Sound));
    KIVTimer::KIVScheduleOnce(this, schedule_selector(Lv_4_Rocket::fun_Stop_Rocket_Sound), kSoundTail);

    m_flame->stopAllActions();
    m_flame->runAction(KIVFrameAnimation::applyFrame(kFlameFrameSeconds, m_flameFrames.get()));

    // Only the first tap of a level gets here with 0; it starts the clock and the bubble check.
    if (m_gameStarted == 0) {
        m_gameStarted = 1;
        fun_StartGame();
        m_mouse->Expression_Happy();
    }

    moveSideways(right);

    if (item) {
        item->stopAllActions();
        // A squash stopped halfway would leave the button flattened, so full size is restored
        // before the next one begins.
        item->setScale(ref::sx(), ref::sy());
        item->runAction(KIVSequence::applySequence(KIVScaleTo::applyScale(0.1f, ref::sx(), ref::sy() * 0.9f),
                                                   KIVScaleTo::applyScale(0.1f, ref::sx(), ref::sy()), nullptr));
    }

    // The scroll starts from where the world stands, mid-scroll or not, and stacks.
    const Vec2 at = m_world->getPosition();
    // With a step of 100, a tap at height 0 heads for -100. A second tap at -50 heads for -150
    // while the first still has 50 to go, so together they end at -200, a full step for each tap.
    m_world->runAction(KIVMoveTo::applyMove(kScrollSeconds, at.x, at.y - ref::y(kScrollStep)));
}

void Lv_4_Rocket::moveSideways(bool right) {
    // Moves stack in our engine, so a tap first stops the slide still running,
    // and the new target is taken from where each node stands now: without
    // that, quick taps would carry the rocket past the right edge.
    const float rocketX = m_rocket->getPositionX() / ref::sx();
    // Decided once from the rocket and applied to all three nodes, so rocket, back part and mouse
    // either all step or all go to the edge. At exactly 850 a right tap already goes to the edge.
    const bool step = right ? rocketX < kRightStepBelow : rocketX > kLeftStepAbove;
    const float by = right ? kSideStep : -kSideStep;
    const float tilt = right ? kTilt : -kTilt;
    auto slide = [tilt](Node* node, float refX) {
        node->stopActionByTag(kSlideTag);
        // The move lasts 0.2 s while the tilt is reached in the first 0.1 s; then the node
        // straightens in another 0.1 s, so a slide takes 0.3 s in all.
        Action* a = KIVSequence::applySequence(
            KIVSpawn::applySpawn(KIVMoveTo::applyMove(kSlideSeconds, ref::x(refX), node->getPositionY()),
                                 KIVRotateTo::applyRotate(kTiltSeconds, tilt), nullptr),
            KIVRotateTo::applyRotate(kTiltSeconds, 0), nullptr);
        // The tag sits on the whole sequence, so stopping it ends the tilt as well; the next slide
        // turns to absolute angles and so finishes level from any leftover tilt.
        a->setTag(kSlideTag);
        node->runAction(a);
    };
    // Steps are added to each node's own x, because the mouse's root counts from another origin
    // than the rocket, as its edge values show.
    auto target = [&](const Node* node, float edge) { return step ? node->getPositionX() / ref::sx() + by : edge; };
    const float rocketEdge = right ? kRightEdge : kLeftEdge;
    // A step begun just inside the limit could overshoot, so the target is held between the two
    // edges.
    slide(m_rocket, std::clamp(target(m_rocket, rocketEdge), kLeftEdge, kRightEdge));
    slide(m_rocketBack, std::clamp(target(m_rocketBack, rocketEdge), kLeftEdge, kRightEdge));
    slide(m_mouse, target(m_mouse, right ? kMouseRightEdge : kMouseLeftEdge));
}

void Lv_4_Rocket::fun_Stop_Rocket_Sound(float) {
    KIVSound::stopEffect(m_soundId);
    // Clearing the flag lets the next tap start the loop again.
    m_soundFlag = 0;
}

void Lv_4_Rocket::stopFlightSound() {
    // The delayed stop is removed first; left pending, it could cut short a sound begun by a later
    // tap.
    KIVTimer::KIVUnschedule(this, schedule_selector(Lv_4_Rocket::fun_Stop_Rocket_Sound));
    // With no sound playing there is nothing to stop, so pause, help, the level's end and leaving
    // the scene can each call this in any order.
    if (m_soundFlag == 0) return;
    KIVSound::stopEffect(m_soundId);
    m_soundFlag = 0;
}

void Lv_4_Rocket::fun_StartGame() {
    // Scheduled from the first flight tap on, so no bubble is collected before the flight begins.
    KIVTimer::KIVSchedule(this, schedule_selector(Lv_4_Rocket::fun_Check_Cheeze_Intersect));
    startClock();
}

// --- collection -------------------------------------------------------------------------------

Vec2 Lv_4_Rocket::inLevelSpace(const Node* child) const {
    // Through the world layer and the level layer, so the banner room's
    // scale of the level takes nothing from the test.
    return toLevelSpace(m_world->convertToWorldSpace(child->getPosition()));
}

void Lv_4_Rocket::fun_Check_Cheeze_Intersect(float) {
    // The rocket is a child of the level, so its box is in level coordinates; a bubble counts as
    // hit when its position, not merely its rim, lies inside.
    const Rect box = m_rocket->boundingBox();
    for (Sprite* bubble : m_bubbles) {
        if (!bubble->isVisible()) continue;  // collected: parked far away anyway
        if (!box.containsPoint(inLevelSpace(bubble))) continue;
        collect(bubble);
        // A second bubble inside the box is still visible and is found in the next frame.
        return;  // one a frame
    }
}

void Lv_4_Rocket::collect(Sprite* bubble) {
    const int tag = bubble->getTag();
    // The upper limit is the counter left by fun_Create_Cheeze, so exactly the tags it handed out
    // count as time.
    const bool time = tag >= kFirstTimeTag && tag < m_nextTimeTag;
    if (time) {
        KIVSound::playEffect("time collect.mp3");
        fun_1SecPlusAction(0);
        addTime(kTimeBonus);
    }
    bubble->stopAllActions();
    // Hiding also marks the bubble as collected, since the check skips invisible ones; without it
    // the same bubble could be counted again.
    bubble->setVisible(false);
    park(bubble);
    if (!time) {
        KIVSound::playEffect("point collect.mp3");
        const float p = cheeseBar().percentage();
        // With a full bar the cheese still disappears with its sound, but neither bar nor score
        // changes. Time bubbles do not pass this test and go on adding seconds.
        if (p < 100) {
            cheeseBar().setPercentage(barAfterCheese(p));
            Current_Level_Score += 1;
        }
    }
    m_mouse->Expression_Happy();
}

void Lv_4_Rocket::fun_1SecPlusAction(float) {
    // Started before the label is looked up, so the burst plays even when there is no label.
    bonusLabel().burst().restart();
    Label* label = bonusLabel().label(kBonusLabel);
    if (!label) return;
    // Lifted above the flight buttons, which lie at 30.
    reorderChild(label, kBonusLabelZ);
    // The label starts where the rocket is at this moment and does not follow later slides.
    const Vec2 at = m_rocket->getPosition();
    bonusLabel().rise(kBonusLabel, at, at + Vec2(0, ref::y(kBonusRise)));
}

// --- frame hooks -------------------------------------------------------------------------------

void Lv_4_Rocket::fun_Pause1Action(Ref* sender) {
    // The loop is ended directly and not left to its delayed stop; the first flight tap after the
    // pause finds the flag at 0 and starts it again.
    stopFlightSound();
    LevelFrame::fun_Pause1Action(sender);
}

void Lv_4_Rocket::fun_HelpAction(Ref* sender) {
    stopFlightSound();
    LevelFrame::fun_HelpAction(sender);
}

void Lv_4_Rocket::onExit() {
    // Covers leaving the scene in mid-flight, when the loop could otherwise outlast the level.
    stopFlightSound();
    LevelFrame::onExit();
}

void Lv_4_Rocket::onLevelEnd() { stopFlightSound(); }


// --- touches ------------------------------------------------------------------------------------

void Lv_4_Rocket::touchesBegan(const TouchList& touches, Event* event) {
    LevelFrame::touchesBegan(touches, event);
    // The mouse keeps its own copy of the point, so it is set before the eye movement starts, and
    // after the base class has stored the new touch.
    m_mouse->touchPoint = touchPoint();
    m_mouse->fun_EyeRotateStart();
}

void Lv_4_Rocket::touchesMoved(const TouchList& touches, Event* event) {
    LevelFrame::touchesMoved(touches, event);
    log("%f,%f", touchPoint().x, touchPoint().y);
    // Refreshed on each move, so the eyes work from the finger's latest place.
    m_mouse->touchPoint = touchPoint();
    m_mouse->fun_EyeRotateStart();
}

void Lv_4_Rocket::touchesEnded(const TouchList& touches, Event* event) {
    LevelFrame::touchesEnded(touches, event);
    m_mouse->fun_EyeRotateStop();
}
