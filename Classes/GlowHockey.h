// Level 18, air hockey for two on one screen, on a Box2D world.
//
// Each player drags an invisible mallet with a finger: a touch that begins
// inside a mallet's box ties it to the finger by a mouse joint, and the
// finger's moves pull it, Blue (left) never right of x 412, Red (right)
// never left of x 602. A decorative mouse follows each mallet (Ch1 the blue
// one, Ch2 the red one). The ball passes the two mouth lines in the side
// walls (it shares their negative collision group); the mallets do not. A
// goal counts when the ball's centre passes x 999 (Blue scores) or x 25
// (Red scores): the world stops, the joints go, a "GOAL" text spins in, and
// 1.3 s later ball and mallets are put back and the world runs again. The
// first to 3 goals wins: the parked result comes in at once, the banner
// 0.5 s later, pause and help go off. The pitch plays on beneath the result
// (later goals count and sound, and decide nothing).
//
// Units: positions are reference units, turned into window points on the
// way in; the world is in metres of 32 points (PhysicsConstants.h).
//
// Ownership: the level owns its PhysicsWorld (which owns the contact
// listener and is destroyed first); bodies and joints belong to the world
// and are kept here only as handles. Sprites, labels and mice are children
// of the level layer.
#pragma once

#include <memory>
#include <string>

#include "Character.h"
#include "LevelFrame.h"
#include "PhysicsWorld.h"
#include "WinScreen.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/core/Touch.h"

/// The mallet's sprite: a sprite that remembers where it was last put.
class GameSprite : public engine::Sprite {
public:
    /// A new autoreleased sprite of the picture; nullptr when the picture
    /// cannot be made.
    static GameSprite* gameSpriteWidthFile(const std::string& file);
    const char* typeName() const override { return "GameSprite"; }

    virtual engine::Vec2 getNextPosition() const { return m_nextPosition; }
    virtual void setNextPosition(engine::Vec2 p) { m_nextPosition = p; }
    virtual engine::Vec2 getVector() const { return m_vector; }
    virtual void setVector(engine::Vec2 v) { m_vector = v; }
    virtual engine::Touch* getTouch() const { return m_touch.get(); }
    virtual void setTouch(engine::Touch* touch) { m_touch = touch; }

    /// Places the sprite; a new position also becomes the next position.
    using engine::Sprite::setPosition;
    void setPosition(const engine::Vec2& p) override;

private:
    engine::Vec2 m_nextPosition;
    engine::Vec2 m_vector;                // (0, 0) at construction
    engine::RefPtr<engine::Touch> m_touch;  // owned while set
};

/// The level's contact listener: the physics unit's recorder (the pairs
/// touching now, and those that began in the last advance).
class CContactListener : public ContactRecorder {};

class GlowHockey : public LevelFrame {
public:
    static constexpr int kLevel = 18;
    static constexpr int kMalletTag = 99;
    static constexpr int kBallTag = 10;
    static constexpr int kGoalsToWin = 3;
    /// "No finger holds this mallet." 0 is a real id (the desktop's mouse).
    static constexpr int kNoTouch = -1;

    static engine::Scene* scene();
    static GlowHockey* create();
    GlowHockey();
    ~GlowHockey() override;
    const char* typeName() const override { return "GlowHockey"; }
    void onExit() override;

    // --- rules ------------------------------------------------------------------------
    /// One edge of the pitch on the ground body (reference units).
    void createEdge(float x1, float y1, float x2, float y2, int group);
    /// The world's step and everything read from it; every frame while play runs.
    void fun_Step(float dt);
    /// A goal: 1 scores for Red, 2 for Blue; the third decides the match once.
    void playerScore(int player);
    /// The goal's sound, text and the reset after it.
    void Goal_Animation(int player);
    /// Ball and mallets back, the joints gone, the world running again.
    void gameReset();
    /// One of the eleven praise sounds, at random.
    void PlayAppreciation();
    /// The parked result layer.
    void fun_Create_win_Screen();
    /// Raises the winner banner.
    void fun_1SecPlusAction(float dt) override;
    /// The pause button: both joints go before the pause screen comes.
    void fun_Pause1Action(engine::Ref* sender) override;

    /// Grab (began), drag (moved), release (ended, cancelled). A began event
    /// with more than two touches is dropped whole.
    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchList& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchList& touches, engine::Event* event) override;
    void touchesCancelled(const engine::TouchList& touches, engine::Event* event) override;

    // --- what the level holds ------------------------------------------------------------
    enum Side { kRed = 0, kBlue = 1 };
    PhysicsWorld& physics() { return *m_physics; }
    b2Body* groundBody() const { return m_ground; }
    b2Body* malletBody(Side side) const { return m_mallets[side].body; }
    GameSprite* malletSprite(Side side) const { return m_mallets[side].sprite; }
    b2MouseJoint* joint(Side side) const { return m_mallets[side].joint; }
    int touchId(Side side) const { return m_mallets[side].touchId; }
    b2Body* ballBody() const { return m_ballBody; }
    engine::Sprite* ballSprite() const { return m_ballSprite; }
    int goals(Side side) const { return m_mallets[side].goals; }
    engine::Label* scoreLabel(Side side) const { return m_mallets[side].scoreLabel.get(); }
    Character* mouse(Side side) const { return m_mallets[side].mouse; }
    /// True while the world steps every frame (not in a goal pause).
    bool isStepping() const { return m_stepping; }
    WinScreen* winScreen() const { return m_winScreen.get(); }
    WinBanner& banner() { return m_banner; }

protected:
    void buildLevel() override;

private:
    // One player's mallet, mouse and score.
    struct Mallet {
        b2Body* body = nullptr;           // the world's
        b2Fixture* fixture = nullptr;     // the world's
        GameSprite* sprite = nullptr;     // borrowed: a child of this layer
        b2MouseJoint* joint = nullptr;    // the world's; nullptr: nobody drags
        int touchId = kNoTouch;
        int goals = 0;
        engine::RefPtr<engine::Label> scoreLabel;  // owned; also a child of this layer
        Character* mouse = nullptr;       // borrowed: a child of this layer
    };

    void buildWorld();
    void buildPitch();
    void addMallet(Side side);
    void addBall();
    void startStepping();
    void stopStepping();
    void grab(Mallet& mallet, int touchId, const b2Vec2& target);
    void dropJoint(Mallet& mallet);
    void dropJoints();
    void release(const engine::TouchList& touches);
    void stopMallets();
    /// The goal text after its spin: gone, then the reset.
    void fun_GoalOver(engine::Node* label);
    /// A touch in this layer's points.
    engine::Vec2 pointOf(const engine::Touch* touch) const;
    void followMallets();
    void soundContacts();

    std::unique_ptr<PhysicsWorld> m_physics;
    b2Body* m_ground = nullptr;  // the world's
    Mallet m_mallets[2];
    b2Body* m_ballBody = nullptr;          // the world's
    engine::Sprite* m_ballSprite = nullptr;  // borrowed: a child of this layer
    bool m_stepping = false;
    engine::RefPtr<WinScreen> m_winScreen;
    WinBanner m_banner;
};
