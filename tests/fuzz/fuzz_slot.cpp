// SPDX-License-Identifier: MIT
// Arbitrary bytes as a parked game: the resume either takes a valid board or sets the
// file aside; a taken board is then played on.
#include <filesystem>

#include "base/Exceptions.h"
#include "storage/Slots.h"
#include "tests/fuzz/FuzzDir.h"
#include "tests/support/FakeSessionHost.h"

namespace {

FakeSessionHost g_host;

CSlotSession& Session() {
    static CSlotSession s(g_host);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* seeds = SeedFolder()) {
        CSlotSession& s = Session();
        s.ApplyParameters(400, 5);
        s.OnNewGame();
        s.m_nGameSeconds = 57;
        s.m_strClock = "57";
        FuzzDir::Instance().Run([&] { s.PressSlot(0); });
        std::filesystem::copy_file(FuzzDir::Instance().Path() / "GamesFiles/Game1.GM",
                                   std::filesystem::path(seeds) / "valid-slot.GM",
                                   std::filesystem::copy_options::overwrite_existing);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CSlotSession& s = Session();
    g_host.Forget();
    FuzzDir::Instance().Run([&] {
        WriteFile("GamesFiles/Game1.GM", data, size);
        s.m_nSteps = 100;
        s.OnNewGame();  // a game in play that a failed resume must leave alone
        s.ScanSlots();
        try {
            s.PressSlot(0);
        } catch (const CException&) {
            std::filesystem::remove("GamesFiles/Game1.GM.bad");
            return;
        }
        // Taken: play every movable live cell once and test the board, as the window would.
        const int n = static_cast<int>(s.m_nSize);
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < n; ++r)
                if (s.m_bRunning && s.m_field.Cell(c, r).m_bMovable) s.PlayTile(c, r);
        s.CheckSolved();
    });
    return 0;
}
