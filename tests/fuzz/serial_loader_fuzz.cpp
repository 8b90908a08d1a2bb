// libFuzzer entry for the binary stream loader: any bytes are read into records with strings,
// vectors, maps and nested records, and through the raw primitives. The loader must never read past
// its bytes, never allocate for a size the bytes cannot hold, and must report a stream it could not
// read whole as failed. Built and run by scripts/fuzz-serial.sh, not by the normal build.

#include "grid/cells/config_explosion.h"
#include "reflection/reflected_record.h"
#include "reflection/serializer.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

#define FUZZ_ENTRY_MEMBERS(X)                                                                                \
    X(int, amount, 1, kuvo::meta::Plain(), "")                                                               \
    X(std::string, label, "", kuvo::meta::Plain(), "")

class FuzzEntry : public kuvo::IConfigBase
{
    KUVO_REFLECTED_RECORD(FuzzEntry, FUZZ_ENTRY_MEMBERS)
};

} // namespace

// The fixture stands in for the listed element records.
KUVO_LISTED_AS(FuzzEntry, ::kuvo::kListedElement);

namespace {

#define FUZZ_RECORD_MEMBERS(X)                                                                               \
    X(std::vector<unsigned char>, bytes, {}, kuvo::meta::Plain(), "")                                        \
    X(std::vector<double>, doubles, {}, kuvo::meta::Plain(), "")                                             \
    X(std::vector<std::string>, strings, {}, kuvo::meta::Plain(), "")                                        \
    X(std::vector<FuzzEntry>, entries, {}, kuvo::meta::Plain(), "")                                          \
    X(std::vector<kuvo::math::CVector2<float>>, points, {}, kuvo::meta::Plain(), "")                         \
    X((std::map<std::string, std::string>), names, {}, kuvo::meta::Plain(), "")                              \
    X(kuvo::math::CXForm<float>, transform, {}, kuvo::meta::Plain(), "")                                     \
    X(ConfigExplosion, explosion, ConfigExplosion(), kuvo::meta::Object(), "")

class FuzzRecord : public kuvo::IConfigBase
{
    KUVO_REFLECTED_RECORD(FuzzRecord, FUZZ_RECORD_MEMBERS)
};

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    network_utils::CSerialLoader loader(bytes);
    FuzzRecord record;
    record.Serialize(&loader);
    Check(loader.mPosition <= loader.mSize);
    // Every element read took at least one byte of the stream.
    Check(record.bytes.size() + record.doubles.size() + record.strings.size() + record.entries.size() +
              record.points.size() + record.names.size() <=
          size);

    // A stream that read whole, written again and read again, gives the same record bytes.
    if (!loader.HasFailed()) {
        network_utils::CSerialSaver saver;
        record.Serialize(&saver);
        FuzzRecord again;
        network_utils::CSerialLoader reloader(saver.mBuffer);
        again.Serialize(&reloader);
        Check(!reloader.HasFailed() && reloader.mPosition == reloader.mSize);
        network_utils::CSerialSaver resaver;
        again.Serialize(&resaver);
        Check(resaver.mBuffer == saver.mBuffer);
    } else {
        // The prefix that was read plus nothing more cannot be a whole record.
        network_utils::CSerialLoader prefix(bytes.substr(0, loader.mPosition));
        FuzzRecord partial;
        partial.Serialize(&prefix);
        Check(prefix.HasFailed());
    }

    network_utils::CSerialLoader raw(bytes);
    std::string text;
    std::int64_t wide = 0;
    bool flag = false;
    while (!raw.HasFailed()) {
        const std::uint32_t before = raw.mPosition;
        raw.IO(text);
        raw.IO(wide);
        raw.IO(flag);
        Check(raw.HasFailed() || raw.mPosition > before);
    }
    return 0;
}
