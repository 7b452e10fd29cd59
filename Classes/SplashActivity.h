// The first scene of every launch: the publisher's splash with a play picture.
#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"

class SplashActivity : public engine::Layer {
public:
    static engine::Scene* scene();
    static SplashActivity* create();
    bool init() override;
    const char* typeName() const override { return "SplashActivity"; }

    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchList& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchList& touches, engine::Event* event) override;
    void keyBackClicked() override;
    /// The banner-room check, every frame.
    void ScaleMyViewBottomAds(float dt);

    engine::Sprite* splashSprite() const { return m_splash; }
    engine::Sprite* playSprite() const { return m_play; }

private:
    void storeTouch(const engine::TouchList& touches);

    engine::Size m_win;
    engine::Sprite* m_splash = nullptr;  // borrowed: a child of this layer
    engine::Sprite* m_play = nullptr;    // borrowed: a child of this layer
    engine::Vec2 m_touchPoint;           // in this layer's space
    float m_scaleX = 0, m_scaleY = 0;
};
