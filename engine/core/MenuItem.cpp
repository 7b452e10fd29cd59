/*
 * Implements buttons that call a target's handler and show one of up to three child pictures.
 * Changes to the selected or enabled flag, and picture swaps, lead to updateImagesVisibility,
 * which works out the shown picture afresh from the flags. The picture pointers are borrowed: the
 * child list holds the references, so pictures must be swapped through replaceImage to keep both
 * in step. The file-based variant only turns names into sprites and uses the same path.
 */
#include "engine/core/MenuItem.h"

#include "engine/core/Sprite.h"
#include "engine/base/Log.h"

namespace engine {

// --- MenuItem --------------------------------------------------------------------

MenuItem* MenuItem::create(Ref* target, SelMenuHandler selector) {
    auto* item = new MenuItem();
    item->initWithTarget(target, selector);
    item->autorelease();
    return item;
}

bool MenuItem::initWithTarget(Ref* target, SelMenuHandler selector) {
    if (!Node::init()) return false;
    // Menu's alignment hands item centres to setPosition and depends on this anchor.
    setAnchorPoint({0.5f, 0.5f});
    setTarget(target, selector);
    return true;
}

void MenuItem::setTarget(Ref* target, SelMenuHandler selector) {
    // Not retained; a null target or selector leaves an item that can be selected but does not
    // fire.
    m_target = target;
    m_selector = selector;
}

void MenuItem::activate() {
    if (!m_enabled || !m_target || !m_selector) return;
    // The handler may remove this item; keep it alive until the call returns.
    retain();
    (m_target->*m_selector)(this);
    // This may free the item, so no member may be used after it.
    release();
}

void MenuItem::selected() { m_selected = true; }
void MenuItem::unselected() { m_selected = false; }

// Scale plays no part here because the touch is first converted to the item's space: a 100x40 item
// at scale 2 covers 200x80 in its parent but is still tested against 100x40.
Rect MenuItem::rect() const { return {0, 0, getContentSize().width, getContentSize().height}; }

// --- MenuItemSprite --------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       SelMenuHandler selector) {
    auto* item = new MenuItemSprite();
    if (!item->initWithNormalSprite(normal, selected, disabled, target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Ref* target, SelMenuHandler selector) {
    return create(normal, selected, nullptr, target, selector);
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                                          SelMenuHandler selector) {
    if (!initWithTarget(target, selector)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    // Must precede the parent check, since the picture already in the slot has this item as its
    // parent and would be reported.
    if (image == slot) return;
    if (image && image->getParent()) {
        logAssert("MenuItemSprite: picture already has a parent");
        // A refused picture leaves the old one in place.
        return;
    }
    // Removal can free the old picture, so the slot is overwritten right after.
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        // With anchor and position both zero, the picture's corner sits on the item's origin, so
        // the unscaled normal picture covers rect() exactly.
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image);
    }
    // A new picture may arrive visible; this hides it unless its state is the current one.
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(m_normal, image);
    // Removing the normal picture keeps the last content size, and so the touch area. The other
    // two pictures do not affect the size.
    if (m_normal) setContentSize(m_normal->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(m_selectedImage, image); }
void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(m_disabled, image); }

void MenuItemSprite::updateImagesVisibility() {
    // Exactly one picture shows: disabled, else selected, else normal.
    Node* shown = m_normal;
    // The selected picture needs m_enabled, so a disabled item without a disabled picture shows
    // the normal one even while m_selected is true.
    if (!m_enabled && m_disabled) shown = m_disabled;
    else if (m_enabled && m_selected && m_selectedImage) shown = m_selectedImage;
    for (Node* image : {m_normal, m_selectedImage, m_disabled})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
    // The base call comes first because updateImagesVisibility reads the flag it sets.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    // Reaches only the pictures present now; replaceImage copies neither opacity nor colour to one
    // installed later.
    for (Node* image : {m_normal, m_selectedImage, m_disabled})
        if (image) image->setOpacity(opacity);
}

void MenuItemSprite::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    for (Node* image : {m_normal, m_selectedImage, m_disabled})
        if (image) image->setColor(color);
}

// --- MenuItemImage ---------------------------------------------------------------

namespace {
Node* spriteOrNone(const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); }
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile) {
    // Without a target and selector, activate does nothing until setTarget supplies them.
    return create(normalFile, selectedFile, "", nullptr, nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile) {
    return create(normalFile, selectedFile, disabledFile, nullptr, nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile, Ref* target,
                                     SelMenuHandler selector) {
    return create(normalFile, selectedFile, "", target, selector);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Ref* target, SelMenuHandler selector) {
    auto* item = new MenuItemImage();
    if (!item->initWithNormalSprite(spriteOrNone(normalFile), spriteOrNone(selectedFile), spriteOrNone(disabledFile),
                                    target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

// An empty name removes the picture, while the content size stays as it was.
void MenuItemImage::setNormalSpriteFile(const std::string& file) { setNormalImage(spriteOrNone(file)); }
void MenuItemImage::setSelectedSpriteFile(const std::string& file) { setSelectedImage(spriteOrNone(file)); }
void MenuItemImage::setDisabledSpriteFile(const std::string& file) { setDisabledImage(spriteOrNone(file)); }

}  // namespace engine
