// SPDX-License-Identifier: MIT
// Arbitrary bytes as the results file: loaded whole or set aside for fresh defaults;
// loaded tables then take a ranked result and give it back.
#include <filesystem>

#include "base/Exceptions.h"
#include "leaderboard/GameState.h"
#include "tests/fuzz/FuzzDir.h"
#include "tests/support/FakeSessionHost.h"

namespace {

FakeSessionHost g_host;

CGameState& State() {
    static CGameState s(g_host);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* seeds = SeedFolder()) {
        CGameState& s = State();
        FuzzDir::Instance().Run([&] {
            s.CreateDefaultResults(s.m_random);
            s.SaveResults();
        });
        std::filesystem::copy_file(FuzzDir::Instance().Path() / "GamesFiles/Results.RES",
                                   std::filesystem::path(seeds) / "valid-results.RES",
                                   std::filesystem::copy_options::overwrite_existing);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CGameState& s = State();
    g_host.Forget();
    FuzzDir::Instance().Run([&] {
        WriteFile("GamesFiles/Results.RES", data, size);
        try {
            s.LoadResults();
        } catch (const CException&) {
            std::filesystem::remove("GamesFiles/Results.RES.bad");
        }
        // Whatever the tables hold now, a game of every size ranks into them and back out.
        for (uint32_t n = 3; n <= 10; ++n) {
            s.m_nSize = n;
            s.m_nGameMoves = static_cast<int32_t>(size);
            s.m_nGameSeconds = size > 0 ? data[0] : 0;
            if (s.RankResult().Any()) s.WithdrawResult();
        }
    });
    return 0;
}
