// Level 2, the river: the mouse stands on a floating stand in the middle of
// the screen and hops from stand to stand with two buttons, the single jump
// (200 units) and the double jump (400 units). The mouse never moves
// sideways: the stands, their clocks and the scenery slide left under it.
//
// A jump that ends on a stand scores 1 or 2 and fills the bar (0.4 % per
// point, full at 250; scoring goes on); a jump that ends over water drops the
// mouse in the river, blocks the buttons for 2.5 s and sets the world back
// 200 units, so the mouse stands again on a stand when it comes back. One
// stand in twelve carries a clock worth 3 seconds. A landing adds a batch of
// 1 to 5 stands: the first 400 units after the last stand, the others 200
// apart. Stands far off to the left are removed.
//
// A collected clock flies to the time panel and is parked there for good:
// it no longer slides with the lane and no column test sees it again.
//
// The score is the level's own; it reaches Current_Level_Score only at the
// end. The clock starts on the first touch anywhere (the jump buttons and
// the hint's dark button let the touch through) or on the first jump.
#pragma once

#include <set>
#include <string>

#include "KIVString.h"
#include "LevelFrame.h"
#include "LevelMouse.h"

class FrogFun : public LevelFrame {
public:
    static constexpr int kLevel = 2;
    /// Tags: stands carry kFirstStandTag + 1 and up, clocks kFirstClockTag + 1 and up.
    static constexpr int kFirstStandTag = 10000;
    static constexpr int kFirstClockTag = 50000;
    /// The mouse's column and the two jump lengths, reference units.
    static constexpr float kColumnX = 512;
    static constexpr float kSingleJump = 200;
    static constexpr float kDoubleJump = 400;
    /// The buttons work again this long after a fall, s.
    static constexpr float kFallSeconds = 2.5f;

    /// The stand picture for the n-th stand made (1 and up): a new colour every 50.
    static const char* standPicture(int n);

    static engine::Scene* scene();
    static FrogFun* create();
    FrogFun();
    const char* typeName() const override { return "FrogFun"; }

    // --- the level's selectors and callbacks ---------------------------------------
    /// The jump buttons; nothing while a jump or a fall is on.
    void fun_Jump1Action(engine::Ref* sender);
    void fun_Jump2Action(engine::Ref* sender);
    /// After a jump: a landing when a stand stands in the mouse's column, else a fall.
    void fun_ShowMainFrog(float dt);
    /// 2.3 s after a fall: the ring, the stand's dip and the clocks of the column.
    void fun_Check_Back_Coin_Time(float dt);
    /// The first call places the first stand and the mouse; every later call a batch.
    void fun_GenerateStand();
    /// Removes the stands and clocks that went past -500 units.
    void fun_RemoveStand();
    /// Every 0.5 s: the river strips flow left 100 units a second, wrapping round.
    void fun_RiverMove(float dt);
    /// On every jump: the background tiles slide 10 units left, wrapping round.
    void fun_backGround_Move();
    void fun_setCloud();
    void fun_SetRiverAnimation();
    /// 0.5 s after a fall: one of five consoling voices.
    void fun_Frog_In_Water(float dt);
    /// 2.5 s after a fall: the buttons work again.
    void fun_TapOn(float dt);
    void fun_StartSound(float dt);
    /// 0.3 s after a clock is collected: the new time shows and the burst plays
    /// (not once the level is over).
    void fun_ResertTimerParticle(float dt);
    void fun_EyeRotateStart();
    void fun_EyeRotateStop();

    /// Began also logs "Frog"; began and moved turn the eyes to the finger,
    /// ended turns them back.
    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchList& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchList& touches, engine::Event* event) override;

    // --- what the level holds -------------------------------------------------------
    int score() const { return m_score; }
    bool jumpEnabled() const { return m_jumpEnabled; }
    /// 1 single, 2 double, 0 after a landing.
    int lastJumpKind() const { return m_lastJumpKind; }
    bool gameOver() const { return m_gameOver; }
    /// Stands on the layer: firstStandTag() + 1 .. nextStandTag() - 1, left to right.
    int firstStandTag() const { return m_firstStandTag; }
    int nextStandTag() const { return m_nextStandTag; }
    int firstClockTag() const { return m_firstClockTag; }
    int nextClockTag() const { return m_nextClockTag; }
    int standsMade() const { return m_standsMade; }
    int batchSize() const { return m_batchSize; }
    /// The stand or clock with the tag, or nullptr when it is gone.
    engine::Sprite* stand(int tag) const;
    engine::Sprite* clock(int tag) const;
    bool isCollected(int clockTag) const { return m_collected.count(clockTag) != 0; }
    /// A node's x in reference units.
    static float refX(const engine::Node* node);
    LevelMouse* mouse() const { return m_mouse; }
    engine::Menu* singleJumpMenu() const { return m_jump1Menu.get(); }
    engine::Menu* doubleJumpMenu() const { return m_jump2Menu.get(); }
    engine::Sprite* splash() const { return m_splash.get(); }
    engine::Sprite* ring() const { return m_ring.get(); }

protected:
    void setUpLevelState() override;
    /// The scenery, the stands and the mouse, the splash and the ring, the
    /// bonus label, the buttons, the panel and the hint, in this level's order.
    void buildLevel() override;
    /// Game over, the score into Current_Level_Score, the stored best logged.
    void onLevelEnd() override;

private:
    void jump(int kind);
    void land();
    void fall();
    /// Every stand and uncollected clock slides dx units in seconds after delay.
    void moveLane(float dx, float seconds, float delay = 0);
    /// The first stand in the mouse's column, or nullptr.
    engine::Sprite* standInColumn() const;
    static bool inColumn(const engine::Node* node);
    void dipStandInColumn();
    void collectClocksInColumn();
    void collect(engine::Sprite* clock);
    void playRing();
    void addStand(float x, const char* picture);
    /// A picture at (sx, sy) on this layer.
    engine::Sprite* addPicture(const char* file, engine::Vec2 at, int z);
    void addScenery();
    void addSplashAndRing();
    void addJumpButtons();
    void setLip(const char* picture);

    int m_score = 0;
    bool m_jumpEnabled = true;
    int m_lastJumpKind = 0;
    bool m_gameOver = false;
    int m_firstStandTag = kFirstStandTag, m_nextStandTag = kFirstStandTag + 1;
    int m_firstClockTag = kFirstClockTag, m_nextClockTag = kFirstClockTag + 1;
    int m_standsMade = 0;
    int m_batchSize = 0;
    std::set<int> m_collected;   // clock tags flown to the panel
    unsigned m_jumpSoundId = 0;  // the last jump or fall sound
    unsigned m_voiceId = 0;      // the last fall voice

    // Owned; also children of this layer.
    engine::RefPtr<engine::Sprite> m_tiles[4];
    engine::RefPtr<engine::Sprite> m_strips[3];
    engine::RefPtr<engine::Sprite> m_splash, m_ring;
    engine::RefPtr<KIVArray> m_splashFrames, m_ringFrames;
    engine::RefPtr<engine::MenuItem> m_jump1Item, m_jump2Item;
    engine::RefPtr<engine::Menu> m_jump1Menu, m_jump2Menu;
    LevelMouse* m_mouse = nullptr;  // borrowed: a child of this layer
};
