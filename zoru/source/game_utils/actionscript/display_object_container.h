#pragma once
// as::DisplayObjectContainer: a node of a display tree: one parent link and an ordered child list
// (index 0 is drawn first, so it lies at the back). Events dispatched on a node bubble up to the
// root. A plain container only links its children; as::Sprite owns and deletes them.
//
// A node is in at most one child list: adding a node that has a parent moves it.

#include "game_utils/actionscript/event_dispatcher.h"

#include <vector>

namespace as {

class DisplayObjectContainer : public EventDispatcher
{
public:
    DisplayObjectContainer() = default;
    // Leaves the parent and detaches (does not delete) the children.
    ~DisplayObjectContainer() override;

    // Calls this node's listeners, then bubbles to the parent; always false.
    bool DispatchEvent(const CSmartPtr<Event>& event) override;

    // 1 for sprites and everything derived from them, 0 for a plain container.
    virtual int GetDisplayType() { return 0; }
    // Appends the child; a child that has a parent leaves that parent's list first.
    virtual void AddChild(DisplayObjectContainer* child);
    virtual void AddChildReparent(DisplayObjectContainer* child);
    // Inserts before the child at index; an index outside [0, count) appends.
    virtual void AddChildAt(DisplayObjectContainer* child, int index);
    // Erases the first occurrence and clears the child's parent link, also when it was not a child.
    virtual void RemoveChild(DisplayObjectContainer* child);
    // Erases the first occurrence; the child's parent link stays.
    virtual void EraseChild(DisplayObjectContainer* child);
    virtual void SetParent(DisplayObjectContainer* parent);
    // Moves the child to the end (drawn last); false when it is not a child.
    virtual bool BringToFront(DisplayObjectContainer* child);
    // Moves the child to index 0 (drawn first); false when it is not a child.
    virtual bool SendToBack(DisplayObjectContainer* child);
    // Detaches every child, first to last.
    virtual void RemoveAllChildren();

    DisplayObjectContainer* GetParent() const { return parent; }
    const std::vector<DisplayObjectContainer*>& GetChildList() const { return children; }

protected:
    // Takes the child out of its current parent's list, if any.
    void LeaveOldParent(DisplayObjectContainer* child);

    DisplayObjectContainer* parent = nullptr;      // not owned
    std::vector<DisplayObjectContainer*> children; // owned by sprites only
};

} // namespace as
