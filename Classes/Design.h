// The drawing screen: the finger paints on a canvas over a background
// picture, with one of twelve brushes in one of 22 colours, in a rainbow
// that steps with every stamp, or with an eraser; clip-art stickers from two
// sets are placed, dragged, mirrored and pinch-scaled. Five drag strips of
// tools lie on a panel at the bottom and a row of five tabs switches them.
//
// No screen opens this one (the desktop host starts on it with
// `--start design`); its back key goes to the level map.
//
// Touch points are window points, as the finger reports them; stickers and
// the canvas are hit and painted at those points (the banner room's scale
// of the layer is not undone).
#pragma once

#include <array>

#include "engine/core/Array.h"
#include "engine/core/Layer.h"
#include "engine/core/MenuItem.h"
#include "engine/core/RenderTexture.h"
#include "engine/core/Sprite.h"

class KIVScroll;
class KIVScrollingMenu;

// The five strips of the running drawing screen (borrowed: its children;
// null while no drawing screen is up).
extern KIVScroll* Paint1_Button_Panel_Menu;   // the tinted pencils
extern KIVScroll* Paint2_Button_Panel_Menu;   // the tappable pencil overlays
extern KIVScroll* Brush_Button_Panel_Menu;    // brushes
extern KIVScroll* Buttons_Button_Panel_Menu;  // clip-art set 1
extern KIVScroll* Stickers_Button_Panel_Menu; // clip-art set 2

struct DesignColor {
    int r = 0, g = 0, b = 0;
    bool operator==(const DesignColor& o) const { return r == o.r && g == o.g && b == o.b; }
};

class Design : public engine::Layer {
public:
    /// Paint-strip items, by index 1..kPaintItems: 1 eraser, 2 rainbow, 3.. colours.
    static constexpr int kPaintItems = 24;
    static constexpr int kEraser = 1, kRainbow = 2;
    static constexpr int kBrushes = 12;
    static constexpr int kClipArts = 10;
    /// Tags: paint strip 2 (2000 + index), brushes (1000 + n), clip-art sets
    /// (3000 + n, 4000 + n), tabs (100 + k).
    static constexpr int kPaintTag = 2000, kBrushTag = 1000, kClipArt1Tag = 3000, kClipArt2Tag = 4000, kTabTag = 100;
    /// The first sticker's tag; the n-th takes kFirstSticker + n - 1.
    static constexpr int kFirstSticker = 999999;
    /// Steps of one whole rainbow cycle (red back to red).
    static constexpr int kRainbowCycle = 1530;

    /// The colour of paint-strip index 3..24; black for any other index.
    static DesignColor paintColorOf(int index);

    static engine::Scene* scene();
    static Design* create();
    ~Design() override;
    bool init() override;
    const char* typeName() const override { return "Design"; }
    void onExit() override;

    void touchesBegan(const engine::TouchList& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchList& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchList& touches, engine::Event* event) override;
    /// As an end: the finger is gone, whatever it held is let go.
    void touchesCancelled(const engine::TouchList& touches, engine::Event* event) override;
    /// The level map at once.
    void keyBackClicked() override;

    void Paint1_Menu_Touch(engine::Ref* sender);
    void Brush_Menu_Touch(engine::Ref* sender);
    void Buttons_Menu_Touch(engine::Ref* sender);
    void Stickers_Menu_Touch(engine::Ref* sender);
    void Scrolling_Menu_Touch(engine::Ref* sender);
    /// Hides the five strips, switches their touch off and puts their rows back.
    void Hide_All_Panel();
    /// One step of the rainbow; the brush takes the new colour.
    void Change_Color_Scheduler();
    void ScaleMyView_Init();
    void ScaleMyView(float dt);

    // --- what tests and tools look at ---------------------------------------------
    engine::RenderTexture* canvas() const { return m_canvas; }
    engine::Sprite* brush() const { return m_brush; }
    engine::Sprite* background() const { return m_background; }
    engine::Sprite* homeMore() const { return m_homeMore; }
    KIVScrollingMenu* tabMenu() const { return m_tabMenu; }
    engine::MenuItemImage* paintItem(int strip, int index) const;
    engine::MenuItemImage* brushItem(int n) const { return n >= 1 && n <= kBrushes ? m_brushItems[n - 1] : nullptr; }
    engine::MenuItemImage* clipArtItem(int set, int n) const;
    engine::MenuItemImage* tabItem(int k) const { return k >= 1 && k <= 5 ? m_tabItems[k - 1] : nullptr; }
    /// The sticker of tag, or nullptr.
    engine::Sprite* sticker(int tag) const;
    int stickerCount() const { return m_stickerCount; }
    int selectedSticker() const { return m_selectedSticker; }
    int touchMode() const { return m_touchMode; }
    bool rainbowOn() const { return m_rainbow; }
    DesignColor paintColor() const { return m_paint; }
    DesignColor rainbowColor() const { return m_rainbowColor; }
    int rainbowPhase() const { return m_rainbowPhase; }
    engine::Vec2 touchPoint() const { return m_touchPoint; }

private:
    void addBackground();
    void addPanels();
    void addPaintStrips();
    void addTabs();
    void addBrushStrip();
    KIVScroll* addClipArtStrip(const char* pictureFormat, int tagBase, engine::SelMenuHandler callback,
                               std::array<engine::MenuItemImage*, kClipArts>& items);
    KIVScroll* addStrip(const engine::Array* items);
    static void showStrip(KIVScroll* strip);
    void placeSticker(const char* pictureFormat, int n);
    void stampAt(engine::Vec2 p);
    void selectStickerAt(engine::Vec2 p);
    void drawStroke(const engine::Touch* touch);
    void handleSticker(const engine::TouchList& touches);
    void letGo();

    float m_w = 0, m_h = 0;      // window size at set-up, points
    engine::Vec2 m_touchPoint;   // window points
    engine::Sprite* m_background = nullptr;  // borrowed: children of this layer
    engine::Sprite* m_panel = nullptr;
    engine::Sprite* m_panelDown = nullptr;
    engine::Sprite* m_homeMore = nullptr;
    engine::RenderTexture* m_canvas = nullptr;
    engine::Sprite* m_brush = nullptr;
    // Borrowed: items of the strips' menus and of the tab menu.
    std::array<engine::MenuItemImage*, kPaintItems> m_paint1Items{};
    std::array<engine::MenuItemImage*, kPaintItems> m_paint2Items{};
    std::array<engine::MenuItemImage*, kBrushes> m_brushItems{};
    std::array<engine::MenuItemImage*, kClipArts> m_clipArt1Items{};
    std::array<engine::MenuItemImage*, kClipArts> m_clipArt2Items{};
    std::array<engine::MenuItemImage*, 5> m_tabItems{};
    KIVScrollingMenu* m_tabMenu = nullptr;  // borrowed: a child

    DesignColor m_paint;                  // the colour last taken from the table
    int m_stickerCount = 0;               // never decreases
    int m_selectedSticker = 0;            // a sticker's tag; 0 for none
    bool m_rainbow = false;
    DesignColor m_rainbowColor{255, 0, 0};
    int m_rainbowPhase = 1;               // 1..6
    int m_touchMode = 1;                  // 1 one finger, 2 two fingers
    bool m_multiTouchOn = false;
};
