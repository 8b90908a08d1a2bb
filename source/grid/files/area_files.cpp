/*
 * Turns the respawn records of one area into a byte stream and back, and stores that stream in a
 * compressed file. Type indices belong to the running registry, so the stream carries type names
 * instead, in a table that the records point into. Saving goes from the registry through
 * WriteAreaRecords into a memory buffer and then to the file; loading takes the reverse way and
 * turns names back into indices. The order of the IO calls is the file format, so writer and
 * reader must change together.
 */
#include "grid/files/area_files.h"

#include "grid/files/chunk_file.h"
#include "reflection/serializer.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"

namespace grid {

namespace {

// Written to each file; the reader takes it in but does not compare it, so raising it alone does
// not keep older files out.
constexpr int kAreaFileVersion = 1;
// The fewest bytes of a record (index, x, y) and of a type entry (empty name, reach, max count).
constexpr uint32_t kAreaRecordBytes = 12;
constexpr uint32_t kTypeEntryBytes = 12;

// A row of the file's type table. Records refer to it by position, so the order of rows matters.
struct TypeEntry
{
    std::string name;
    float reach = 0.0f;
    unsigned int max_count = 0;
};

// A record as it stands in the stream: entry is a position in the file's type table, not a
// registry index.
struct FileRecord
{
    unsigned int entry = 0;
    float x = 0.0f;
    float y = 0.0f;
};

// Integer division in C++ rounds toward zero, which would put cells -511 to 511 into one area.
// Subtracting one for a negative value with a remainder gives -1 / 512 = -1, while -512 divides
// evenly and also stays at -1. The divisor must be positive.
int64_t FloorDivide(int64_t value, int64_t divisor)
{
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// The values of the first record with a name stand for all: if two records of a type have reach 40
// and 90, both are loaded with 40.
unsigned int FindOrAddEntry(std::vector<TypeEntry>& table, const std::string& name, const AreaRecord& record)
{
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].name == name) {
            return static_cast<unsigned int>(i);
        }
    }
    table.push_back({name, record.reach, record.max_count});
    return static_cast<unsigned int>(table.size() - 1);
}

// The whole records the stream holds; stops at the first missing byte.
std::vector<FileRecord> ReadFileRecords(network_utils::ISerializer& stream)
{
    unsigned int count = 0;
    stream.IO(count);
    std::vector<FileRecord> records;
    // The count comes from the file, so it is held against the bytes left before reserve; a
    // damaged count could otherwise ask for gigabytes.
    if (stream.HasFailed() || !stream.CanHold(count, kAreaRecordBytes)) {
        return records;
    }
    records.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        FileRecord record;
        stream.IO(record.entry);
        stream.IO(record.x);
        stream.IO(record.y);
        if (stream.HasFailed()) {
            break;
        }
        records.push_back(record);
    }
    return records;
}

// Must run after ReadFileRecords on the same stream, because the table begins where the records
// end.
std::vector<TypeEntry> ReadTypeTable(network_utils::ISerializer& stream)
{
    unsigned int count = 0;
    stream.IO(count);
    std::vector<TypeEntry> table;
    if (stream.HasFailed() || !stream.CanHold(count, kTypeEntryBytes)) {
        return table;
    }
    table.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        TypeEntry entry;
        stream.IO(entry.name);
        stream.IO(entry.reach);
        stream.IO(entry.max_count);
        if (stream.HasFailed()) {
            break;
        }
        table.push_back(entry);
    }
    return table;
}

} // namespace

int64_t AreaNumber(int32_t x, int32_t y)
{
    // Cell (-1, 600) lies in column -1 of row 1 and gets 1999. Numbers are distinct only while the
    // columns in use span no more than 2000.
    return FloorDivide(y, kAreaSize) * kAreaNumberRowLength + FloorDivide(x, kAreaSize);
}

std::string AreaFilePath(int64_t area_number)
{
    return "??SAV/world/area_" + std::to_string(area_number) + ".bin";
}

std::string AreaEntitiesFilePath(int64_t area_number)
{
    return "??SAV/world/entities_" + std::to_string(area_number) + ".bin";
}

void WriteAreaRecords(ICameraBoundTypeRegistry& registry, int64_t area_number,
                      network_utils::ISerializer& stream)
{
    std::vector<AreaRecord>& records = registry.GetAreaRecords()[area_number];
    // IO takes its argument by reference, as the same call also serves for loading, so constants
    // and sizes are first copied into variables.
    int version = kAreaFileVersion;
    auto count = static_cast<unsigned int>(records.size());
    stream.IO(area_number);
    stream.IO(version);
    stream.IO(count);
    std::vector<TypeEntry> table;
    for (AreaRecord& record : records) {
        unsigned int entry = FindOrAddEntry(table, registry.GetTypeName(record.type_index), record);
        stream.IO(entry);
        stream.IO(record.x);
        stream.IO(record.y);
    }
    // The table is complete only after every record has been visited, which is why it follows the
    // records in the stream.
    auto type_count = static_cast<unsigned int>(table.size());
    stream.IO(type_count);
    for (TypeEntry& entry : table) {
        stream.IO(entry.name);
        stream.IO(entry.reach);
        stream.IO(entry.max_count);
    }
    // With the list emptied, writing the area again before new records arrive produces a count of
    // zero and an empty table.
    records.clear();
}

bool ReadAreaRecords(ICameraBoundTypeRegistry& registry, network_utils::ISerializer& stream)
{
    int64_t area_number = 0;
    int version = 0;
    stream.IO(area_number);
    stream.IO(version);
    if (stream.HasFailed()) {
        return false;
    }
    // Everything is read into locals first, since a record can be resolved only once the table
    // behind it is known. The area number used below is the one in the stream.
    const std::vector<FileRecord> read = ReadFileRecords(stream);
    const std::vector<TypeEntry> table = ReadTypeTable(stream);
    // Runs parallel to table, so each name is looked up once however many records share it. Names
    // the registry does not know are registered here.
    std::vector<int32_t> type_indices;
    for (const TypeEntry& entry : table) {
        type_indices.push_back(registry.GetTypeIndex(entry.name));
    }
    std::vector<AreaRecord>& records = registry.GetAreaRecords()[area_number];
    records.clear();
    size_t dropped = 0;
    for (const FileRecord& record : read) {
        if (record.entry >= table.size()) {
            ++dropped;
            continue;
        }
        const TypeEntry& entry = table[record.entry];
        records.push_back({type_indices[record.entry], record.x, record.y, entry.reach, entry.max_count});
    }
    // A stream that ended early naturally lacks table entries, so the dropped records are reported
    // only when the stream itself was complete.
    if (dropped > 0 && !stream.HasFailed()) {
        logger_error << "Error! Area records of area " << area_number << " - " << dropped
                     << " records name no type entry and are dropped\n";
    }
    return !stream.HasFailed() && dropped == 0;
}

bool SaveAreaRecordsFile(zoru::FileSystem& file_system, ICameraBoundTypeRegistry& registry,
                         int64_t area_number)
{
    network_utils::CSerialSaver saver;
    WriteAreaRecords(registry, area_number, saver);
    return WriteCompressedFile(file_system, AreaFilePath(area_number), saver.mBuffer);
}

bool LoadAreaRecordsFile(zoru::FileSystem& file_system, ICameraBoundTypeRegistry& registry,
                         int64_t area_number)
{
    const std::string path = AreaFilePath(area_number);
    if (!file_system.DoesExist(path)) {
        return true;
    }
    std::string payload;
    if (!ReadCompressedFile(file_system, path, payload)) {
        return false;
    }
    network_utils::CSerialLoader loader(payload);
    // A false result does not undo anything: records that could be resolved are already in the
    // registry.
    if (!ReadAreaRecords(registry, loader)) {
        logger_error << "Error! Area file " << path << " is damaged: read only in part\n";
        return false;
    }
    return true;
}

} // namespace grid
