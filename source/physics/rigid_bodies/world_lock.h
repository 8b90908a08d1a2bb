#pragma once
// Main-thread code that changes bodies or joints first waits until the world is unlocked; one wait
// covers every change of the same call. Once a wait has lasted longer than 3.5 s, every further pass
// logs "Locked at: " with the caller's place, so a stuck world keeps showing who waits on it.

#include <cstdint>

class PhysicsWorld;
class b2Body;

inline constexpr double kWorldLockReportSeconds = 3.5;

void WaitForUnlockedWorld(const PhysicsWorld* world, const char* file, int32_t line,
                          double report_after_seconds = kWorldLockReportSeconds);

#define WAIT_FOR_UNLOCKED_WORLD(world) WaitForUnlockedWorld((world), __FILE__, __LINE__)

// Joins the world's running step (PhysicsWorld::WaitForStep); a join that took longer than the report
// time logs "Locked at: " with the caller's place once it ends. The clock only decides the log line.
void WaitForWorldStep(PhysicsWorld* world, const char* file, int32_t line,
                      double report_after_seconds = kWorldLockReportSeconds);

// Waits for the unlocked world, then destroys every fixture of the body (collected first).
void DestroyBodyFixtures(PhysicsWorld* world, b2Body* body, const char* file, int32_t line);
