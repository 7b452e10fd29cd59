/*
 * Builds the hint's picture, label and dark button once, then only moves them between the parking
 * point and their place on screen. build() has to run first: until there is a picture, show() and
 * park() do nothing and isShown() is false. No open flag is kept; the picture's position alone
 * tells whether the hint is open.
 */
#include "HintOverlay.h"

#include "KIVButton.h"
#include "KIVImage.h"
#include "ReferenceFrame.h"

using namespace engine;

namespace {
const char* const kDarkPicture = "Hint_Black.png";

Vec2 refPoint(Vec2 r) { return ref::pt(r.x, r.y); }
}  // namespace

void HintOverlay::build(Node* level, const HintValues& values, Ref* target, SelMenuHandler close) {
    m_values = values;
    const Vec2 parked = refPoint(values.parkedAt);

    // 1. The dark button: the menu is what moves, the item stays at its place in it.
    MenuItemImage* item = KIVButtonImage::imageAdd(kDarkPicture, kDarkPicture, target, close);
    item->setScale(ref::sx() * values.darkScale.x, ref::sy() * values.darkScale.y);
    m_darkItem = item;
    m_darkMenu = KIVButton::btnAdd(item, nullptr, parked.x, parked.y, nullptr);
    // With a null level the pieces are still created and held by the members, just not attached to
    // a parent.
    if (level && m_darkMenu) level->addChild(m_darkMenu, values.darkMenuZ);

    // 2. The picture.
    m_picture = KIVImage::imageAdd(values.picture ? values.picture : "");
    m_picture->setPosition(parked);
    m_picture->setScale(ref::sx(), ref::sy());
    if (level) level->addChild(m_picture, values.pictureZ);

    // 3. The label, then 4. its text and size by language.
    const LocalText& created = values.text.creation;
    m_label = Label::create(created.text ? created.text : "", values.font, created.size);
    if (level) level->addChild(m_label, values.labelZ);
    m_label->setPosition(parked);
    m_label->setScale(ref::sx(), ref::sy());
    const LocalText& local = values.text.forLanguage(currentLanguage());
    // A language entry may override text and size separately: null text keeps the creation text,
    // and a size of 0 or less keeps the creation size.
    if (local.text) m_label->setString(local.text);
    if (local.size > 0) m_label->setFontSize(local.size);
}

void HintOverlay::show(Vec2 centre, Vec2 labelAt) {
    if (!m_picture) return;
    m_picture->stopAllActions();
    m_picture->setPosition(centre);
    if (m_darkMenu) {
        m_darkMenu->stopAllActions();
        m_darkMenu->setPosition(centre);
    }
    m_label->stopAllActions();
    m_label->setPosition(labelAt);
}

void HintOverlay::showAtFirstPlay() { show(refPoint(m_values.shownAt), refPoint(m_values.labelAtFirstPlay)); }

void HintOverlay::showFromHelp() { show(refPoint(m_values.shownAt), refPoint(m_values.labelFromHelp)); }

void HintOverlay::park() {
    if (!m_picture) return;
    const Vec2 parked = refPoint(m_values.parkedAt);
    m_picture->stopAllActions();
    if (m_darkMenu) m_darkMenu->stopAllActions();
    m_label->stopAllActions();
    m_picture->setPosition(parked);
    if (m_darkMenu) m_darkMenu->setPosition(parked);
    m_label->setPosition(parked);
}

// The parking point is recomputed by the same formula park() uses, so the exact comparison
// matches. A hint shown exactly there would count as closed.
bool HintOverlay::isShown() const { return m_picture && m_picture->getPosition() != refPoint(m_values.parkedAt); }
