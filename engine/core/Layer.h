// Layers: full-window nodes that take touches and keys; scenes.
//
// A layer's content size is the window (480x320), its anchor (0.5, 0.5), and
// it ignores its anchor for position. Touch and keypad handling, when
// switched on, is registered while the layer is in the running scene.
#pragma once

#include "engine/core/Node.h"
#include "engine/services/KeypadDispatcher.h"
#include "engine/services/TouchDispatcher.h"

namespace engine {

class Layer : public Node, public TargetedTouchDelegate, public StandardTouchDelegate, public KeypadDelegate {
public:
    static Layer* create();
    ~Layer() override;
    bool init() override;
    const char* typeName() const override { return "Layer"; }

    /// Set-based touch handling (touchesBegan and the rest); off by default.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    /// Back and menu keys (keyBackClicked, keyMenuClicked); off by default.
    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }

    /// Registers this layer with the touch dispatcher. The default is a
    /// set-based handler at priority 0; menus and strips override it.
    virtual void registerWithTouchDispatcher();
    virtual void unregisterWithTouchDispatcher();

    bool touchBegan(Touch* touch, Event* event) override { return false; }

    void onEnter() override;
    void onExit() override;

protected:
    bool m_touchEnabled = false;
    bool m_keypadEnabled = false;
};

/// A layer filled with one colour.
class ColorLayer : public Layer {
public:
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    const char* typeName() const override { return "ColorLayer"; }
    void draw(Renderer& renderer, const AffineTransform& world) override;
    BlendFunc blendFunc = kBlendAlphaNonPremultiplied;
};

/// The root of what the director shows.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* typeName() const override { return "Scene"; }
};

}  // namespace engine
