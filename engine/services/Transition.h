// Scene transitions: a scene that shows the old and the new scene for its
// duration, then hands over to the new one.
//
// While a transition runs no touch or key reaches either scene. The new
// scene enters (its selectors and actions run) when the transition starts;
// the old one leaves then. How each kind looks is up to the drawing backend;
// headless they only take their time.
#pragma once

#include "engine/core/Layer.h"

namespace engine {

/// The 34 kinds, in this order.
enum class TransitionKind {
    CrossFade, Fade, FadeBL, FadeDown, FadeTR, FadeUp, FlipAngular, FlipX, FlipY, JumpZoom,
    MoveInB, MoveInL, MoveInR, MoveInT, PageTurn, Progress, ProgressHorizontal, ProgressInOut,
    ProgressOutIn, ProgressRadialCCW, ProgressRadialCW, ProgressVertical, RotoZoom, ShrinkGrow,
    SlideInB, SlideInL, SlideInR, SlideInT, SplitCols, SplitRows, TurnOffTiles, ZoomFlipAngular,
    ZoomFlipX, ZoomFlipY,
};
constexpr int kTransitionKindCount = 34;

class TransitionScene : public Scene {
public:
    /// A transition of the kind (0..33) to scene over duration seconds;
    /// nullptr (and one log line) for an unknown kind or a null scene.
    static TransitionScene* create(int kind, float duration, Scene* scene);
    ~TransitionScene() override;
    const char* typeName() const override { return "TransitionScene"; }

    TransitionKind kind() const { return m_kind; }
    float duration() const { return m_duration; }
    /// 0 at the start, 1 at the end.
    float progress() const;
    Scene* inScene() const { return m_in.get(); }
    Scene* outScene() const { return m_out.get(); }
    /// Set by the director when the transition takes the stage.
    void setOutScene(Scene* out) { m_out = out; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    /// How a backend draws a transition; installed by the drawing backend.
    using Painter = void (*)(TransitionScene& t, Renderer& r, const AffineTransform& parentToWorld);
    static void setPainter(Painter p);

private:
    void finish(float dt);
    TransitionKind m_kind = TransitionKind::Fade;
    float m_duration = 0;
    double m_elapsed = 0;
    RefPtr<Scene> m_in;
    RefPtr<Scene> m_out;
};

}  // namespace engine
