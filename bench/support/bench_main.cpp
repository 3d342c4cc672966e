// The main of every benchmark program: Google Benchmark's own, with the table of peers after it.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/support/peer_table.h"

int main(int argc, char** argv)
{
    // Text is measured with the tests' fonts, here and in every program a benchmark starts, so
    // that figures compare across machines.
    setenv("FONTCONFIG_FILE", SCRIVLO_TEST_FONTS_CONF, 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::PeerTableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
