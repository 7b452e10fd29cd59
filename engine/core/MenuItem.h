// Menu items: the buttons a Menu holds.
//
// An item calls its target's handler, `(target->*selector)(item)`, when it
// is activated. The target is borrowed (usually the layer that owns the
// menu): it must outlive the item's chance to fire.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Selectors.h"

namespace engine {

class Sprite;

class MenuItem : public Node {
public:
    /// An item without a picture, calling (target->*selector)(item) when activated.
    static MenuItem* create(Ref* target = nullptr, SelMenuHandler selector = nullptr);
    bool initWithTarget(Ref* target, SelMenuHandler selector);
    const char* typeName() const override { return "MenuItem"; }

    /// Runs the handler when the item is enabled and has one.
    virtual void activate();
    /// Shows the pressed look / the normal look again.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_selected; }
    /// A disabled item is skipped by menus and never fires. Default: enabled.
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void setTarget(Ref* target, SelMenuHandler selector);

    /// The item's touch area in its own space: origin (0, 0), its content size.
    Rect rect() const;

protected:
    Ref* m_target = nullptr;  // borrowed
    SelMenuHandler m_selector = nullptr;
    bool m_enabled = true;
    bool m_selected = false;
};

/// An item showing one of three sprites: normal, selected (while pressed)
/// and disabled. A missing selected or disabled sprite shows the normal one.
/// Its content size is the normal sprite's; the sprites are its children,
/// placed at its origin. Colour and opacity go to all three sprites.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr, Ref* target = nullptr,
                                  SelMenuHandler selector = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Ref* target, SelMenuHandler selector);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target, SelMenuHandler selector);
    const char* typeName() const override { return "MenuItemSprite"; }

    Node* getNormalImage() const { return m_normal; }
    Node* getSelectedImage() const { return m_selectedImage; }
    Node* getDisabledImage() const { return m_disabled; }
    /// Replaces a picture (the old sprite is removed); nullptr removes it.
    /// The normal picture also sets the content size.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;

protected:
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* m_normal = nullptr;  // borrowed: children of the item
    Node* m_selectedImage = nullptr;
    Node* m_disabled = nullptr;
};

/// A MenuItemSprite made of picture files. An empty file name means no
/// picture of that kind.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile, Ref* target,
                                 SelMenuHandler selector);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Ref* target, SelMenuHandler selector);
    const char* typeName() const override { return "MenuItemImage"; }

    /// Replace a picture by a new sprite of file.
    void setNormalSpriteFile(const std::string& file);
    void setSelectedSpriteFile(const std::string& file);
    void setDisabledSpriteFile(const std::string& file);
};

}  // namespace engine
