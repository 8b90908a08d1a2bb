#pragma once
// The debug-mode switch with its banner, the key help panel and the debug root sprite that holds them.
// The root sprite is made on first use and lives for the whole run; the debug UI updates it each frame
// and its draw pass draws it. Children are found on it by name, not recursively: a panel on its way out
// is renamed so that it no longer counts as shown. Main thread only.

#include <string>

namespace as {
class Sprite;
}

// The root sprite, made when missing.
as::Sprite* GetDebugRootSprite();
// Null until first use.
as::Sprite* FindDebugRootSprite();

// Switches mDebugEnabled. A change shows a banner for 2 s ("DEBUGGING ENABLED", flashing red, or a steady
// white "Debugging disabled"); the first switch on also shows the key help, which slides out after 2 s
// and is gone at 2.7 s. Setting the state it already has shows nothing.
void SetDebugKeysEnabled(bool enabled);
// Shows the key help ("debug_keys" on the root sprite, the text of "debug_keys.txt") or, when shown,
// slides it out over 0.2 s.
void ToggleDebugKeysHelp();
// The whole file as text, read relative to the working folder; empty when it cannot be opened.
std::string ReadWholeTextFile(const std::string& path);

// Back to the start of the run: no root sprite, the help not yet shown. For tests.
void ResetDebugKeysForTests();
