// Level 12, "Double tap": each stage places grey mice tinted in two colours
// on a grid, and the player pops them in pairs by holding two mice of the
// same colour at once; lifting a finger pops the held pair. When every pair
// of the stage is popped, the clock gains a second, the score and the bar
// rise by the number of mice of the stage, and 0.3 s later the next stage is
// placed. Seventeen stages follow each other, then the first comes again.
//
// The mice (Character, level-12 set-up) record what is held in the pair
// globals L12_Touch1/2 and L12_Touch1/2_tag the moment a finger lands on
// them; this level reads them when a finger lifts and clears them after
// every lift, every cancelled touch and whenever it comes back on top.
// A pair is two different mice.
//
// The level takes several fingers while it is on screen (the frame's
// multi-touch switch).
#pragma once

#include <vector>

#include "Character.h"
#include "KIVString.h"
#include "LevelFrame.h"

class Lv_12_DoubleTap : public LevelFrame {
public:
    static constexpr int kLevel = 12;
    /// Stages in one pass; after the last one the first comes again.
    static constexpr int kStageCount = 17;
    /// The first mouse's tag; every mouse takes the next one, never reused in a run.
    static constexpr int kFirstTag = 10000;
    /// Seconds from a completed stage to the next one.
    static constexpr float kNextStageDelay = 0.3f;
    /// Z-order of the mice and the pop bursts on the level layer.
    static constexpr int kMouseZ = 10;
    static constexpr int kPopZ = 10;

    /// Mice of stage k (0..16; other values wrap).
    static int miceOfStage(int k);
    /// The bar's rise per mouse of a completed stage at percentage p: 0.4
    /// below 40, 0.2 below 100, 0 from 100 (a full bar takes no score either).
    static double barStepPerMouse(float p);

    static engine::Scene* scene();
    static Lv_12_DoubleTap* create();
    Lv_12_DoubleTap();
    const char* typeName() const override { return "Lv_12_DoubleTap"; }

    /// Converts the slots of the seventeen stages to window points (set-up).
    void fun_CreatePattern();
    /// Places the stage with the current index and moves the index on.
    void fun_GeneratePattern(float dt);
    /// The score and bar step of one completed stage.
    void fun_ProgressFill();

    /// Began stores the point and where the second finger is; ended pops a
    /// held pair; both, and cancelled, leave the pair globals clear.
    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchList& touches, engine::Event* event) override;
    void touchesCancelled(const engine::TouchList& touches, engine::Event* event) override;
    /// Back on top (after the pause screen): nothing held counts.
    void onEnter() override;

    /// The stage the next fun_GeneratePattern places.
    int stageIndex() const { return m_stage; }
    /// Mice of the stage on screen, and pairs popped of it.
    int stageSize() const { return m_stageSize; }
    int pairsPopped() const { return m_pairsPopped; }
    /// Tags of the stage on screen: firstTag() .. nextTag() - 1.
    int firstTag() const { return m_firstTag; }
    int nextTag() const { return m_nextTag; }
    Character* mouse(int tag) const;
    engine::Sprite* popSprite(int i) const { return i == 0 ? m_pop[0] : i == 1 ? m_pop[1] : nullptr; }

protected:
    void setUpLevelState() override;
    /// Background, ring, the first stage, bonus label, panel, pop bursts, hint.
    void buildLevel() override;

private:
    void addRing();
    void addPopSprites();
    void popHeldPair();
    engine::Vec2 bodyInLevel(const Character& mouse) const;
    static void clearPair();

    std::vector<std::vector<engine::Vec2>> m_slots;  // window points, only those a stage uses
    int m_stage = 0;
    int m_stageSize = 0;
    int m_pairsPopped = 0;
    int m_firstTag = 0;
    int m_nextTag = kFirstTag;
    engine::Sprite* m_pop[2] = {nullptr, nullptr};  // borrowed children
    engine::RefPtr<KIVArray> m_popFrames[2];         // owned: the 17 frame names of each
};
