// SPDX-License-Identifier: MIT
// The main window on scaled screens: at ratio 2 every fill lands on whole device
// pixels in its exact colour and text is drawn at the finer resolution; at
// fractional ratios the drawing is the ratio-1 picture sampled at device pixels,
// so no background shows between elements drawn edge to edge.
#include <QtTest>
#include <cmath>
#include <vector>

#include "../ui/WindowTestSupport.h"
#include "kit/App.h"
#include "kit/testing/Testing.h"
#include "leaderboard/GameState.h"
#include "ui/main/GameDlg.h"

namespace {

// Each test opens the main window in a fresh work directory, paints its client area into an image
// at a chosen ratio and judges the pixels. Prepare brings the window into one of the Look states
// first. The picture at ratio 1 serves as the reference: CompareSampled maps device pixels back
// onto it, while the Mask from TextFree leaves out the areas where glyphs differ between
// resolutions. MixedBlocks and InkBounds judge the text itself. The last test instead builds up
// one image from partial repaints and holds it against a full paint.
const QRgb kFace = Rgb(212, 208, 200);

// The top byte is dropped, so comparisons see colour only and not alpha.
QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

// Logical pixels whose colour does not depend on text rendering.
class Mask {
public:
    explicit Mask(const QImage& logical) : m_w(logical.width()), m_h(logical.height()), m_on(m_w * m_h, true) {}
    // Right and bottom are exclusive, and the rectangle is clipped to the picture, so one that
    // lies partly or wholly outside does no harm. An empty one excludes nothing.
    void Exclude(CRect r) {
        for (int y = std::max(0, r.top); y < std::min(m_h, r.bottom); ++y)
            for (int x = std::max(0, r.left); x < std::min(m_w, r.right); ++x) m_on[y * m_w + x] = false;
    }
    // Coordinates outside the picture count as excluded, which CompareSampled relies on at the far
    // edges.
    bool On(int x, int y) const { return x >= 0 && y >= 0 && x < m_w && y < m_h && m_on[y * m_w + x]; }

private:
    // Declared before m_on because members are initialised in this order and the size of m_on is
    // computed from these two.
    int m_w, m_h;
    std::vector<bool> m_on;
};

// Everything text is drawn into: captions, counters, letters, banner, title card, tile faces.
Mask TextFree(const QImage& logical, const CGameDlg& dlg) {
    // The rectangles are read from the live window, so the mask fits only a picture painted in the
    // same state, after a first paint has stored the board area.
    Mask m(logical);
    // Takes its rectangle by value, so shrinking it leaves the dialog's own layout alone. The rim
    // left outside the shrunken area stays under comparison.
    auto inner = [](CRect r, int by) {
        r.DeflateRect(by);
        return r;
    };
    m.Exclude(CRect(13, 13, 185, 35));
    m.Exclude(inner(dlg.m_rectMoves, 2));
    m.Exclude(CRect(103, 37, 183, 68));  // clock box inside its edge
    for (const CRect& b : dlg.m_rectButton) m.Exclude(inner(b, 1));
    m.Exclude(inner(dlg.m_rectResults, 0));
    // The title card covers the board area, so all of it is left out. On a dealt board only the
    // tile faces are, which keeps tile edges and the gaps between tiles in the check.
    if (dlg.Game().m_bTitle) {
        m.Exclude(CRect(dlg.m_nBoardLeft, dlg.m_nBoardTop, dlg.m_nBoardLeft + dlg.m_nBoardWidth,
                        dlg.m_nBoardTop + dlg.m_nBoardHeight));
    } else {
        for (int c = 0; c < int(dlg.Game().m_nSize); ++c)
            for (int r = 0; r < int(dlg.Game().m_nSize); ++r) m.Exclude(inner(dlg.Game().m_field.Cell(c, r).m_rect, 2));
    }
    return m;
}

struct Mismatch {
    int count = 0, faceShowing = 0;
    QString first;
};

// Each device pixel must show the logical pixel under its centre; where the
// centre falls exactly on a logical pixel boundary, either neighbour will do.
Mismatch CompareSampled(const QImage& logical, const QImage& device, qreal ratio, const Mask& mask) {
    Mismatch out;
    auto candidates = [ratio](int d) {
        // Maps the centre of device pixel d to logical units. At ratio 2, d = 1 gives 0.75 and so
        // pixel 0 alone; at ratio 1.5 it gives exactly 1, a boundary, so pixels 1 and 0 both
        // qualify.
        const double c = (d + 0.5) / ratio;
        const int l = int(std::floor(c));
        std::vector<int> v{l};
        if (std::abs(c - l) < 1e-9) v.push_back(l - 1);
        return v;
    };
    for (int dy = 0; dy < device.height(); ++dy) {
        const std::vector<int> ys = candidates(dy);
        for (int dx = 0; dx < device.width(); ++dx) {
            const std::vector<int> xs = candidates(dx);
            // One excluded candidate is enough to skip the pixel. At ratio 1.5 the image is 878
            // wide, and the centre of column 877 maps to exactly 585, one past the last logical
            // column, so that column is not judged.
            bool checked = true, match = false;
            for (int y : ys)
                for (int x : xs) {
                    if (!mask.On(x, y))
                        checked = false;
                    else if (At(logical, x, y) == At(device, dx, dy))
                        match = true;
                }
            if (!checked || match) continue;
            ++out.count;
            // Counted apart because background colour in a wrong place points to a gap between
            // elements, not to a wrong fill.
            if (At(device, dx, dy) == (kFace & 0xFFFFFF)) ++out.faceShowing;
            // Only the first mismatch is described, with the logical pixel that the centre's
            // coordinates round down to.
            if (out.first.isEmpty())
                out.first = QString("device (%1, %2) is %3, logical (%4, %5) is %6")
                                .arg(dx)
                                .arg(dy)
                                .arg(Describe(device.pixel(dx, dy)))
                                .arg(xs[0])
                                .arg(ys[0])
                                .arg(Describe(logical.pixel(xs[0], ys[0])));
        }
    }
    return out;
}

// Window states that between them draw every kind of fill, edge and frame.
enum class Look { Title, Board4, Board10 };

void Prepare(CGameDlg& dlg, Look look) {
    kit::testing::RenderClient(dlg, false);  // the first paint stores the board area
    // These flags are written directly, without mouse input, so that pressed and highlighted looks
    // appear in the same picture.
    dlg.Game().m_bSlotPressed[1] = 1;
    dlg.m_bHighlighted[CGameDlg::kButtonBoard] = 1;
    dlg.m_bHighlighted[CGameDlg::kButtonGame] = 1;
    dlg.m_bPressed[CGameDlg::kButtonGame] = 1;
    if (look == Look::Title) return;
    const int n = look == Look::Board4 ? 4 : 10;
    // The size must be set before the deal below, which lays out the new board.
    dlg.Game().ApplyParameters(TrainingThreshold(n), n);
    dlg.OnNewBoard();
}

// Aligned 2 × 2 device blocks that are not one colour: none if the picture was
// drawn at ratio 1 and enlarged.
int MixedBlocks(const QImage& device, const CRect& logical) {
    int n = 0;
    // Starts on even coordinates and steps by two, so each block is exactly one logical pixel; an
    // odd start would straddle two and report plain enlargement as mixed.
    for (int y = 2 * logical.top; y < 2 * logical.bottom; y += 2)
        for (int x = 2 * logical.left; x < 2 * logical.right; x += 2) {
            const QRgb c = At(device, x, y);
            if (At(device, x + 1, y) != c || At(device, x, y + 1) != c || At(device, x + 1, y + 1) != c) ++n;
        }
    return n;
}

CRect InkBounds(const QImage& img, const CRect& r) {
    // Starts inside out, so the first dark pixel sets all four sides: one at (5, 7) gives (5, 7,
    // 6, 8). Without ink the rectangle stays reversed and counts as empty.
    CRect b(r.right, r.bottom, r.left, r.top);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (qGray(img.pixel(x, y)) < 100) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
    return b;
}

}  // namespace

// Lets Look travel through the test's data columns. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Look)

class HiDpiTest : public QObject {
    Q_OBJECT

private:
    // Created by init and dropped by cleanup, which Qt Test runs around each test function and
    // each data row.
    std::unique_ptr<ScopedWorkDir> m_dir;

private slots:
    void init() {
        // Comes first because the paths below are relative to the current directory.
        m_dir = std::make_unique<ScopedWorkDir>();
        std::filesystem::create_directory("GamesFiles");
        WriteFileBytes("GamesFiles/Game2.GM", {0});  // slot 1 occupied: the yellow rings
    }
    void cleanup() {
        // A failed check returns from its test before DestroyWindow is reached, so the
        // application's main window pointer is cleared here in either case.
        AfxGetApp()->m_pMainWnd = nullptr;
        m_dir.reset();
    }

    // CTest runs this at QT_SCALE_FACTOR 2, 1.25 and 1.5: the window's own
    // paint covers its client area in device pixels.
    void windowPaintsItsClientAreaInDevicePixels() {
        auto dlg = OpenMainWindow();
        const qreal ratio = dlg->GetSafeHwnd()->devicePixelRatioF();
        // Guards the rest: if the scale factor had not taken effect, the checks would quietly run
        // at ratio 1. Without the variable, 1 is expected.
        QCOMPARE(ratio, qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble());
        const QImage img = kit::testing::RenderClientAt(*dlg, 0, false);
        // Sizes round to whole pixels: at 1.25, 731.25 x 403.75 becomes 731 x 404.
        QCOMPARE(img.size(), QSize(qRound(585 * ratio), qRound(323 * ratio)));
        if (ratio == 2) QCOMPARE(img.size(), QSize(1170, 646));
        dlg->DestroyWindow();
    }

    void everyReferencePixelLandsOnWholeDevicePixelsAtRatioTwo() {
        auto dlg = OpenMainWindow();
        Prepare(*dlg, Look::Title);
        const QImage img = kit::testing::RenderClientAt(*dlg, 2, false);
        struct Ref {
            int x, y;
            QRgb colour;
        };
        // Positions are logical. Several lie diagonally next to each other across an edge, such as
        // (0, 0) and (1, 1), so an edge that is off by a pixel changes a listed colour.
        const Ref refs[] = {
            {0, 0, kFace},
            {1, 1, Rgb(255, 255, 255)},
            {584, 322, Rgb(64, 64, 64)},
            {583, 321, Rgb(128, 128, 128)},
            {6, 6, Rgb(128, 128, 128)},
            {7, 7, Rgb(64, 64, 64)},
            {578, 316, Rgb(255, 255, 255)},
            {577, 315, kFace},
            {82, 287, Rgb(135, 0, 0)},
            {106, 287, Rgb(255, 135, 0)},
            {86, 291, Rgb(39, 0, 0)},
            {91, 291, Rgb(39, 0, 0)},
            {110, 291, Rgb(255, 39, 0)},
            {85, 291, Rgb(255, 0, 0)},
            {80, 285, Rgb(255, 255, 255)},
            {103, 284, Rgb(128, 128, 128)},
            {104, 285, Rgb(64, 64, 64)},
            {191, 37, Rgb(235, 235, 255)},
            {189, 35, Rgb(240, 240, 240)},
            {211, 69, Rgb(150, 150, 150)},
            {243, 35, Rgb(150, 150, 150)},
            {265, 69, Rgb(220, 220, 220)},
            {216, 35, Rgb(220, 220, 220)},
            {275, 13, Rgb(255, 255, 255)},
            {572, 310, Rgb(64, 64, 64)},
            {280, 18, Rgb(128, 128, 128)},
            {290, 300, Rgb(245, 245, 255)},
            {285, 23, Rgb(0, 0, 0)},
        };
        for (const Ref& r : refs)
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    // One logical pixel covers a 2 x 2 block: (584, 322) becomes columns 1168 and
                    // 1169 in rows 644 and 645, the last ones of the image.
                    const int x = 2 * r.x + dx, y = 2 * r.y + dy;
                    QVERIFY2(At(img, x, y) == (r.colour & 0xFFFFFF),
                             qPrintable(QString("device (%1, %2) of logical (%3, %4) is %5, expected %6")
                                            .arg(x)
                                            .arg(y)
                                            .arg(r.x)
                                            .arg(r.y)
                                            .arg(Describe(img.pixel(x, y)))
                                            .arg(Describe(r.colour))));
                }
        dlg->DestroyWindow();
    }

    // Text is rasterised at the device resolution, at twice its logical size.
    void textAtRatioTwoIsDrawnAtTheFinerResolution() {
        auto dlg = OpenMainWindow();
        Prepare(*dlg, Look::Board4);
        const QImage logical = kit::testing::RenderClientAt(*dlg, 1, false);
        const QImage device = kit::testing::RenderClientAt(*dlg, 2, false);
        const CRect areas[] = {dlg->m_rectButton[CGameDlg::kButtonParams], CRect(13, 13, 97, 35),
                               dlg->Game().m_field.Cell(0, 0).m_rect};
        for (CRect r : areas) {
            // Keeps the frames out, whose dark lines would otherwise count as ink and hide the
            // size of the text.
            r.DeflateRect(2);
            QVERIFY2(MixedBlocks(device, r) >= 10,
                     qPrintable(QString("text at (%1, %2) is enlarged").arg(r.left).arg(r.top)));
            const CRect small = InkBounds(logical, r);
            const CRect big = InkBounds(device, CRect(2 * r.left, 2 * r.top, 2 * r.right, 2 * r.bottom));
            // Without ink at ratio 1 there would be no size to double, and the comparison below
            // would mean nothing.
            QVERIFY(!small.IsRectEmpty());
            // Glyph edges round differently at each resolution, so a little slack is allowed: ink
            // 9 high at ratio 1 may be 16 to 20 high at ratio 2.
            QVERIFY2(std::abs(big.Height() - 2 * small.Height()) <= 2 && std::abs(big.Width() - 2 * small.Width()) <= 3,
                     qPrintable(QString("ink %1 x %2 at ratio 1, %3 x %4 at ratio 2")
                                    .arg(small.Width())
                                    .arg(small.Height())
                                    .arg(big.Width())
                                    .arg(big.Height())));
        }
        dlg->DestroyWindow();
    }

    void fillsAreTheLogicalPictureAtDevicePixels_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<Look>("look");
        // Four ratios by three looks make twelve rows, with names such as "1.25 4x4".
        for (qreal ratio : {2.0, 1.25, 1.5, 1.75}) {
            for (auto [name, look] :
                 {std::pair{"title", Look::Title}, std::pair{"4x4", Look::Board4}, std::pair{"10x10", Look::Board10}})
                QTest::addRow("%g %s", ratio, name) << ratio << look;
        }
    }

    void fillsAreTheLogicalPictureAtDevicePixels() {
        QFETCH(qreal, ratio);
        QFETCH(Look, look);
        auto dlg = OpenMainWindow();
        Prepare(*dlg, look);
        const QImage logical = kit::testing::RenderClientAt(*dlg, 1, false);
        const QImage device = kit::testing::RenderClientAt(*dlg, ratio, false);
        QCOMPARE(device.size(), QSize(qRound(585 * ratio), qRound(323 * ratio)));
        const Mismatch m = CompareSampled(logical, device, ratio, TextFree(logical, *dlg));
        QVERIFY2(m.count == 0, qPrintable(QString("%1 device pixels off (%2 show the background); first: %3")
                                              .arg(m.count)
                                              .arg(m.faceShowing)
                                              .arg(m.first)));
        dlg->DestroyWindow();
    }

    // At the screen's ratio, repainting just the invalidated parts leaves the
    // same picture as a full paint: no seam where an update region ends, and
    // no glyph fringe left out beside it.
    void partialRepaintsMatchAFullPaint() {
        auto dlg = OpenMainWindow();
        const qreal ratio = dlg->GetSafeHwnd()->devicePixelRatioF();
        // The board area has to be stored by a first paint before the game starts.
        kit::testing::RenderClient(*dlg, false);
        dlg->OnNewGame();
        // The one full paint that the updates below build on. They keep drawing into the same
        // image, so a seam left by an early one is still there at the end.
        QImage img = kit::testing::RenderClientAt(*dlg, ratio, false);
        kit::testing::RenderUpdate(*dlg, img);  // whatever the start left pending
        for (int tick = 0; tick < 12; ++tick) {
            QVERIFY(TickSecond(*dlg));
            kit::testing::RenderUpdate(*dlg, img);
        }
        // Moves repaint two cells and the moves box each.
        const int n = int(dlg->Game().m_nSize);
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < n; ++r) {
                const CRect& cell = dlg->Game().m_field.Cell(c, r).m_rect;
                // The board changes as the loop goes, so which clicks count as moves depends on
                // where the blank is by then.
                kit::testing::Click(*dlg, cell.CenterPoint());
                kit::testing::RenderUpdate(*dlg, img);
            }
        // Makes sure that at least one click moved a tile; otherwise the loop would have tested no
        // move repaint.
        QVERIFY(dlg->Game().m_nGameMoves > 0);

        // Painted last, from the state the updates ended in, and at the same ratio so that both
        // images can be indexed alike.
        const QImage full = kit::testing::RenderClientAt(*dlg, ratio, false);
        int differ = 0;
        QString first;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x) {
                const QRgb a = At(full, x, y), b = At(img, x, y);
                // The counter rises only for differing pixels, and its old value 0 picks out the
                // first of them for the message.
                if (a != b && differ++ == 0)
                    first = QString("(%1, %2): %3 after the updates, %4 painted whole")
                                .arg(x)
                                .arg(y)
                                .arg(Describe(b))
                                .arg(Describe(a));
            }
        QVERIFY2(differ == 0, qPrintable(QString("%1 device pixels differ; first %2").arg(differ).arg(first)));
        dlg->DestroyWindow();
    }
};

QTEST_MAIN(HiDpiTest)
#include "hidpi_test.moc"
