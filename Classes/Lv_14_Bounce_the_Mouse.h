// Level 14, the bubble: the blue mouse sits in a soap bubble, a dynamic
// circle in a Box2D world with a floor, a ceiling 300 units above the
// screen and two side walls. The bubble falls and bounces; a tap on it
// throws it up and away from the side tapped (a tap on the split line just
// right of its centre only lifts it). One pickup waits at a time: a candy
// scores and fills the bar, now and then a clock adds 5 seconds. Red strips
// along the side edges make the mouse sad and push the bubble back, once per
// strip until the next tap on the bubble.
//
// The world steps by a fixed 1/60 s (PhysicsWorld); the bubble picture
// follows its body. Strips and pickups are tested by picture boxes, not by
// the world's contacts.
#pragma once

#include <memory>

#include "LevelFrame.h"
#include "PhysicsWorld.h"

class Character;

/// The level's contact listener: it records the touching fixture pairs.
class MyContactListener : public ContactRecorder {};

class Lv_14_Bounce_the_Mouse : public LevelFrame {
public:
    static constexpr int kLevel = 14;
    /// Gravity of the world, m/s² (downwards).
    static constexpr float kGravity = 50;
    /// Where the bubble starts, reference units.
    static constexpr float kBubbleStartX = 512, kBubbleStartY = 125;
    /// Height of the floor and of the ceiling, reference units.
    static constexpr float kFloorY = 100, kCeilingY = 1068;
    /// The split line's distance right of the bubble's centre, reference units (×sx).
    static constexpr float kSplitRight = 30;
    /// Seconds a clock adds.
    static constexpr int kClockBonus = 5;
    static constexpr int kFirstCandyTag = 10000;
    static constexpr int kFirstClockTag = 20000;

    /// The bar's rise for one candy at bar percentage p: 1 below 20, 2 from
    /// 20, 1 from 60, 0 from 100 (a full bar takes no score either).
    static float barStep(float p);

    static engine::Scene* scene();
    static Lv_14_Bounce_the_Mouse* create();
    Lv_14_Bounce_the_Mouse();
    ~Lv_14_Bounce_the_Mouse() override;
    const char* typeName() const override { return "Lv_14_Bounce_the_Mouse"; }

    /// Every frame: the world's steps, shadow and collector, strips, pickups.
    void fun_Step(float dt);
    /// Places the next pickup: a clock one time in ten, else one of seven candies.
    void fun_generate_Candy();
    /// The score and bar step of one candy.
    void fun_ProgressFill();

    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;

    // --- what the level holds -------------------------------------------------------
    PhysicsWorld& physics() { return *m_physics; }
    b2Body* bubbleBody() const { return m_bubbleBody; }
    b2Fixture* bubbleFixture() const { return m_bubbleFixture; }
    engine::Sprite* bubble() const { return m_bubble; }
    engine::Sprite* collector() const { return m_collector; }
    engine::Sprite* shadow() const { return m_shadow; }
    engine::Sprite* leftStrip() const { return m_leftStrip; }
    engine::Sprite* rightStrip() const { return m_rightStrip; }
    /// The pickup placed last.
    engine::Sprite* currentPickup() const { return m_pickup; }
    int nextCandyTag() const { return m_nextCandyTag; }
    int nextClockTag() const { return m_nextClockTag; }
    bool leftStripArmed() const { return m_leftFlag == 0; }
    bool rightStripArmed() const { return m_rightFlag == 0; }

protected:
    void setUpLevelState() override;
    /// World, bodies, bubble, shadow, collector, mouse, background, strips,
    /// first pickup, bonus label, panel, hint: this level's order.
    void buildLevel() override;

private:
    void buildWorld();
    void buildBubble();
    void buildMouse();
    void buildStrips();
    void squash();
    void throwBubble(float tapX);
    void pushFromStrip(engine::Sprite* strip, int& flag, float impulse);
    bool collect(int firstTag, int endTag);

    std::unique_ptr<PhysicsWorld> m_physics;  // owned; destroyed before the children it points at
    b2Body* m_ground = nullptr;               // borrowed from the world
    b2Body* m_bubbleBody = nullptr;           // borrowed from the world
    b2Fixture* m_bubbleFixture = nullptr;     // borrowed from the world
    // Borrowed: children of this layer (the mouse is the bubble's child).
    engine::Sprite* m_bubble = nullptr;
    engine::Sprite* m_collector = nullptr;
    engine::Sprite* m_shadow = nullptr;
    engine::Sprite* m_leftStrip = nullptr;
    engine::Sprite* m_rightStrip = nullptr;
    engine::Sprite* m_pickup = nullptr;
    int m_nextCandyTag = kFirstCandyTag;
    int m_nextClockTag = kFirstClockTag;
    int m_leftFlag = 0;   // 0: the left strip may react
    int m_rightFlag = 0;  // 0: the right strip may react
};
