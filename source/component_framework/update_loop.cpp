#include "component_framework/update_loop.h"

#include <utility>

int gUpdatedEntityID = 0;
std::vector<std::function<void()>> gDeferredCalls;

void AddDeferredCall(const std::function<void()>& call)
{
    gDeferredCalls.push_back(call);
}

void RunDeferredCalls()
{
    if (gDeferredCalls.empty()) {
        return;
    }
    for (size_t i = 0; i < gDeferredCalls.size(); ++i) {
        // Moved out first: a call that queues more calls may move the queue's storage under it.
        std::function<void()> call = std::move(gDeferredCalls[i]);
        if (call) {
            call();
        }
    }
    gDeferredCalls.clear();
}
