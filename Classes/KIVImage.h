// Sprites and image buttons, the toolkit way.
//
// Every operation is static and acts on the node handed to it; none keeps a
// reference. Positions and scales are window points: the callers convert
// from reference units (ReferenceFrame.h).
#pragma once

#include <string>

#include "engine/actions/Action.h"
#include "engine/core/MenuItem.h"
#include "engine/core/Sprite.h"

// Holds no data: each call works on the node it is given. The inline setters and getters use their
// pointer directly, so it must not be null; as imageAdd can return nullptr, check its result
// before passing it on.
class KIVImage {
public:
    /// A new sprite of the picture at (x, y), added to parent at z 0 with no tag.
    static engine::Sprite* imageAdd(engine::Node* parent, const std::string& file, float x, float y);
    /// The same, left at (0, 0).
    static engine::Sprite* imageAdd(engine::Node* parent, const std::string& file);
    /// A new sprite of the picture, not added anywhere.
    static engine::Sprite* imageAdd(const std::string& file);
    // Takes a frame the caller already holds, where the form below looks one up by name.
    static engine::Sprite* imageAddWithSpriteFrame(engine::SpriteFrame* frame);
    /// The named frame of the sprite-frame cache; a missing name goes to the assertion log.
    static engine::Sprite* imageAddWithSpriteFrameName(const std::string& name);

    /// Swaps the sprite's picture; its texture rectangle, size, position,
    /// scale, anchor, rotation, visibility and running actions stay.
    static void imageChange(engine::Sprite* sprite, const std::string& file);

    static void applyPosition(engine::Node* n, float x, float y) { n->setPosition(x, y); }
    static void applyPositionX(engine::Node* n, float x) { n->setPositionX(x); }
    static void applyPositionY(engine::Node* n, float y) { n->setPositionY(y); }
    static void applyRotation(engine::Node* n, float degrees) { n->setRotation(degrees); }
    static void applyScale(engine::Node* n, float s) { n->setScale(s); }
    static void applyScaleX(engine::Node* n, float s) { n->setScaleX(s); }
    static void applyScaleY(engine::Node* n, float s) { n->setScaleY(s); }
    // The flag is the reverse of the engine's visibility: true calls setVisible(false).
    // fetchHidden reverses it again, so the two agree.
    static void applyHidden(engine::Node* n, bool hidden) { n->setVisible(!hidden); }
    static void applyTag(engine::Node* n, int tag) { n->setTag(tag); }
    // Flipping needs a Sprite, while most setters here accept any Node.
    static void applyFlipX(engine::Sprite* s, bool flip) { s->setFlipX(flip); }
    static void applyFlipY(engine::Sprite* s, bool flip) { s->setFlipY(flip); }
    static void applyAnchorPoint(engine::Node* n, float x, float y) { n->setAnchorPoint({x, y}); }
    // The action starts on this node; fetchRunAction tells how many are running on it.
    static void applyAction(engine::Node* n, engine::Action* a) { n->runAction(a); }
    // Opacity runs from 0 to 255, not from 0 to 1: 0.5 is cut to 0 and hides the node, while 127.5
    // becomes 127. Values outside the range are clamped to its ends.
    static void applyAlpha(engine::Node* n, float opacity);
    // Each channel is clamped and cut to a byte like the opacity: (300, 127.5, -5) sets (255, 127,
    // 0).
    static void applyColor(engine::Node* n, float r, float g, float b);
    static void applyIgnoreAnchorePoint(engine::Node* n, bool ignore) { n->setIgnoreAnchorPointForPosition(ignore); }
    // The child should already belong to this parent, since the call changes its order there and
    // does not add it; use addObject for a new child.
    static void applyReorder(engine::Node* parent, engine::Node* child, int z) { parent->reorderChild(child, z); }
    static void addObject(engine::Node* parent, engine::Node* child) { parent->addChild(child); }

    static float fetchPositionX(const engine::Node* n) { return n->getPositionX(); }
    static float fetchPositionY(const engine::Node* n) { return n->getPositionY(); }
    // Returns a copy, so changing the result does not move the node; write it back with
    // applyPosition.
    static engine::Vec2 fetchPosition(const engine::Node* n) { return n->getPosition(); }
    static float fetchScaleX(const engine::Node* n) { return n->getScaleX(); }
    static float fetchScaleY(const engine::Node* n) { return n->getScaleY(); }
    // One number cannot describe a node whose axes are scaled differently; read fetchScaleX and
    // fetchScaleY for such a node.
    static float fetchScale(const engine::Node* n) { return n->getScale(); }
    static float fetchRotation(const engine::Node* n) { return n->getRotation(); }
    static int fetchTag(const engine::Node* n) { return n->getTag(); }
    static bool fetchHidden(const engine::Node* n) { return !n->isVisible(); }
    // Widens the engine's value to float. Fractions were already cut off by applyAlpha, so a node
    // set to 127.5 does not read back as 127.5.
    static float fetchAlpha(const engine::Node* n) { return n->getOpacity(); }
    // A count, not an action: 0 means that nothing is running on the node.
    static unsigned fetchRunAction(const engine::Node* n) { return n->numberOfRunningActions(); }
    // Reads the content size and multiplies by no scale here; a caller that needs the drawn width
    // has to account for fetchScaleX itself. The same goes for fetchHeight and fetchScaleY.
    static float fetchWidth(const engine::Node* n) { return n->getContentSize().width; }
    static float fetchHeight(const engine::Node* n) { return n->getContentSize().height; }
    static bool fetchIgnoreAnchorePoint(const engine::Node* n) { return n->isIgnoreAnchorPointForPosition(); }
};

/// Image menu items. A menu takes the item (KIVButton::btnAdd).
class KIVButtonImage {
public:
    // Sets no target or callback, so a tap has no handler from here; use the form with a target
    // when the item should call something.
    static engine::MenuItemImage* imageAdd(const std::string& normalFile, const std::string& selectedFile);
    // The number of arguments separates the overloads: four means two pictures plus target and
    // callback, three means three pictures without a handler, and five means both.
    static engine::MenuItemImage* imageAdd(const std::string& normalFile, const std::string& selectedFile,
                                           engine::Ref* target, engine::SelMenuHandler callback);
    static engine::MenuItemImage* imageAdd(const std::string& normalFile, const std::string& selectedFile,
                                           const std::string& disabledFile);
    // The callback is a member of the target's class and is called on that object, so the target
    // has to be alive whenever the item can fire.
    static engine::MenuItemImage* imageAdd(const std::string& normalFile, const std::string& selectedFile,
                                           const std::string& disabledFile, engine::Ref* target,
                                           engine::SelMenuHandler callback);
    /// Replaces the normal / selected picture by a new sprite of the file.
    static void changeNormalImage(engine::MenuItemSprite* item, const std::string& file);
    // A null item is ignored, as with the normal picture. The two pictures are replaced
    // separately, so a button that changes its look needs both calls.
    static void changeSelectedImage(engine::MenuItemSprite* item, const std::string& file);

    // These setters repeat the KIVImage ones so that code handling buttons can stay with one
    // class; they too need a node that is not null.
    static void applyPosition(engine::Node* n, float x, float y) { n->setPosition(x, y); }
    static void applyPositionX(engine::Node* n, float x) { n->setPositionX(x); }
    static void applyPositionY(engine::Node* n, float y) { n->setPositionY(y); }
    static void applyScale(engine::Node* n, float s) { n->setScale(s); }
    static void applyScaleX(engine::Node* n, float s) { n->setScaleX(s); }
    static void applyScaleY(engine::Node* n, float s) { n->setScaleY(s); }
    static void applyAnchorPoint(engine::Node* n, float x, float y) { n->setAnchorPoint({x, y}); }
    static void applyAction(engine::Node* n, engine::Action* a) { n->runAction(a); }
    static void applyHidden(engine::Node* n, bool hidden) { n->setVisible(!hidden); }
    static void applyTag(engine::Node* n, int tag) { n->setTag(tag); }
    // Goes through KIVImage so that buttons and sprites share one clamping rule, 0 to 255 with
    // fractions cut off.
    static void applyAlpha(engine::Node* n, float opacity) { KIVImage::applyAlpha(n, opacity); }
    static void applyColor(engine::Node* n, float r, float g, float b) { KIVImage::applyColor(n, r, g, b); }
    // Acts on a single item; KIVButton::applyEnabled does the same for a whole menu.
    static void applyEnabled(engine::MenuItem* item, bool enabled) { item->setEnabled(enabled); }
    static void applyReorder(engine::Node* parent, engine::Node* child, int z) { parent->reorderChild(child, z); }
    static bool fetchEnable(const engine::MenuItem* item) { return item->isEnabled(); }
    static float fetchScaleX(const engine::Node* n) { return n->getScaleX(); }
    static float fetchScaleY(const engine::Node* n) { return n->getScaleY(); }
    static float fetchPositionX(const engine::Node* n) { return n->getPositionX(); }
    static float fetchPositionY(const engine::Node* n) { return n->getPositionY(); }
    // On the same 0 to 255 scale that applyAlpha takes, so the result can be passed back to it
    // unchanged.
    static float fetchAlpha(const engine::Node* n) { return n->getOpacity(); }
    static int fetchTag(const engine::Node* n) { return n->getTag(); }
    // Content size again, with no scale multiplied in.
    static float fetchWidth(const engine::Node* n) { return n->getContentSize().width; }
    static float fetchHeight(const engine::Node* n) { return n->getContentSize().height; }
};
