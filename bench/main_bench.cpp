// The benchmarks' entry: the shipped data set is found from the repository's root before any
// benchmark loads a file by its own name, wherever the run was started.
#include "bench_data_set.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    UseDataSetRoot();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
