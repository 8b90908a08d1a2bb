/*
 * Maintains the tree's links from both ends: a node's parent pointer and its parent's child list.
 * Adding takes the child out of its old parent's list before linking both sides, removing undoes
 * both sides, and reordering touches the list alone. Events use the parent pointers to climb
 * towards the root.
 */
#include "game_utils/actionscript/display_object_container.h"

#include <algorithm>

namespace as {

namespace {

bool EraseFirst(std::vector<DisplayObjectContainer*>& list, DisplayObjectContainer* child)
{
    const auto found = std::find(list.begin(), list.end(), child);
    if (found == list.end()) {
        return false;
    }
    list.erase(found);
    return true;
}

} // namespace

DisplayObjectContainer::~DisplayObjectContainer()
{
    if (parent != nullptr) {
        parent->RemoveChild(this);
    }
    // RemoveChild is virtual, so the link is cleared here whatever an override did with it.
    parent = nullptr;
    DisplayObjectContainer::RemoveAllChildren();
}

bool DisplayObjectContainer::DispatchEvent(const CSmartPtr<Event>& event)
{
    // The first node becomes the event's target because CallListeners fills only an unset one;
    // ancestors change just the current target.
    CallListeners(event.get());
    if (parent != nullptr) {
        parent->DispatchEvent(event);
    }
    return false;
}

void DisplayObjectContainer::LeaveOldParent(DisplayObjectContainer* child)
{
    if (child->parent != nullptr) {
        child->parent->EraseChild(child);
    }
}

void DisplayObjectContainer::AddChild(DisplayObjectContainer* child)
{
    if (child == nullptr) {
        return;
    }
    LeaveOldParent(child);
    children.push_back(child);
    child->SetParent(this);
}

void DisplayObjectContainer::AddChildReparent(DisplayObjectContainer* child)
{
    AddChild(child);
}

void DisplayObjectContainer::AddChildAt(DisplayObjectContainer* child, int index)
{
    if (child == nullptr) {
        return;
    }
    // The child leaves its old list first, so index counts positions without it: moving A to index
    // 2 in A, B, C finds only B, C left and appends, giving B, C, A.
    LeaveOldParent(child);
    child->SetParent(this);
    if (index >= 0 && index < static_cast<int>(children.size())) {
        children.insert(children.begin() + index, child);
    } else {
        children.push_back(child);
    }
}

void DisplayObjectContainer::RemoveChild(DisplayObjectContainer* child)
{
    if (child == nullptr) {
        return;
    }
    EraseFirst(children, child);
    child->SetParent(nullptr);
}

void DisplayObjectContainer::EraseChild(DisplayObjectContainer* child)
{
    EraseFirst(children, child);
}

void DisplayObjectContainer::SetParent(DisplayObjectContainer* new_parent)
{
    parent = new_parent;
}

bool DisplayObjectContainer::BringToFront(DisplayObjectContainer* child)
{
    if (children.empty()) {
        return false;
    }
    if (children.back() == child) {
        return true;
    }
    if (!EraseFirst(children, child)) {
        return false;
    }
    children.push_back(child);
    return true;
}

bool DisplayObjectContainer::SendToBack(DisplayObjectContainer* child)
{
    if (children.empty()) {
        return false;
    }
    if (children.front() == child) {
        return true;
    }
    if (!EraseFirst(children, child)) {
        return false;
    }
    children.insert(children.begin(), child);
    return true;
}

void DisplayObjectContainer::RemoveAllChildren()
{
    while (!children.empty()) {
        // The loop ends only because RemoveChild takes out the front entry; an override that left
        // it there would never finish.
        RemoveChild(children.front());
    }
}

} // namespace as
