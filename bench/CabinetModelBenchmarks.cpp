// What a player waits for while designing a cabinet: one response rendered from its design, from
// the transfer function to the cut and normalised samples, on one core. Argument: the room, in
// tenths (a dead room renders no diffuse sound; a live one adds a transform of its noise).

#include "Dsp/CabinetModel.h"

#include <benchmark/benchmark.h>

namespace
{
void renderCabinetResponse (benchmark::State& state)
{
    CabinetDesign design;
    design.room = (double) state.range (0) / 10.0;

    for (auto _ : state)
        benchmark::DoNotOptimize (renderCabinetDesign (design));
}
} // namespace

BENCHMARK (renderCabinetResponse)->Arg (0)->Arg (2)->Arg (10)->Unit (benchmark::kMillisecond);
