/*
 * Writers reach their own list through a thread-local map keyed by queue id, and take the lock
 * only when a thread first meets a queue. Draining locks the lists, moves their texts into one
 * vector and sorts it, after which Flush passes them to the single global sink.
 */
#include "gameplay_utils/hooks/debug_text_queue.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

namespace {

std::function<void(const DebugText&)> gSink;
std::atomic<uint64_t> gNextQueueId{1};

} // namespace

void SetDebugTextSink(std::function<void(const DebugText&)> sink)
{
    gSink = std::move(sink);
}

bool HasDebugTextSink()
{
    return static_cast<bool>(gSink);
}

DebugTextQueue::DebugTextQueue() : mId(gNextQueueId.fetch_add(1)) {}

DebugTextQueue::ThreadList& DebugTextQueue::ListOfThisThread()
{
    thread_local std::unordered_map<uint64_t, ThreadList*> lists;
    auto found = lists.find(mId);
    if (found != lists.end()) {
        return *found->second;
    }
    std::lock_guard<std::mutex> lock(mListsMutex);
    mLists.push_back(std::make_unique<ThreadList>());
    ThreadList* list = mLists.back().get();
    // This entry can outlast the queue, but ids are not handed out twice, so a later queue never
    // finds the old pointer.
    lists[mId] = list;
    return *list;
}

void DebugTextQueue::Add(DebugText text)
{
    ListOfThisThread().texts.push_back(std::move(text));
}

std::vector<DebugText> DebugTextQueue::TakeAll()
{
    std::vector<DebugText> all;
    std::lock_guard<std::mutex> lock(mListsMutex);
    for (const std::unique_ptr<ThreadList>& list : mLists) {
        all.insert(all.end(), std::make_move_iterator(list->texts.begin()),
                   std::make_move_iterator(list->texts.end()));
        list->texts.clear();
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const DebugText& a, const DebugText& b) { return a.entity_id < b.entity_id; });
    return all;
}

void DebugTextQueue::Flush()
{
    std::vector<DebugText> all = TakeAll();
    // The lists are emptied before this check, so texts without a sink are dropped instead of
    // piling up.
    if (!gSink) {
        return;
    }
    for (const DebugText& text : all) {
        gSink(text);
    }
}
