#pragma once
// Process-wide state of the systems' per-frame passes, all used on the main thread only.
//
// gUpdatedEntityID: the entity whose slot a serial walk is visiting; -1 after every pass, 0 before the
// first. Scripts read it to learn which entity they run for.
//
// Deferred calls: work that must not happen while a pass walks its buffer (removing components, spawning
// from a dying projectile) is queued with AddDeferredCall and runs at the end of the current system's
// pass, after the entities killed during it were destroyed. Per-item work of a parallel batch never
// queues calls: the queue has no lock.

#include <functional>
#include <vector>

extern int gUpdatedEntityID;
extern std::vector<std::function<void()>> gDeferredCalls;

// Appends a copy of the call to the end of the queue.
void AddDeferredCall(const std::function<void()>& call);
// Runs every queued call in queue order, including calls queued by those calls, then empties the queue.
void RunDeferredCalls();
