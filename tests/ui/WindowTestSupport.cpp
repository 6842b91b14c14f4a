// SPDX-License-Identifier: MIT
#include "WindowTestSupport.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>
#include <QWindow>
#include <fstream>
#include <iterator>

#include "kit/App.h"
#include "kit/testing/Testing.h"
#include "res/Templates.h"
#include "ui/main/GameDlg.h"

// The one application is built on the first call and shared by all later ones.
CWinApp& TestApp() {
    static CWinApp app;
    return app;
}

// The caller owns the window; the application keeps a plain pointer to it, which cleanup() clears.
// Resources and the test clock are in place before Create runs.
std::unique_ptr<CGameDlg> OpenMainWindow() {
    RegisterResources();
    auto dlg = std::make_unique<CGameDlg>();
    TestApp().m_pMainWnd = dlg.get();
    UseTestClock(*dlg);
    dlg->Create();
    return dlg;
}

namespace {
// Runs on from test to test without a reset, so it is differences that count.
int64_t g_testClockMs = 0;
}

void UseTestClock(CGameDlg& dlg) {
    dlg.Game().m_clock = [] { return g_testClockMs; };
}

bool TickSecond(CGameDlg& dlg) {
    // Time moves first, so that the timer finds a full second gone by.
    g_testClockMs += 1000;
    return kit::testing::FireTimer(dlg, 1);
}

std::unique_ptr<CGameDlg> OpenLaidOutMainWindow() {
    auto dlg = OpenMainWindow();
    // The picture is dropped; the paint is wanted because it stores the board's area.
    kit::testing::RenderClient(*dlg, false);
    return dlg;
}

void MainWindowTestCase::init() { m_dir = std::make_unique<ScopedWorkDir>(); }

void MainWindowTestCase::cleanup() {
    TestApp().m_pMainWnd = nullptr;
    m_dir.reset();
}

// A file that cannot be opened reads as empty.
std::vector<unsigned char> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

QString Describe(QRgb c) { return QString("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)); }

// Right and bottom are exclusive, and alpha is masked off.
int CountColour(const QImage& img, const CRect& r, QRgb colour) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    return n;
}

CRect BoundsOfColour(const QImage& img, const CRect& r, QRgb colour) {
    // Starts inside out, so the first match sets all four edges: a lone pixel at (5, 7) gives (5,
    // 7, 6, 8). With no match it stays empty.
    CRect b(r.right, r.bottom, r.left, r.top);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
    return b.IsRectEmpty() ? CRect() : b;
}

int CountNear(const QImage& img, const CRect& r, QRgb colour, int maxDistance) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const QRgb p = img.pixel(x, y);
            const int dr = qRed(p) - qRed(colour), dg = qGreen(p) - qGreen(colour), db = qBlue(p) - qBlue(colour);
            // Squares are compared to avoid a root: for a distance of 10, differences of 6, 8, 0
            // still count and 6, 8, 1 do not.
            if (dr * dr + dg * dg + db * db <= maxDistance * maxDistance) ++n;
        }
    return n;
}

void CloseThroughTheWindow(CWnd& wnd) {
    // The event goes to the native window, which is null until the widget has one.
    QWindow* window = kit::testing::FrameWidget(wnd)->windowHandle();
    if (!window) return;
    QCloseEvent close;
    QCoreApplication::sendEvent(window, &close);
}
