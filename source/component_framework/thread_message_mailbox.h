#pragma once
// ThreadMessageMailbox<M>: hands messages produced on worker threads to receivers on the main thread
// later. Every registered receiver has a first-in-first-out queue; receiver ids start at 1 and are never
// reused, so a message posted for a removed receiver finds no queue and is refused. One mutex is held
// for each whole operation, never while a message is processed. One mailbox per message type lives for
// the whole run (the path-finding results are the program's one user).

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>

template <typename M> class ThreadMessageMailbox
{
public:
    enum ReceiveResult : int32_t {
        kQueueEmpty = 0,
        kReceived = 1,
        kNoQueue = 2,
    };

    // The one mailbox of the type, created on first use and never destroyed.
    static ThreadMessageMailbox& Get()
    {
        static ThreadMessageMailbox* mailbox = new ThreadMessageMailbox();
        return *mailbox;
    }

    // A new receiver id with an empty queue.
    int32_t RegisterReceiver()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const int32_t id = ++mLastReceiverId;
        mQueues[id];
        return id;
    }

    // Appends a copy to the id's queue; false (nothing kept) when the id has no queue.
    bool Post(int32_t id, const M& message)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        std::deque<M>* queue = FindQueue(id);
        if (!queue) {
            return false;
        }
        queue->push_back(message);
        return true;
    }

    // kNoQueue for an unknown id; kQueueEmpty (out untouched); else out gets the queued messages in
    // order, the id's queue is emptied and kReceived returned.
    ReceiveResult TryReceive(int32_t id, std::deque<M>& out)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        std::deque<M>* queue = FindQueue(id);
        if (!queue) {
            return kNoQueue;
        }
        if (queue->empty()) {
            return kQueueEmpty;
        }
        out = std::move(*queue);
        queue->clear();
        return kReceived;
    }

    bool HasQueue(int32_t id)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return FindQueue(id) != nullptr;
    }

    // Drops the receiver and any messages still queued for it; an unknown id changes nothing.
    void RemoveReceiver(int32_t id)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mQueues.erase(id);
    }

private:
    ThreadMessageMailbox() = default;

    // Only under mMutex.
    std::deque<M>* FindQueue(int32_t id)
    {
        auto found = mQueues.find(id);
        return found == mQueues.end() ? nullptr : &found->second;
    }

    std::mutex mMutex;
    int32_t mLastReceiverId = 0;
    std::map<int32_t, std::deque<M>> mQueues;
};

// A component's end of the mailbox: its receiver id, 0 until it registers.
template <typename M> class ThreadMessageReceiver
{
public:
    using Mailbox = ThreadMessageMailbox<M>;

    void Register()
    {
        if (mReceiverId == 0) {
            mReceiverId = Mailbox::Get().RegisterReceiver();
        }
    }
    bool IsRegistered() const { return Mailbox::Get().HasQueue(mReceiverId); }
    typename Mailbox::ReceiveResult Receive(std::deque<M>& out)
    {
        return Mailbox::Get().TryReceive(mReceiverId, out);
    }
    bool Post(const M& message) { return Mailbox::Get().Post(mReceiverId, message); }
    // Removes the queue; the id stays in the receiver.
    void Unregister() { Mailbox::Get().RemoveReceiver(mReceiverId); }

    int32_t mReceiverId = 0;
};
