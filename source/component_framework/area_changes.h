#pragma once
// ZEF::AreaChanges: the log of the entities whose area may have changed for the readers that watch them
// (the props' area indexes), so that a reader looks again only at those, not at every entity each frame.
//
// A reader that has looked at an entity arms it with the open box its position may move in without the
// reader's answer changing (Entity::ArmAreaWatch; several readers' boxes intersect, and each side keeps
// the readers that bound it). The entity's position setters log it when the position leaves that box,
// for the readers that bound the sides it left by, and open the sides those readers alone bound until a
// reader bounds them again: a reader whose box bounds none of the sides left by is not told. A change of what
// a reader sees that is not the position (its scale, a hit box added, removed, switched or rewritten, its
// kill) is logged by Entity::NoteAreaChange for every reader, for any entity ever armed, and disarms it
// whole. Every reader reads the entries told to it after its cursor. The log drops its entries when every
// reader has read them. When it grows past a bound, a reader that read none of its older half (one that
// stopped reading) loses the entries it has not read: it is told so at its next read and looks at all its
// entities again, while the readers that read on keep theirs, and the log is no longer kept for it. A
// destroyed entity's entries are blanked (found from the entity's last entry back, without a walk of the
// whole log). Systems that walk in parallel move entities from several threads: the log takes a lock, a flag
// held for a few stores at most (a writer that finds it taken spins, then yields): one locked instruction an
// entry, where a mutex cost two calls and two locked instructions.

#include <atomic>
#include <cstdint>
#include <vector>

namespace ZEF {

class Component;
class Entity;

class AreaChanges
{
public:
    enum class Kind : uint8_t {
        kMoved,   // the position left the armed box
        kChanged, // something else a reader sees of the entity changed
    };
    struct Entry
    {
        Entity* entity = nullptr; // null once the entity was destroyed
        Kind kind = Kind::kMoved;
    };

    static AreaChanges& Get();

    // A reader's cursor: from the current end on.
    int32_t AddReader();
    void RemoveReader(int32_t reader);
    // The entries the reader has not read, or false when some of them were dropped (the reader then looks
    // at everything). The reader is at the end afterwards either way.
    bool Read(int32_t reader, std::vector<Entry>& out);

    // For an entity a reader armed (its destruction looks for its entries only then), told to the readers
    // marked (Entity::AreaReaderBit).
    void Add(Entity* entity, Kind kind, uint8_t readers);
    // Entries ever added: the same count at two looks, nothing was logged between them.
    uint64_t Added() const { return mAdded.load(std::memory_order_relaxed); }
    // The entity is being destroyed: its entries are blanked.
    void Forget(Entity* entity);

private:
    // Drops the entries every reader has read.
    void Trim();
    // The log is full: the readers that read none of its older half lose their entries.
    void LoseLaggingReaders();
    uint64_t OldestCursorFrom(uint64_t from) const;
    void DropBefore(uint64_t at);
    static constexpr uint64_t kNoEntry = ~uint64_t{0};
    uint64_t LastEntryOf(const Entity& entity) const;

    // The lock for the scope of one call.
    class Hold
    {
    public:
        explicit Hold(std::atomic<bool>& locked);
        ~Hold() { mLocked.store(false, std::memory_order_release); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        std::atomic<bool>& mLocked;
    };

    std::atomic<bool> mLocked{false};
    uint64_t mBase = 0; // the sequence number of mEntries[0]
    // An entry as kept: with how far back the previous entry naming its entity lies, or 0 for none in the
    // log (in the entry's padding).
    struct Logged
    {
        Entity* entity = nullptr;
        Kind kind = Kind::kMoved;
        uint8_t readers = 0;
        uint16_t back = 0;
    };
    static_assert(sizeof(Logged) == sizeof(Entry));
    std::vector<Logged> mEntries;
    std::vector<uint64_t> mCursors; // per reader; UINT64_MAX for a free reader number
    std::atomic<uint64_t> mAdded{0};
};

// A member of the component was written from outside the code (a script, an editor): its entity, in the
// global entity manager's buffers, is told to the area readers.
void NoteAreaChangeOf(const Component* component);

} // namespace ZEF
