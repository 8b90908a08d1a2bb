/*
 * Creates, hands out and stops the two job pools; only the first is tested before creation, so a
 * repeated call while it exists creates nothing.
 */
#include "game/application/game_state/job_pools.h"

#include "utils/jobs/job_queue.h"

void CreateGameJobPools()
{
    if (!GetJobPool()) {
        CreateJobQueues();
    }
}

grid::GridJobPools GetGridJobPools()
{
    return grid::GridJobPools{GetJobPool(), GetSecondaryJobPool()};
}

JobQueue* GetSystemUpdatePool()
{
    return GetJobPool();
}

void StopGameJobPools()
{
    if (JobQueue* pool = GetJobPool()) {
        pool->StopAndWait();
    }
    if (JobQueue* pool = GetSecondaryJobPool()) {
        pool->StopAndWait();
    }
}
