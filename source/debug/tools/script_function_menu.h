#pragma once
// ScriptFunctionMenu: a developer menu of the global functions a script file defines (its lines that
// begin "function name("). Clicking one runs the whole file in a fresh script state, calls that
// function without arguments and closes the menu; "Cancel" closes it too. An error of the call, or a
// name that is no global function (a table's function), is logged.

#include <memory>
#include <string>
#include <vector>

class ImGuiContext;

class ScriptFunctionMenu
{
public:
    explicit ScriptFunctionMenu(const std::string& script_file);
    ~ScriptFunctionMenu();
    ScriptFunctionMenu(const ScriptFunctionMenu&) = delete;
    ScriptFunctionMenu& operator=(const ScriptFunctionMenu&) = delete;

    // One frame of the menu: the header, a button per function, "Cancel".
    void Frame();
    bool IsDone() const { return mDone; }
    const std::vector<std::string>& GetFunctionNames() const { return mFunctionNames; }
    // Runs the file in a new state and calls the function; false (logged) when nothing was called.
    static bool CallScriptFunction(const std::string& script_file, const std::string& name);

    // The widget ids: the header, Cancel, and the first function (the others follow it).
    static constexpr uint64_t kHeaderId = 3;
    static constexpr uint64_t kCancelId = 5;
    static constexpr uint64_t kFirstFunctionId = 100;

private:
    bool mDone = false;
    std::unique_ptr<ImGuiContext> mContext;
    std::string mScriptFile;
    std::vector<std::string> mFunctionNames;
};
