// libFuzzer entry for the binary records of a saved world: the first byte picks the reader, the rest is
// its stream. 0: a binary entity under the running schema; 1: the same under an older schema whose
// members were renamed, retyped as text and as a list, or whose component type is gone; 2: the stream
// information. No reader may read past its bytes or allocate beyond them, and a stream information that
// does not read whole must leave its record unchanged. Built and run by scripts/fuzz-world-saves.sh;
// the normal build replays the corpus.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entityserializer/component_schema.h"
#include "component_framework/entityserializer/entity_binary.h"
#include "game/application/world/stream_info.h"
#include "reflection/serializer.h"
#include "utils/any/value_type_info.h"
#include "utils/logger/logger.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#define FUZZ_SAVED_COMPONENT_MEMBERS(X)                                                                      \
    X(float, speed, 1.5f, kuvo::meta::Plain(), "")                                                           \
    X(int, count, 3, kuvo::meta::Plain(), "")                                                                \
    X(std::string, label, "saved", kuvo::meta::Plain(), "")                                                  \
    X(std::vector<int>, values, {}, kuvo::meta::Plain(), "")

class FuzzSavedComponent : public ZEF::Component
{
    ZEF_INLINE_COMPONENT(FuzzSavedComponent, FUZZ_SAVED_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(FuzzSavedComponent);

namespace {

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// The running schema with the members changed as an older build would have had them.
const Schema& OldSchema()
{
    static const Schema schema = [] {
        Schema old = BuildComponentSchema({"FuzzSavedComponent", "FuzzSavedComponent"});
        old.mComponents[0].mVars[0].mName = "old_speed";
        old.mComponents[0].mVars[1].mType = kuvo::ReadableTypeName<std::string>();
        old.mComponents[0].mVars[2].mName = "old_label";
        old.mComponents[1].mComponentName = "GoneComponent";
        old.mComponents[1].mVars[3].mName = "old_values";
        return old;
    }();
    return schema;
}

void ReadEntity(bool old_schema, const std::string& bytes)
{
    ZEF::EntityManager* manager = GetGlobalEntityManager();
    network_utils::CSerialLoader loader(bytes);
    ZEF::Entity* entity = manager->CreateEntity();
    if (old_schema) {
        DeserializeEntityOldSchema(entity, manager, loader, 1, OldSchema());
    } else {
        DeserializeEntity(entity, manager, loader);
    }
    for (ZEF::Entity* each : std::vector<ZEF::Entity*>(manager->GetEntities())) {
        if (each) {
            manager->DestroyEntity(each);
        }
    }
}

void ReadStreamInfo(const std::string& bytes)
{
    StreamInfo info;
    info.world_seed = 5;
    info.saved_chunks = {1, 2};
    network_utils::CSerialLoader loader(bytes);
    if (!info.Serialize(loader)) {
        Check(info.world_seed == 5 && info.saved_chunks.size() == 2 && info.backgrounds.empty());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Logger::SetFileName("/dev/null");
    InitEntitySystem(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        ReadEntity(false, bytes);
        break;
    case 1:
        ReadEntity(true, bytes);
        break;
    default:
        ReadStreamInfo(bytes);
        break;
    }
    return 0;
}
