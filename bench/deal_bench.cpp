// SPDX-License-Identifier: MIT
// Cost of dealing a game: build the ordered board, then walk the blank.
#include <benchmark/benchmark.h>

#include "core/Field.h"
#include "core/Random.h"
#include "tests/support/Board.h"

static void BM_Deal(benchmark::State& state) {
    const uint32_t n = static_cast<uint32_t>(state.range(0));
    const int32_t steps = static_cast<int32_t>(state.range(1));
    CField field;
    CRandom random;
    random.Seed(1);
    for (auto _ : state) {
        BuildBoard(field, n);
        field.Shuffle(steps, random);
        benchmark::DoNotOptimize(field.m_nBlankCol);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Deal)->Args({10, 10000})->Args({4, 10000})->Args({4, 101})->Unit(benchmark::kMicrosecond);
