// The main of every benchmark program: Google Benchmark's own, with the table of peers after it.
#include <benchmark/benchmark.h>

#include "bench/support/peer_table.h"

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::PeerTableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
