// The engine demo the host runs until the game's own entry points exist: a
// coloured page with spinning squares, a marker that follows the finger,
// sprites, a label and a one-button menu. A tap (or the button) turns to the
// next page through the next of the 34 transition kinds; the back key ends.
#pragma once

#include "engine/core/Layer.h"
#include "engine/services/Application.h"

namespace host {

class DemoLayer : public engine::Layer {
public:
    static constexpr int kMarkerTag = 7;   // the square that follows the finger
    static constexpr int kSpinnerTag = 8;  // the spinning card

    /// A scene holding the demo layer of page (0, 1, ...); page n is reached
    /// through transition kind (n - 1) mod 34.
    static engine::Scene* scene(int page);
    bool initWithPage(int page);
    const char* typeName() const override { return "DemoLayer"; }
    int page() const { return m_page; }

    void update(float dt) override;
    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchList& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchList& touches, engine::Event* event) override;
    void keyBackClicked() override;

private:
    void addPictures();
    void nextPressed(engine::Ref* sender);
    void turnPage();

    int m_page = 0;
    engine::Node* m_spinner = nullptr;  // borrowed: a child
    engine::Node* m_marker = nullptr;   // borrowed: a child
};

/// Launches the demo: 480x320 no-border design resolution, page 0. Background
/// stops the frame loop and pauses sound; foreground undoes both.
class DemoApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace host
