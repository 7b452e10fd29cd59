// A progress indicator that shows part of a sprite's picture.
//
// Bar type: the visible part is a rectangle that grows from `midpoint`
// (0..1 on each axis of the picture) as the percentage rises; the bar change
// rate says how much each axis takes part (1, 0: only the width grows, so
// midpoint (0, 0) shows the left p percent of the picture).
// Radial type: a sector around the midpoint, from 12 o'clock clockwise
// (counter-clockwise when the progress is reversed).
// The percentage is clamped to 0..100. The timer keeps a reference to its
// sprite, which is not a child; colour and opacity go to it.
#pragma once

#include "engine/actions/Action.h"
#include "engine/core/Sprite.h"

namespace engine {

enum class ProgressTimerType { Radial, Bar };

class ProgressTimer : public Node {
public:
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);
    const char* typeName() const override { return "ProgressTimer"; }

    /// Default: radial.
    void setType(ProgressTimerType type) { m_type = type; }
    ProgressTimerType getType() const { return m_type; }
    /// Sets the shown percentage, clamped to 0..100. Default 0.
    void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }
    /// Default (0.5, 0.5).
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return m_midpoint; }
    /// Default (1, 1).
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return m_barChangeRate; }
    /// Radial: counter-clockwise instead of clockwise. Default off.
    void setReverseProgress(bool reverse) { m_reverse = reverse; }
    bool isReverseProgress() const { return m_reverse; }

    Sprite* getSprite() const { return m_sprite.get(); }
    /// Shows another sprite; the content size becomes its size.
    void setSprite(Sprite* sprite);
    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;

    /// Bar type: the shown part as fractions of the picture (0..1, y up).
    Rect barFraction() const;
    void draw(Renderer& renderer, const AffineTransform& world) override;

private:
    void drawBar(Renderer& renderer, const AffineTransform& world);
    void drawRadial(Renderer& renderer, const AffineTransform& world);
    /// Node-space point and texture coordinate of a point given in fractions of the picture.
    Vertex vertexAt(const Quad& q, const Vec2& fraction, const AffineTransform& world) const;

    RefPtr<Sprite> m_sprite;
    ProgressTimerType m_type = ProgressTimerType::Radial;
    float m_percentage = 0;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1, 1};
    bool m_reverse = false;
};

/// Runs a progress timer's percentage from its current value to `percent`.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressTo* clone() const override;

private:
    float m_to = 0, m_from = 0;
};

/// Runs a progress timer's percentage from `from` to `to`.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float from, float to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressFromTo* clone() const override;
    /// The run from `to` back to `from`.
    ProgressFromTo* reverse() const override;

private:
    float m_from = 0, m_to = 0;
};

}  // namespace engine
