// Level 15, the flight: the blue mouse sits in a ship that flies right
// through a world of boxes on the ground and rocks hanging from the top, with
// cheese formations between them and now and then a clock (+6 s) or a boost
// (faster for 3 s). A tap lifts the ship 50 units; between taps it sinks back
// towards 200. Cheese scores and fills the bar; an obstacle met from behind
// makes the mouse sad, is knocked away and ends a boost.
//
// The world is the one wide level layer. An invisible pacer moves right at
// the flight speed; each frame the layer is placed so that the pacer stands
// at the window's centre, and the ship and every piece of the top panel keep
// fixed offsets to the pacer, so they stay put on the screen. The walls come
// from FlappyWallPlanner (FlappyWalls.h).
//
// Nothing moves until the first tap: it starts the clock, the walls, the
// cheese clean-up and the flight together. The clock counts down before it
// shows (19 ... 0) and the tick that finds 0 ends the level; the panel then
// covers the window where the camera stands.
#pragma once

#include <vector>

#include "FlappyWalls.h"
#include "LevelFrame.h"
#include "engine/core/SpriteBatchNode.h"

class FlappyFruit : public LevelFrame {
public:
    static constexpr int kLevel = 15;
    /// The flight speed at speed level 1 and 2, reference units per 1/60 s.
    static constexpr float kSpeed = 15;
    static constexpr float kBoostedSpeed = 25;
    /// Seconds a boost lasts.
    static constexpr float kBoostSeconds = 3.0f;
    /// Seconds a clock adds.
    static constexpr int kClockBonus = 6;
    /// Number of background tiles.
    static constexpr int kTileCount = 50;
    /// Ship height (reference units) above which a tap sends it down.
    static constexpr float kShipCeiling = 720;

    static engine::Scene* scene();
    static FlappyFruit* create();
    FlappyFruit();
    const char* typeName() const override { return "FlappyFruit"; }

    // --- selectors --------------------------------------------------------------------
    /// Adds the next wall with its cheese and extras (not while help holds).
    void Create_Wall(float dt = 0);
    /// Removes cheese lying 400 units or more behind the hit box.
    void fun_Remove_Fruit(float dt = 0);
    /// Every frame once flying: pacer, ship, panel, camera, background, collisions.
    void fun_Flight(float dt);
    /// Back to normal speed (a boost's end).
    void changeSpeed(float dt = 0);
    /// One cheese (and once at the end): sound; +1 score and +0.2 % bar below 100 %.
    void fun_ProgressFill();
    /// Lays the background tiles side by side, overlapping by 2 texture pixels.
    void setupScroller();

    void fun_HelpAction(engine::Ref* sender) override;
    void fun_Hint_BlackAction(engine::Ref* sender) override;
    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchList& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchList& touches, engine::Event* event) override;

    // --- what the level holds -------------------------------------------------------------
    engine::Sprite* pacer() const { return m_pacer; }
    engine::Sprite* ship() const { return m_ship; }
    engine::Sprite* hitBox() const { return m_hitBox; }
    engine::SpriteBatchNode* boxBatch() const { return m_boxBatch; }
    engine::SpriteBatchNode* rockBatch() const { return m_rockBatch; }
    engine::SpriteBatchNode* backgroundBatch() const { return m_bgBatch; }
    const FlappyWallPlanner& walls() const { return m_walls; }
    /// Lowest cheese tag that collection and clean-up still look at.
    int firstCheeseScanned() const { return m_firstCheeseScanned; }
    /// 1 normal, 2 boosted.
    int speedLevel() const { return m_speedLevel; }
    /// True once the first tap started the flight.
    bool flying() const { return m_started == 2; }
    /// True while the help hint holds the pacer.
    bool heldForHelp() const { return m_heldForHelp; }

protected:
    void setUpLevelState() override;
    /// Pacer, ship, mouse, launch picture, hit box, panel, batches, tiles,
    /// five walls, bonus label, hint: this level's order.
    void buildLevel() override;
    /// Only the flight and the clock stand still under help (not walls'
    /// clean-up, the boost's end or the banner check).
    void holdForHelp() override;
    /// One more score step, the ship lands at 140.
    void onLevelEnd() override;
    /// The panel covers the window where the camera stands.
    engine::Vec2 completeScreenPosition() const override;

private:
    void buildShip();
    void startFlight();
    void lift();
    void advancePacer(float dt);
    void keepPanelAtCamera();
    void placeCamera();
    void recycleTiles();
    void knockObstacles(engine::SpriteBatchNode* batch, int firstTag, int endTag);
    void collectCheese();
    void collectClock();
    void takeBoost();
    engine::Sprite* addPulsing(const char* picture, const PlacedPiece& piece);

    // Borrowed: children of this layer (the mouse is the ship's child).
    engine::Sprite* m_pacer = nullptr;
    engine::Sprite* m_ship = nullptr;
    engine::Sprite* m_hitBox = nullptr;
    engine::SpriteBatchNode* m_bgBatch = nullptr;
    engine::SpriteBatchNode* m_boxBatch = nullptr;
    engine::SpriteBatchNode* m_rockBatch = nullptr;
    std::vector<engine::Sprite*> m_tiles;  // borrowed: children of the background batch
    int m_lastTile = 0;                    // index of the rightmost tile

    FlappyWallPlanner m_walls;
    int m_firstCheeseScanned = FlappyWallPlanner::kFirstCheeseTag;
    int m_speedLevel = 1;
    int m_started = 1;  // 1 until the first tap, then 2
    bool m_heldForHelp = false;
};
