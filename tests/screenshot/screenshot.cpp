// SPDX-License-Identifier: MIT
// Writes a picture of the main window in play to the PNG file given: the real
// window, built headless, with a 4 x 4 game dealt from a fixed seed, a few
// moves made, the clock run on and a game parked in slot 3. scripts/screenshot.sh
// runs it for the README.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

#include "core/Random.h"
#include "kit/testing/Testing.h"
#include "res/Resource.h"
#include "tests/support/ParkedGame.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/main/GameDlg.h"

namespace {

// Slides the first movable tile in scan order that is not the one just moved.
bool MoveOnce(CGameDlg& dlg) {
    const int n = int(dlg.Game().m_nSize);
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) {
            const CFieldRect& cell = dlg.Game().m_field.Cell(c, r);
            if (cell.m_bMovable && cell.m_nTile != dlg.Game().m_nLastTile) {
                kit::testing::Click(dlg, cell.m_rect.CenterPoint());
                return true;
            }
        }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString output = QString::fromLocal8Bit(argv[1]);

    ScopedWorkDir dir;
    ParkNearlySolvedGame(3, 12, 95);
    auto dlg = OpenMainWindow();
    kit::testing::RenderClient(*dlg, false);  // lays out the regions, as the first paint does
    dlg->Game().m_random.Seed(2026);
    dlg->SendCommand(ID_GAME_NEW);
    for (int i = 0; i < 7; ++i)
        if (!MoveOnce(*dlg)) break;
    // The seconds come from the window's clock, which the test clock runs on.
    for (int s = 0; s < 48; ++s) TickSecond(*dlg);
    if (!dlg->Game().m_bRunning || dlg->Game().m_nGameMoves != 7 || dlg->Game().GameSeconds() != 48) {
        std::fprintf(stderr, "the game is not in play as planned (moves %d, seconds %d)\n",
                     int(dlg->Game().m_nGameMoves), int(dlg->Game().GameSeconds()));
        return 1;
    }

    QWidget* frame = kit::testing::FrameWidget(*dlg);
    // RGB without alpha, at the highest compression: about 25 KiB.
    const QImage shot = frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
    dlg->DestroyWindow();
    if (shot.isNull() || !shot.save(output, "PNG", 0)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %d x %d\n", argv[1], shot.width(), shot.height());
    return 0;
}
