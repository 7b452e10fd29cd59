/*
 * Builds the alert's node tree and routes its two buttons back to the target. create stores the
 * target and both callbacks, then initAlert adds the backdrop first and the panel above it. The
 * labels and buttons are children of the panel, so its pop-in scaling carries them along, while
 * the backdrop only fades. Both buttons end in runCallback, which calls the target and then takes
 * the alert off its parent.
 */
#include "AlertView.h"

#include "KIVButton.h"
#include "KIVImage.h"
#include "ReferenceFrame.h"
#include "engine/actions/Actions.h"
#include "engine/core/Label.h"

using namespace engine;

AlertView* AlertView::create(const std::string& title, const std::string& message, const std::string& button1Text,
                             const std::string& button2Text, Ref* target, SelMenuHandler button1Callback,
                             SelMenuHandler button2Callback) {
    auto* alert = new AlertView();
    alert->m_target = target;
    alert->m_callback1 = button1Callback;
    alert->m_callback2 = button2Callback;
    // Nothing else holds the object yet, so a failed set-up deletes it directly; after autorelease
    // the pool owns that reference and a delete would free it twice.
    if (!alert->initAlert(title, message, button1Text, button2Text)) {
        delete alert;
        return nullptr;
    }
    alert->autorelease();
    return alert;
}

bool AlertView::initAlert(const std::string& title, const std::string& message, const std::string& button1Text,
                          const std::string& button2Text) {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    const Size win = ref::win();
    setPosition(win.width / 2, win.height / 2);
    addBackdrop();

    m_panel = KIVImage::imageAdd("alert_body.png");
    addChild(m_panel, kAlertPanelZ);
    // Texts and buttons are laid out in the panel's own unscaled size: a panel 500 wide and 400
    // high puts the title at 250, 360 and wraps the message at 480.
    const Size panel = m_panel->getContentSize();
    Label* titleLabel = Label::create(title, kAlertFont, 35);
    titleLabel->setPosition(panel.width / 2, panel.height - 40);
    m_panel->addChild(titleLabel);
    Label* messageLabel =
        Label::create(message, kAlertFont, 30, Size(panel.width - 20, 0), TextHAlign::Center);
    messageLabel->setPosition(panel.width / 2, panel.height - 130);
    m_panel->addChild(messageLabel);
    addButtons(button1Text, button2Text);

    // Pop in: overshoot, undershoot, settle.
    m_panel->runAction(Sequence::create(ScaleTo::create(0.15f, 1.1f), ScaleTo::create(0.1f, 0.9f),
                                        ScaleTo::create(0.05f, 1.0f), nullptr));
    return true;
}

void AlertView::addBackdrop() {
    MenuItem* backdrop =
        KIVButtonImage::imageAdd("alertbg.png", "alertbg.png", this, menu_selector(AlertView::backdropCallback));
    backdrop->setScale(ref::sx(), ref::sy());
    KIVButton* menu = KIVButton::btnAdd(backdrop, this, 0, 0, nullptr);
    menu->setColor({0, 0, 0});
    // Starts clear, so the fade runs up from 0 instead of the backdrop showing at full strength
    // first.
    menu->setOpacity(0);
    menu->runAction(FadeTo::create(kAlertBackdropFade, kAlertBackdropOpacity));
}

void AlertView::addButtons(const std::string& button1Text, const std::string& button2Text) {
    MenuItemImage* first = KIVButtonImage::imageAdd("alert_button1.png", "alert_button1_down.png", this,
                                                    menu_selector(AlertView::button1Callback));
    MenuItemImage* second = KIVButtonImage::imageAdd("alert_button2.png", "alert_button2_down.png", this,
                                                     menu_selector(AlertView::button2Callback));
    const Size button = first->getContentSize();
    const Size panel = m_panel->getContentSize();
    KIVButton* menu = KIVButton::create();
    menu->addChild(first);
    menu->addChild(second);
    menu->alignItemsHorizontallyWithPadding(7);
    // With a button 80 high the row's centre is at 80 / 2 + 16 = 56, which leaves 16 below the
    // buttons.
    menu->setPosition(panel.width / 2, button.height / 2 + 16);
    m_panel->addChild(menu);
    // Pushes the texts away from the gap between the buttons: on buttons 200 wide the first text
    // is at x 90, the second at 110.
    const float offsets[2] = {-10, 10};
    MenuItemImage* items[2] = {first, second};
    const std::string* texts[2] = {&button1Text, &button2Text};
    for (int i = 0; i < 2; ++i) {
        Label* text = Label::create(*texts[i], kAlertFont, 40);
        const Size size = items[i]->getContentSize();
        text->setPosition(size.width / 2 + offsets[i], size.height / 2 + 10);
        items[i]->addChild(text);
    }
}

void AlertView::button1Callback(Ref*) { runCallback(m_callback1); }
void AlertView::button2Callback(Ref*) { runCallback(m_callback2); }

void AlertView::runCallback(SelMenuHandler callback) {
    RefPtr<AlertView> keep = this;  // the clean-up may drop the last other reference
    // With a null target or callback the button just closes the alert.
    if (m_target && callback) (m_target->*callback)(m_target);
    cleanUpCallback();
}

void AlertView::cleanUpCallback() { removeFromParentAndCleanup(true); }
