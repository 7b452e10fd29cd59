// A modal two-button alert. Nothing in the game opens one; the toolkit
// carries it.
//
// The alert is a layer at the window's centre: a full-screen dark item that
// fades in, the panel "alert_body.png" popping in above it, a title, a
// message and two buttons. Each button runs its callback on the target, then
// the alert removes itself.
#pragma once

#include <string>

#include "engine/core/Layer.h"
#include "engine/core/Selectors.h"

namespace engine {
class Sprite;
}

/// Font of every text of the alert (a display font of the assets).
constexpr const char* kAlertFont = "Debussy";
/// Opacity the dark backdrop fades to, and in how many seconds.
constexpr int kAlertBackdropOpacity = 150;
constexpr float kAlertBackdropFade = 0.1f;
/// z of the panel above the backdrop.
constexpr int kAlertPanelZ = 1001;

class AlertView : public engine::Layer {
public:
    /// A new autoreleased alert; the caller adds it to its layer. The target
    /// is borrowed: it must outlive the alert (it is usually its parent).
    static AlertView* create(const std::string& title, const std::string& message, const std::string& button1Text,
                             const std::string& button2Text, engine::Ref* target,
                             engine::SelMenuHandler button1Callback, engine::SelMenuHandler button2Callback);
    const char* typeName() const override { return "AlertView"; }

    /// Run the first / second callback on the target (the target as argument), then clean up.
    void button1Callback(engine::Ref* sender);
    void button2Callback(engine::Ref* sender);
    /// Removes the alert from its parent with clean-up.
    void cleanUpCallback();
    /// The full-screen backdrop's tap: it does nothing.
    void backdropCallback(engine::Ref* sender) {}

    engine::Sprite* fetchPanel() const { return m_panel; }

private:
    bool initAlert(const std::string& title, const std::string& message, const std::string& button1Text,
                   const std::string& button2Text);
    void addBackdrop();
    void addButtons(const std::string& button1Text, const std::string& button2Text);
    void runCallback(engine::SelMenuHandler callback);

    engine::Ref* m_target = nullptr;  // borrowed
    engine::SelMenuHandler m_callback1 = nullptr;
    engine::SelMenuHandler m_callback2 = nullptr;
    engine::Sprite* m_panel = nullptr;  // borrowed: a child of this alert
};
