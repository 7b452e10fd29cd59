/*
 * Creates sprites and image menu items from files or cached frames, and changes the pictures and
 * colours of existing ones. The placing forms of imageAdd meet in the four-argument one, which
 * stops before touching a sprite that could not be created. The menu item forms differ only in
 * which pictures and callback they hand to MenuItemImage.
 */
#include "KIVImage.h"

#include <algorithm>

#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"

using namespace engine;

namespace {
// Clamps before casting, because a float outside 0 to 255 has no defined byte value; the fraction
// is then cut off, so 127.9 gives 127 and -5 gives 0.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 255.f)); }
}  // namespace

Sprite* KIVImage::imageAdd(Node* parent, const std::string& file, float x, float y) {
    Sprite* s = Sprite::create(file);
    // Returning here keeps the position and parent calls off a null sprite; callers get the
    // nullptr and have to check it.
    if (!s) return nullptr;
    s->setPosition(x, y);
    // Without a parent the sprite is still returned, positioned but unattached.
    if (parent) parent->addChild(s);
    return s;
}

Sprite* KIVImage::imageAdd(Node* parent, const std::string& file) { return imageAdd(parent, file, 0, 0); }

Sprite* KIVImage::imageAdd(const std::string& file) { return Sprite::create(file); }

Sprite* KIVImage::imageAddWithSpriteFrame(SpriteFrame* frame) { return Sprite::createWithSpriteFrame(frame); }

Sprite* KIVImage::imageAddWithSpriteFrameName(const std::string& name) {
    return Sprite::createWithSpriteFrameName(name);
}

void KIVImage::imageChange(Sprite* sprite, const std::string& file) {
    if (!sprite) return;
    // Only the texture changes: the rectangle stays (the callers swap pictures of one size).
    sprite->setTexture(TextureCache::instance().addImage(file));
}

void KIVImage::applyAlpha(Node* n, float opacity) { n->setOpacity(toByte(opacity)); }

void KIVImage::applyColor(Node* n, float r, float g, float b) { n->setColor({toByte(r), toByte(g), toByte(b)}); }

MenuItemImage* KIVButtonImage::imageAdd(const std::string& normalFile, const std::string& selectedFile) {
    return MenuItemImage::create(normalFile, selectedFile);
}

MenuItemImage* KIVButtonImage::imageAdd(const std::string& normalFile, const std::string& selectedFile, Ref* target,
                                        SelMenuHandler callback) {
    return MenuItemImage::create(normalFile, selectedFile, target, callback);
}

MenuItemImage* KIVButtonImage::imageAdd(const std::string& normalFile, const std::string& selectedFile,
                                        const std::string& disabledFile) {
    // The two nulls fill the target and callback slots, so an item made this way has no handler of
    // its own.
    return MenuItemImage::create(normalFile, selectedFile, disabledFile, nullptr, nullptr);
}

MenuItemImage* KIVButtonImage::imageAdd(const std::string& normalFile, const std::string& selectedFile,
                                        const std::string& disabledFile, Ref* target, SelMenuHandler callback) {
    return MenuItemImage::create(normalFile, selectedFile, disabledFile, target, callback);
}

void KIVButtonImage::changeNormalImage(MenuItemSprite* item, const std::string& file) {
    if (item) item->setNormalImage(Sprite::create(file));
}

void KIVButtonImage::changeSelectedImage(MenuItemSprite* item, const std::string& file) {
    if (item) item->setSelectedImage(Sprite::create(file));
}
