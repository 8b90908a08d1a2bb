// Records per second through the binary stream and through XML, for ConfigExplosion (63 saved
// members, one nested record, two ranges). The member-by-member copy of the same record is the
// baseline: it visits the same list without encoding anything.

#include "grid/cells/config_explosion.h"
#include "reflection/serializer.h"
#include "reflection/xml_member.h"
#include "utils/xml/xml_parser.h"
#include "utils/xml/xml_writer.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Times one record on five routes: member copy, binary save, binary load, XML write and XML read.
// Its input is prepared outside the timed loop, so an iteration holds the conversion together with
// its own streams, nodes and strings. The load and read cases first make their input with the
// matching save or write code, so both directions handle the same record. One item is counted per
// iteration, which makes items per second equal to records per second.
ConfigExplosion MakeExplosion()
{
    ConfigExplosion explosion;
    explosion.explosion_radius = 31.5f;
    explosion.damage_critical.chance = 40;
    explosion.physics_explosion_power = ValueRange{0.25f, 3.0f};
    explosion.audio_event_name = "explosion_big";
    return explosion;
}

void BM_ExplosionCopyBaseline(benchmark::State& state)
{
    const ConfigExplosion source = MakeExplosion();
    ConfigExplosion target;
    for (auto _ : state) {
        target.CopyFrom(source);
        benchmark::DoNotOptimize(target);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ExplosionBinarySave(benchmark::State& state)
{
    ConfigExplosion source = MakeExplosion();
    for (auto _ : state) {
        // A new saver per iteration, so the buffer holds one record; creating and filling it is
        // part of the measured time.
        network_utils::CSerialSaver saver;
        source.Serialize(&saver);
        benchmark::DoNotOptimize(saver.mBuffer.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ExplosionBinaryLoad(benchmark::State& state)
{
    ConfigExplosion source = MakeExplosion();
    network_utils::CSerialSaver saver;
    source.Serialize(&saver);
    ConfigExplosion target;
    for (auto _ : state) {
        network_utils::CSerialLoader loader(saver.mBuffer);
        target.Serialize(&loader);
        benchmark::DoNotOptimize(target);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ExplosionXmlWrite(benchmark::State& state)
{
    const ConfigExplosion source = MakeExplosion();
    for (auto _ : state) {
        kuvo::CXmlNode* node = XmlCreateNode(source, "ConfigExplosion");
        std::string text;
        kuvo::CXmlWriter().WriteNode(node, text);
        // The node tree is a raw pointer that the caller has to free, or every iteration would
        // leak one.
        kuvo::CXmlNode::FreeNode(node);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ExplosionXmlRead(benchmark::State& state)
{
    const ConfigExplosion source = MakeExplosion();
    kuvo::CXmlNode* node = XmlCreateNode(source, "ConfigExplosion");
    std::string text;
    kuvo::CXmlWriter().WriteNode(node, text);
    // The text now holds the whole record, so the tree can go before timing starts.
    kuvo::CXmlNode::FreeNode(node);
    ConfigExplosion target;
    for (auto _ : state) {
        kuvo::CXmlParser parser;
        parser.ParseText(text, "bench");
        ReadXmlNodeInto(parser.root, target);
        // Freed after ReadXmlNodeInto, which still needs the tree to fill target.
        kuvo::CXmlNode::FreeNode(parser.root);
        benchmark::DoNotOptimize(target);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_ExplosionCopyBaseline);
BENCHMARK(BM_ExplosionBinarySave);
BENCHMARK(BM_ExplosionBinaryLoad);
BENCHMARK(BM_ExplosionXmlWrite);
BENCHMARK(BM_ExplosionXmlRead);
