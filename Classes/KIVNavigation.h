// Scene changes.
#pragma once

#include "engine/core/Layer.h"

/// The 34 transition kinds, in the order of engine::TransitionKind.
enum KIVTransition {
    KIVTransitionCrossFade = 0,
    KIVTransitionFade,
    KIVTransitionFadeBL,
    KIVTransitionFadeDown,
    KIVTransitionFadeTR,
    KIVTransitionFadeUp,
    KIVTransitionFlipAngular,
    KIVTransitionFlipX,
    KIVTransitionFlipY,
    KIVTransitionJumpZoom,
    KIVTransitionMoveInB,
    KIVTransitionMoveInL,
    KIVTransitionMoveInR,
    KIVTransitionMoveInT,
    KIVTransitionPageTurn,
    KIVTransitionProgress,
    KIVTransitionProgressHorizontal,
    KIVTransitionProgressInOut,
    KIVTransitionProgressOutIn,
    KIVTransitionProgressRadialCCW,
    KIVTransitionProgressRadialCW,
    KIVTransitionProgressVertical,
    KIVTransitionRotoZoom,
    KIVTransitionShrinkGrow,
    KIVTransitionSlideInB,
    KIVTransitionSlideInL,
    KIVTransitionSlideInR,
    KIVTransitionSlideInT,
    KIVTransitionSplitCols,
    KIVTransitionSplitRows,
    KIVTransitionTurnOffTiles,
    KIVTransitionZoomFlipAngular,
    KIVTransitionZoomFlipX,
    KIVTransitionZoomFlipY,
};

class KIVNavigation {
public:
    /// Replaces the running scene at once.
    static void presentView(engine::Scene* scene);
    /// Replaces it through a transition; a kind outside 0..33 does nothing at all.
    static void presentView(engine::Scene* scene, int transition, float duration);
    /// Like presentView, but also discards every scene frozen beneath the
    /// running one (leaving the pause screen and its level together).
    static void presentViewAlone(engine::Scene* scene, int transition, float duration);
    static void pushView(engine::Scene* scene);
    static void popView();
    static void popToRootView();
    static void end();
    static void pause();
    static void resume();
};
