// The scene-graph node: position, scale, rotation, children, actions and
// selectors.
//
// Geometry: a node's position is where its anchor point sits in the parent,
// unless it ignores its anchor for position (layers, menus, scenes): then the
// position is where its bottom-left corner sits, and the anchor is only the
// pivot of scale and rotation. Rotation is in degrees, clockwise positive.
//
// Ownership: a parent retains its children. Removing a child "with clean-up"
// stops the actions and selectors of its whole subtree; leaving the running
// scene takes a node's touch and key handlers out of dispatch (onExit).
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Selectors.h"

namespace engine {

class Action;
class Renderer;

constexpr unsigned kRepeatForever = UINT_MAX - 1;
constexpr int kNodeTagInvalid = -1;

class Node : public Ref {
public:
    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // --- children -----------------------------------------------------------
    /// Adds child at z (default: 0) with tag (default: none); a child that
    /// already has a parent is refused with an assertion line.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int z);
    virtual void addChild(Node* child, int z, int tag);
    /// Removes child; with cleanup its subtree's actions and selectors stop.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    /// Changes child's z; it draws after the others of the same z.
    virtual void reorderChild(Node* child, int z);
    /// First child with the tag, in drawing order; nullptr when none.
    Node* getChildByTag(int tag) const;
    /// Children in drawing order (ascending z, then order of adding).
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }

    // --- properties ---------------------------------------------------------
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int getZOrder() const { return m_z; }
    void setZOrder(int z);
    const Vec2& getPosition() const { return m_position; }
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    void setScale(float s) { m_scaleX = m_scaleY = s; }
    void setScale(float sx, float sy) { m_scaleX = sx; m_scaleY = sy; }
    void setScaleX(float s) { m_scaleX = s; }
    void setScaleY(float s) { m_scaleY = s; }
    float getRotation() const { return m_rotation; }
    void setRotation(float degrees) { m_rotation = degrees; }
    const Vec2& getAnchorPoint() const { return m_anchor; }
    void setAnchorPoint(const Vec2& a) { m_anchor = a; }
    Vec2 getAnchorPointInPoints() const;
    const Size& getContentSize() const { return m_contentSize; }
    virtual void setContentSize(const Size& s) { m_contentSize = s; }
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }
    void setIgnoreAnchorPointForPosition(bool ignore) { m_ignoreAnchor = ignore; }
    bool isVisible() const { return m_visible; }
    virtual void setVisible(bool v) { m_visible = v; }
    /// Opacity 0..255 and colour of the node's own picture (not its children's).
    uint8_t getOpacity() const { return m_opacity; }
    virtual void setOpacity(uint8_t o) { m_opacity = o; }
    const Color3B& getColor() const { return m_color; }
    virtual void setColor(const Color3B& c) { m_color = c; }
    void* getUserData() const { return m_userData; }
    void setUserData(void* d) { m_userData = d; }
    Ref* getUserObject() const { return m_userObject.get(); }
    void setUserObject(Ref* o) { m_userObject = o; }
    /// The engine type name, for tree dumps; subclasses override.
    virtual const char* typeName() const { return "Node"; }

    // --- geometry -----------------------------------------------------------
    /// Maps the node's own space into its parent's space.
    AffineTransform nodeToParentTransform() const;
    /// Maps the node's space into world (scene) space through every ancestor.
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    /// World point into this node's space. A node with a zero scale somewhere
    /// on its path contains no point: the result is (-FLT_MAX, -FLT_MAX).
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    /// Axis-aligned box of the node's own content rectangle, in its parent's
    /// space; children are not included; defined for hidden nodes too.
    Rect boundingBox() const;

    // --- actions ------------------------------------------------------------
    /// Starts action on this node (it is paused until the node is running).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const;

    // --- selectors ----------------------------------------------------------
    /// Calls sel every frame.
    void schedule(SelSchedule sel);
    /// Calls sel every interval seconds, first one interval from now.
    void schedule(SelSchedule sel, float interval);
    /// Calls sel once after delay, then `repeat` more times every interval.
    void schedule(SelSchedule sel, float interval, unsigned repeat, float delay);
    void scheduleOnce(SelSchedule sel, float delay);
    void unschedule(SelSchedule sel);
    void unscheduleAllSelectors();
    bool isScheduled(SelSchedule sel) const;
    /// Calls update(dt) every frame, before the timed selectors.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}

    /// Freezes / resumes this node's own selectors and actions (not its children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    /// True while the node's selectors and actions are frozen (not running, or paused).
    bool isSchedulerPaused() const { return !m_running || m_paused; }

    // --- life cycle ---------------------------------------------------------
    bool isRunning() const { return m_running; }
    /// Called when the node enters the running scene; overriders call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    /// Called when the node leaves the running scene; overriders call the base.
    virtual void onExit();
    /// Stops actions and selectors of this node and its whole subtree.
    virtual void cleanup();

    // --- drawing ------------------------------------------------------------
    /// Draws children below z 0, the node itself, then the others.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    /// Draws the node's own content; world maps node space to design points.
    virtual void draw(Renderer& renderer, const AffineTransform& world) {}
    /// Between a render texture's begin() and end(): draws this node and its
    /// subtree into it with the node's own transform only (parents' are not
    /// applied). Elsewhere it draws nothing and logs an assertion line.
    /// Defined with RenderTexture.
    void visit();

protected:
    void sortChildren() const;
    void detachChild(Node* child, bool cleanup);

    std::string m_name;
    mutable std::vector<Node*> m_children;
    mutable bool m_childrenDirty = false;
    Node* m_parent = nullptr;
    int m_tag = kNodeTagInvalid;
    int m_z = 0;
    unsigned long m_arrival = 0;
    Vec2 m_position;
    Vec2 m_anchor;
    Size m_contentSize;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    bool m_ignoreAnchor = false;
    bool m_visible = true;
    bool m_running = false;
    bool m_paused = false;
    uint8_t m_opacity = 255;
    Color3B m_color;
    void* m_userData = nullptr;
    RefPtr<Ref> m_userObject;

private:
    friend class ActionManager;
    // The action manager's entries for this node, in start order: stopping a
    // node's actions must not search the whole manager.
    std::vector<void*> m_actionEntries;
};

}  // namespace engine
