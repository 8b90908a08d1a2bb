#pragma once
// The benchmark options ("-bench <name>", "-bench_sample <name>"). A benchmark compares this program
// with a second build beside it and evaluates the samples with an R installation under "profiling/r/";
// the collection of samples is not part of this program, so both modes check what they would need, say
// so in the log and end the program without a window.

#include <string>

// "-bench_num_samples" as a number: 50 when missing or empty, 0 when not a number.
int BenchmarkSampleCount(const std::string& text);
// The "-bench" mode. It measures nothing, so it always ends the program with 1: an ERROR line naming
// the first missing prerequisite, if one is, then the line that says no data can be collected and where
// the speed benchmarks are.
int RunBenchmark(const std::string& benchmark, int sample_count);
// The "-bench_sample" mode: the line that says no data can be collected; 1.
int RunBenchmarkSample(const std::string& sample);
// Appends the value with six decimals and a "," to "profiling/data/<benchmark>_<run>.csv" (folders made
// as needed); false (logged) when it cannot be written.
bool AppendBenchmarkSample(const std::string& benchmark, const std::string& run, double value);
