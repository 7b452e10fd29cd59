/*
 * Stacks floors of blocks that swing under a hanger until a touch drops them. fun_Create_Cheeze
 * hangs a floor, drop lets it fall and sets timers, fun_Check_Cheeze_intersect tests the fallen
 * blocks against invisible markers, and the view then scrolls down. The blocks that land place the
 * markers for the next floor, and their number sets its width. Blocks are reached by tag, with 0
 * for an empty slot, so the check has to run before the next floor overwrites m_floor and reads
 * m_sizeCode.
 */
#include "Lv_7_Build_with_Mouse.h"

#include "CheeseBar.h"
#include "Globals.h"
#include "KIVAction.h"
#include "KIVImage.h"
#include "KIVLayer.h"
#include "KIVSound.h"
#include "KIVString.h"
#include "KIVTimer.h"
#include "ReferenceFrame.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"

using namespace engine;

// --- values ----------------------------------------------------------------------------

namespace {

constexpr int kTiles = 10;
constexpr float kBlockStep = 110.f;   // between two blocks of a floor
// The blocks move twice as far as the world behind them, so the background seems farther away.
constexpr float kScrollBlocks = 100.f;
constexpr float kScrollWorld = 50.f;  // the wood moves another 100 inside the world
constexpr float kScrollSeconds = 0.1f;
constexpr float kFallSeconds = 0.1f;
constexpr float kFallOffSeconds = 0.2f;
constexpr float kSwingSeconds = 1.0f;
constexpr float kSwingWidth = 1024.f;
constexpr float kGroundY = 150.f;
constexpr float kGroundFirstX = 126.5f;
constexpr Vec2 kHangerLeft{0, 717}, kHangerRight{1024, 717};

// Block 0's x at the start of the swing, by size code 1..8.
struct FloorStart {
    float left, right;
};
// Each row centres its floor under the hanger to within a few units. Code 2 has seven blocks: from
// -330 they reach 330, around the hanger's 0, and from 694 they reach 1354, around its 1024.
constexpr FloorStart kFloorStarts[Lv_7_Build_with_Mouse::kSlots] = {
    {-388.5f, 639.5f}, {-330.f, 694.f}, {-278.5f, 749.5f}, {-220.f, 804.f},
    {-165.5f, 858.5f}, {-110.f, 914.f}, {-55.5f, 968.5f},  {0.f, 1024.f},
};

// Bar bands: below each limit, the rise per landed block.
constexpr BarBand<float> kBarBands[] = {{40, 0.4f}, {100, 0.2f}};

const char* const kPulleySound = "pully movement.mp3";
const char* const kDropSound = "cheese drop.mp3";
const char* const kBreakSound = "cheese break.mp3";

// The level's frame pieces.
LevelConfig buildValues() {
    LevelConfig c;
    c.level = Lv_7_Build_with_Mouse::kLevel;
    c.screenName = "Lv7BuildwithMouse";
    c.advertisementHook = true;
    c.clock.start = ClockStart::ByLevel;  // the first drop
    c.bonus.text = LanguageTexts::englishForOthers({"+1 \n Second", 0}, {"+1 \n Second", 0},
                                                   {"+1 \n segundo", 0}, {"+1 \n секунды", 0},
                                                   {"+1 \n 秒", 0});
    c.bonus.fonts[0] = "Debussy";
    c.bonus.particleAt = {572, 652};
    c.bonus.particleZ = 70;
    c.hint.picture = "Hint_7.png";
    // The English text lost its "s"; every other language keeps the creation text.
    const LocalText creation{"Build the biggest mouse skyscraper!\nTap the screen to add a floor.", 20};
    c.hint.text = {creation,
                   {"Build the biggest mouse kyscraper!\nTap the screen to add a floor.", 30},
                   {"Construye el mayor rascacielos del ratón!\noque la pantalla para agregar un piso.", 26},
                   {"Построить самый большой небоскреб мыши!\nНажмите на экран, чтобы добавить пол.", 25},
                   {"最大のマウスの超高層ビルを構築する !\n床を追加するには、画面をタップします。", 25},
                   {creation.text, 30}};
    c.hint.labelAtFirstPlay = {510, 550};
    c.hint.labelFromHelp = {510, 550};
    c.end.unscheduleAll = true;  // a pending check, scroll or floor never comes
    return c;
}

// Gives 0 to 1 with both ends possible, as it divides by the largest 32-bit value.
float unitRandom() { return static_cast<float>(engine::arc4random() / 4294967295.0); }

}  // namespace

// --- rules that need no scene -----------------------------------------------------------

float Lv_7_Build_with_Mouse::floorStartX(int code, bool fromRight) {
    if (code < 1 || code > kSlots) return 0;
    return fromRight ? kFloorStarts[code - 1].right : kFloorStarts[code - 1].left;
}

// Grows the marker by the slack on all four sides, so a block that just misses it still lands. The
// corner moves out by one slack, so the size needs two, or the right and top sides would gain
// nothing.
bool Lv_7_Build_with_Mouse::landsOn(const Rect& block, const Rect& marker) {
    const float dx = ref::x(kMarkerSlack), dy = ref::y(kMarkerSlack);
    const Rect widened(marker.minX() - dx, marker.minY() - dy, marker.size.width + 2 * dx,
                       marker.size.height + 2 * dy);
    return block.intersectsRect(widened);
}

// The band is chosen once, from p before the rise: at 39.8 five blocks add 5 * 0.4 = 2 and pass 40
// at the higher rate. At 50 they add 5 * 0.2 = 1.
float Lv_7_Build_with_Mouse::barRise(float p, int n) {
    return barBandStep(kBarBands, p) * n;
}

// --- set-up ----------------------------------------------------------------------------

Scene* Lv_7_Build_with_Mouse::scene() { return sceneOf<Lv_7_Build_with_Mouse>(); }

Lv_7_Build_with_Mouse* Lv_7_Build_with_Mouse::create() { return createWith<Lv_7_Build_with_Mouse>(); }

Lv_7_Build_with_Mouse::Lv_7_Build_with_Mouse() : LevelFrame(buildValues()) {}

// Size code 1 means a full floor. The tag counter and the removal mark start together, so the
// clean-up begins with the first ground block.
void Lv_7_Build_with_Mouse::setUpLevelState() {
    m_streak = 0;
    m_hanging = true;
    m_sizeCode = 1;
    m_tagCounter = kFirstTag;
    m_removalMark = kFirstTag;
    m_landedCount = 0;
    m_floor.fill(0);
    m_landed.fill(0);
}

// buildGround places the markers and fun_Create_Cheeze moves the hanger, so both have to exist
// before those calls.
void Lv_7_Build_with_Mouse::buildLevel() {
    buildWorld();
    for (auto& marker : m_markers) {
        marker = KIVImage::imageAdd("L7_Box_Intersect.png");
        marker->setScale(ref::sx(), ref::sy());
        marker->setColor({255, 0, 0});
        marker->setVisible(false);
        park(marker.get());
        addChild(marker.get(), 10);
    }
    buildGround();
    m_hanger = KIVImage::imageAdd("L7_Hanger.png");
    m_hanger->setPosition(ref::pt(kHangerLeft.x, kHangerLeft.y));
    m_hanger->setScale(ref::sx(), ref::sy());
    addChild(m_hanger.get(), 10);
    fun_Create_Cheeze(0);
    buildBonusLabel();
    fun_SetToppanel();
    buildHint();
}

void Lv_7_Build_with_Mouse::buildWorld() {
    m_world = KIVLayer::layerAdd(this);
    reorderChild(m_world.get(), 1);
    const float sx = ref::sx(), sy = ref::sy(), s = ref::s();
    float y = 0;
    for (int k = 0; k < kTiles; ++k) {
        Sprite* tile = KIVImage::imageAdd("L7_Bg.jpg");
        tile->setScale(sx, sy);
        tile->setAnchorPoint({0.5f, 0});
        tile->setPosition(ref::x(512), y);
        m_world->addChild(tile, 1);

        Sprite* mouse = KIVImage::imageAdd("L7_mOUSE.png");
        mouse->setScale(sx, sy);
        mouse->setAnchorPoint({0.5f, 0});
        mouse->setPosition(ref::x(512), y + ref::y(768));
        m_world->addChild(mouse, 2);

        Sprite* ring = KIVImage::imageAdd("L7_Ring.png");
        ring->setScale(s);
        ring->setAnchorPoint({0.5f, 0});
        ring->setPosition(ref::x(512), y + ref::y(200));
        m_world->addChild(ring, 3);

        Sprite* cloud = KIVImage::imageAdd("L7_Clouds.png");
        cloud->setScale(s);
        const float cloudY = y + ref::y(k == 0 ? 600.f : 500.f);
        cloud->setPosition(ref::x(-300), cloudY);
        m_world->addChild(cloud, 3);
        // Drawn once per cloud, which then keeps its own rhythm: a wait of 5 to 10 s and a
        // crossing of 10 to 25 s. Without the zero-second move back to the left, the second round
        // would start at 1300 and go nowhere.
        const float r = unitRandom(), r2 = unitRandom();
        cloud->runAction(KIVRepeatForever::applyRepeatForever(KIVSequence::applySequence(
            KIVDelayTime::applyDelayTime(5 + 5 * r), KIVMoveTo::applyMove(0, ref::x(-300), cloudY),
            KIVMoveTo::applyMove(10 + 15 * r2, ref::x(1300), cloudY), nullptr)));

        y += tile->boundingBox().size.height;
    }
    m_wood = KIVImage::imageAdd("L7_wood.png");
    m_wood->setScale(sx, sy);
    m_wood->setPosition(ref::pt(512, 149));
    m_world->addChild(m_wood.get(), 5);
}

// Blocks are children of the layer and not of the world, so the scroll has to move them itself.
// The tag counter only goes up during play, so a removed block's tag is not given to another.
Sprite* Lv_7_Build_with_Mouse::addBlock() {
    Sprite* block = KIVImage::imageAdd(
        KIVString::stringWithFormat("L7_Box_%d.png", static_cast<int>(engine::arc4random() & 3) + 1)->text());
    block->setScale(ref::sx(), ref::sy());
    addChild(block, 5, m_tagCounter++);
    return block;
}

// Lends the ground's places to the markers, so the first floor has a full row to land on. Ground
// blocks are not entered in m_floor, so they neither swing nor drop.
void Lv_7_Build_with_Mouse::buildGround() {
    for (int i = 0; i < kSlots; ++i) {
        Sprite* block = addBlock();
        block->setPosition(ref::pt(kGroundFirstX + kBlockStep * i, kGroundY));
        m_markers[i]->setPosition(block->getPosition());
    }
}

// --- floors ------------------------------------------------------------------------------

void Lv_7_Build_with_Mouse::fun_Create_Cheeze(float) {
    m_hanging = true;
    const bool fromRight = (engine::arc4random() & 1) == 1;
    // A narrower floor leaves its last slots at 0; old tags there would make the swing and the
    // drop take hold of the previous floor's blocks.
    m_floor.fill(0);
    const int blocks = kSlots + 1 - m_sizeCode;
    m_direction = fromRight ? 2 : 1;
    const Vec2 hangerAt = fromRight ? kHangerRight : kHangerLeft;
    m_hanger->setPosition(ref::pt(hangerAt.x, hangerAt.y));
    float x = floorStartX(m_sizeCode, fromRight);
    for (int j = 0; j < blocks; ++j) {
        Sprite* block = addBlock();
        m_floor[j] = block->getTag();
        log("%d", block->getTag());
        block->setPosition(ref::pt(x, kHangY));
        x += kBlockStep;
    }
    fun_Cheeze_Move_Action();
}

void Lv_7_Build_with_Mouse::fun_Cheeze_Move_Action() {
    m_pulleySound = KIVSound::playEffect(kPulleySound, true);
    const float swing = ref::x(m_direction == 2 ? -kSwingWidth : kSwingWidth);
    // The hanger and the blocks get the same distance and time, so they move as one. The way back
    // ends at the start place taken here, so the swing does not drift.
    auto swingNode = [swing](Node* node) {
        node->stopAllActions();
        const Vec2 at = node->getPosition();
        node->runAction(KIVRepeatForever::applyRepeatForever(
            KIVSequence::applySequence(KIVMoveTo::applyMove(kSwingSeconds, at.x + swing, at.y),
                                       KIVMoveTo::applyMove(kSwingSeconds, at.x, at.y), nullptr)));
    };
    swingNode(m_hanger.get());
    for (int tag : m_floor)
        if (Node* b = tag ? block(tag) : nullptr) swingNode(b);
}

void Lv_7_Build_with_Mouse::drop() {
    KIVSound::stopEffect(m_pulleySound);
    KIVSound::playEffect(kDropSound);
    m_hanging = false;
    m_hanger->stopAllActions();
    park(m_hanger.get());
    for (int tag : m_floor) {
        Node* b = tag ? block(tag) : nullptr;
        if (!b) continue;
        b->stopAllActions();
        b->runAction(KIVMoveTo::applyMove(kFallSeconds, b->getPositionX(), ref::y(kDropY)));
    }
    // The check reads the blocks' boxes, so its delay has to outlast the 0.1 s fall.
    KIVTimer::KIVScheduleOnce(this, schedule_selector(Lv_7_Build_with_Mouse::fun_Check_Cheeze_intersect),
                              kCheckDelay);
    // Skipped once the clock has started, so later drops do not schedule the repeating clean-up
    // again.
    if (!clockStarted() && startClock())
        KIVTimer::KIVSchedule(this, schedule_selector(Lv_7_Build_with_Mouse::fun_removeCheeze), kCleanUpInterval);
    // Has to come after the check, which sets the new width, and after the scroll, which would
    // stop the new floor's swing.
    KIVTimer::KIVScheduleOnce(this, schedule_selector(Lv_7_Build_with_Mouse::fun_Create_Cheeze), kNextFloorDelay);
}

void Lv_7_Build_with_Mouse::fun_Check_Cheeze_intersect(float) {
    m_landed.fill(0);
    bool anyLanded = false;
    for (int i = 0; i < kSlots; ++i) {
        Node* b = m_floor[i] ? block(m_floor[i]) : nullptr;
        if (!b) continue;
        const Rect box = b->boundingBox();
        bool landed = false;
        // Any marker will do, not just the one with the block's own index: after slots 2 to 7
        // land, the markers keep those indices while the next floor fills slots 0 to 5.
        for (const auto& marker : m_markers)
            if (landsOn(box, marker->boundingBox())) {
                landed = true;
                break;
            }
        if (landed) {
            m_landed[i] = m_floor[i];
            anyLanded = true;
            continue;
        }
        b->stopAllActions();
        b->runAction(KIVMoveTo::applyMove(kFallOffSeconds, b->getPositionX(), ref::y(kFallOffY)));
        KIVSound::playEffect(kBreakSound);
    }
    if (!anyLanded) {
        // Markers, size and view stay: the next floor is as wide as this one.
        m_streak = 0;
        return;
    }
    // A floor counts when at least one block lands. Going back to 0 makes the bonus come with the
    // 2nd, 4th and 6th such floor in a row.
    if (++m_streak == 2) {
        m_streak = 0;
        addTime(1);
        fun_1SecPlusAction(0);
    }
    int count = 0;
    for (int i = 0; i < kSlots; ++i) {
        // Parked first, so a slot whose block missed leaves no marker behind for the next floor.
        park(m_markers[i].get());
        Node* b = m_landed[i] ? block(m_landed[i]) : nullptr;
        if (!b) continue;
        m_markers[i]->setPosition(b->getPosition());
        ++count;
    }
    m_landedCount = count;
    // Five landed blocks give code 4, from which fun_Create_Cheeze makes 9 - 4 = 5 blocks. At
    // least one landed here, so the code stays within 1 to 8.
    m_sizeCode = kSlots + 1 - count;
    fun_ProgressFill();
    if (clockStarted())
        KIVTimer::KIVScheduleOnce(this, schedule_selector(Lv_7_Build_with_Mouse::fun_Move_View_Down), kScrollDelay);
}

// Reads m_landedCount, so the check has to set that first.
void Lv_7_Build_with_Mouse::fun_ProgressFill() {
    const float p = cheeseBar().percentage();
    const float rise = barRise(p, m_landedCount);
    if (rise == 0) return;  // full: no score either
    Current_Level_Score += m_landedCount;
    cheeseBar().setPercentage(p + rise);
}

// Makes room for the next floor, which falls to the same height again. The markers are not moved:
// they stay where the landed blocks came to rest, and the next floor stops at that height too.
void Lv_7_Build_with_Mouse::fun_Move_View_Down(float) {
    auto moveDown = [](Node* node, float units) {
        node->stopAllActions();
        node->runAction(
            KIVMoveTo::applyMove(kScrollSeconds, node->getPositionX(), node->getPositionY() - ref::y(units)));
    };
    moveDown(m_world.get(), kScrollWorld);
    moveDown(m_wood.get(), kScrollBlocks);
    for (int tag = kFirstTag; tag < m_tagCounter; ++tag)
        if (Node* b = block(tag)) moveDown(b, kScrollBlocks);
}

void Lv_7_Build_with_Mouse::fun_removeCheeze(float) {
    // The mark is a frontier: it passes only tags whose blocks are gone, so
    // a block that is still up (a ground block, the tower) is looked at again.
    const float below = ref::y(kCleanUpBelowY);
    for (int tag = m_removalMark; tag < m_tagCounter; ++tag) {
        // Gives nullptr for a block removed by an earlier pass, as tags past the mark may already
        // be gone.
        Node* b = block(tag);
        if (b && b->getPositionY() < below) removeChildByTag(tag, true);
    }
    while (m_removalMark < m_tagCounter && !block(m_removalMark)) ++m_removalMark;
}

// --- touches ------------------------------------------------------------------------------

void Lv_7_Build_with_Mouse::touchesBegan(const TouchList& touches, Event* event) {
    LevelFrame::touchesBegan(touches, event);
    // drop() clears m_hanging, so further touches drop nothing until fun_Create_Cheeze hangs the
    // next floor.
    if (m_hanging) drop();
    log("%f,%f", touchPoint().x, touchPoint().y);
}

void Lv_7_Build_with_Mouse::touchesMoved(const TouchList& touches, Event* event) {
    LevelFrame::touchesMoved(touches, event);
    log("%f,%f", touchPoint().x, touchPoint().y);
}
