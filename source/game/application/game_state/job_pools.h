#pragma once
// The one place where the application hands its job pools to what it makes: the libraries take the
// pools they are given and never reach for a process-wide one themselves.

#include "grid/update/grid_world_thread_impl.h"

class JobQueue;

// Creates both pools on the first call (one worker per hardware thread less one, 4096 job slots).
void CreateGameJobPools();
// The pools a grid world runs on: the frame update on the first, chunk work on the second.
grid::GridJobPools GetGridJobPools();
// The pool of the systems' parallel walks (CreateSystems, InitEntitySystem).
JobQueue* GetSystemUpdatePool();
// Stops the first pool and then the second, each after its queued jobs.
void StopGameJobPools();
