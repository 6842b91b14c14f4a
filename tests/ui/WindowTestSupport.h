// SPDX-License-Identifier: MIT
#pragma once
#include <QColor>
#include <QImage>
#include <QObject>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Rect.h"
#include "base/Text.h"
#include "tests/support/ScopedWorkDir.h"

class CGameDlg;
class CWinApp;
class CWnd;

// The application object of the window tests, made on first use.
CWinApp& TestApp();

// The close box as the window manager sends it: a close event to the top-level window.
void CloseThroughTheWindow(CWnd& wnd);

// The main window created modeless in the current directory, as the program starts it.
// Its seconds of play are read from the test clock below.
std::unique_ptr<CGameDlg> OpenMainWindow();
// The clock the main windows of the tests read their seconds from: it stands still
// but for TickSecond.
void UseTestClock(CGameDlg& dlg);
// A second of play, then the clock's tick as the event loop delivers it; false if the
// clock's timer is not set.
bool TickSecond(CGameDlg& dlg);
// The same after its first paint, which lays out the regions that clicks and keys use.
std::unique_ptr<CGameDlg> OpenLaidOutMainWindow();

// What the main-window test classes share: each test function runs in a fresh working
// directory and leaves no main window behind on the application.
class MainWindowTestCase : public QObject {
    Q_OBJECT

protected slots:
    void init();
    void cleanup();

private:
    std::unique_ptr<ScopedWorkDir> m_dir;
};

std::vector<unsigned char> ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);

inline QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }
QString Describe(QRgb c);
// Pixels of one colour inside a rectangle.
int CountColour(const QImage& img, const CRect& r, QRgb colour);
// Bounding box of the pixels of one colour inside a rectangle (empty if none).
CRect BoundsOfColour(const QImage& img, const CRect& r, QRgb colour);
// Pixels closer to `colour` than `maxDistance` (RGB distance): text may be antialiased.
int CountNear(const QImage& img, const CRect& r, QRgb colour, int maxDistance = 90);
