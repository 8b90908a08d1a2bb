#pragma once
// GameMouse and GameMouseListener: the one receiver of the platform mouse's events, which offers each
// event to the game's mouse listeners in ascending priority until one consumes it, so that a click on
// the interface never reaches the player's controls.
//
// Priorities in use (smaller first): 0 debug layers, 50 debug UI, 60 to 90 GUI contexts, 100 scripted
// interface, 200 building interface, 400 the player's controls.
//
// Button bits seen by listeners: 1 left, 2 right, 4 middle, 8 wheel up, 16 wheel down; a wheel step
// arrives as a press and an immediate release of its bit. Main thread only.

#include "zoru/mouse.h"

#include <cstdint>
#include <string>
#include <vector>

class GameMouseListener
{
public:
    // Registers the listener with the game mouse (made on first use).
    GameMouseListener(int priority, const std::string& name);
    virtual ~GameMouseListener();
    GameMouseListener(const GameMouseListener&) = delete;
    GameMouseListener& operator=(const GameMouseListener&) = delete;

    virtual int GetPriority() const { return mPriority; }
    virtual std::string GetName() const { return mName; }
    // Each answers whether the event is consumed; the base consumes nothing.
    virtual bool OnMouseMove(const zoru::MousePos& /*position*/) { return false; }
    virtual bool OnMouseDown(const zoru::MousePos& /*position*/, uint32_t /*bit*/) { return false; }
    virtual bool OnMouseUp(const zoru::MousePos& /*position*/, uint32_t /*bit*/) { return false; }

    // What GameMouse calls: record the state change, then ask the handler. `code` is MouseButtonToCode's.
    bool HandleMouseMove(const zoru::MousePos& position);
    bool HandleMouseDown(const zoru::MousePos& position, int code);
    bool HandleMouseUp(const zoru::MousePos& position, int code);

    zoru::MousePos mPosition{0.0f, 0.0f}; // platform coordinates of the last move offered
    uint32_t mHeld = 0;
    uint32_t mPressed = 0;  // since the last per-frame clearing
    uint32_t mReleased = 0; // since the last per-frame clearing
    int32_t mWheel = 0;     // wheel steps since the last clearing: up +1, down -1

private:
    int mPriority;
    std::string mName;
};

// Platform buttons 1..5 give -1, -2, -4, -8, -16; any other button 0.
int MouseButtonToCode(int button);

class GameMouse : public zoru::IMouseListener
{
public:
    // The one instance, made on first use and never destroyed during the game.
    static GameMouse& Get();

    // Appends the listener unless present, then sorts by ascending priority.
    void AddListener(GameMouseListener* listener);
    // Moves the last listener into its place and sorts again; false when absent.
    bool RemoveListener(GameMouseListener* listener);
    // Adds the game mouse once to the platform mouse's listeners.
    void Attach();
    // Pressed, released and wheel back to 0 in every listener; once per frame.
    void ClearFrameState();
    const std::vector<GameMouseListener*>& GetListeners() const { return mListeners; }

    void MouseMove(const zoru::MousePos& position) override;
    void MouseButtonDown(const zoru::MousePos& position, int button) override;
    void MouseButtonUp(const zoru::MousePos& position, int button) override;

private:
    GameMouse() = default;
    void Sort();

    std::vector<GameMouseListener*> mListeners; // not owned
    bool mAttached = false;
};
