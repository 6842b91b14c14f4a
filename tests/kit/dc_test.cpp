// SPDX-License-Identifier: MIT
// Drawing: exact 3-D edges and fills, text clipping and background, fonts as asked, bitmaps.
#include <QtTest>

#include "Support.h"

namespace {

// Checks drawing calls by their pixels. A test gives Paint a lambda of drawing calls; Paint shows
// it to the client area of a short-lived CPaintProbe through WM_PAINT and returns the image, whose
// pixels are then compared without their alpha byte. The font tests need no window: they select a
// font into a memory DC and compare its measurements with what the kit resolved. The region test
// keeps one window open and holds many partial paints against a single whole one.
constexpr COLORREF kMark = RGB(1, 2, 3);
// kLight has the same value as kFace, the dialog's own background, so a light edge drawn straight
// on the face could not be told from no edge at all.
constexpr COLORREF kLight = RGB(212, 208, 200), kHigh = RGB(255, 255, 255);
constexpr COLORREF kShadow = RGB(128, 128, 128), kDark = RGB(64, 64, 64);

// Runs the drawing synchronously, so lambdas may capture locals of the test by reference and hand
// values back through them. The DC exists only during the paint, so its state has to be read
// inside the lambda. A QCOMPARE that fails in there returns from the lambda alone; the failure is
// recorded and the caller goes on to its pixel checks.
QImage Paint(std::function<void(CDC&)> f) {
    CPaintProbe dlg;
    dlg.paint = std::move(f);
    dlg.Create();
    QImage img = kit::testing::RenderClient(dlg, false);
    dlg.DestroyWindow();
    return img;
}

}  // namespace

// QtTest runs the private slots as tests, except that a slot ending in _data fills the table for
// the slot of the same name without the suffix. Renaming one of a pair without the other breaks
// the link.
class DcTest : public QObject {
    Q_OBJECT
private slots:
    void drawEdge_data();
    void drawEdge();
    void draw3dRectCornersAndBkColour();
    void fillIsExactAndSharp();
    void drawTextClipsToItsRectangle();
    void textOutOpaqueFillsExtent();
    void fontCellAndWidthAsAsked_data();
    void fontCellAndWidthAsAsked();
    void defaultFontIsOldSystemFont();
    void bitBltCopiesBitmap();
    void paintOfARegionChangesItAlone();
};

// Right and bottom are exclusive, so the outer ring's last column is 11 and its last row 10. The
// rows pin down who owns the corners: the bottom-right colour takes top-right and bottom-left, as
// with (11, 3) and (2, 10), which are dark on a raised edge.
void DcTest::drawEdge_data() {
    QTest::addColumn<UINT>("edge");
    QTest::addColumn<QPoint>("pt");
    QTest::addColumn<COLORREF>("colour");
    // Rectangle (2, 3, 12, 11): outer ring at its border, inner ring one pixel in.
    const struct {
        const char* name;
        UINT edge;
        QPoint pt;
        COLORREF c;
    } cases[] = {
        {"raised outer top-left", EDGE_RAISED, {2, 3}, kLight},
        {"raised outer top row", EDGE_RAISED, {6, 3}, kLight},
        {"raised outer top-right", EDGE_RAISED, {11, 3}, kDark},
        {"raised outer left col", EDGE_RAISED, {2, 7}, kLight},
        {"raised outer bottom-left", EDGE_RAISED, {2, 10}, kDark},
        {"raised outer bottom-right", EDGE_RAISED, {11, 10}, kDark},
        {"raised inner top-left", EDGE_RAISED, {3, 4}, kHigh},
        {"raised inner top-right", EDGE_RAISED, {10, 4}, kShadow},
        {"raised inner bottom-left", EDGE_RAISED, {3, 9}, kShadow},
        {"raised inner bottom-right", EDGE_RAISED, {10, 9}, kShadow},
        {"raised inside untouched", EDGE_RAISED, {6, 6}, kMark},
        {"raised outside untouched", EDGE_RAISED, {12, 11}, kFace},
        {"sunken outer top-left", EDGE_SUNKEN, {2, 3}, kShadow},
        {"sunken outer top-right", EDGE_SUNKEN, {11, 3}, kHigh},
        {"sunken outer bottom-left", EDGE_SUNKEN, {2, 10}, kHigh},
        {"sunken outer bottom-right", EDGE_SUNKEN, {11, 10}, kHigh},
        {"sunken inner top-left", EDGE_SUNKEN, {3, 4}, kDark},
        {"sunken inner top row", EDGE_SUNKEN, {7, 4}, kDark},
        {"sunken inner top-right", EDGE_SUNKEN, {10, 4}, kLight},
        {"sunken inner bottom-left", EDGE_SUNKEN, {3, 9}, kLight},
        {"sunken inner bottom-right", EDGE_SUNKEN, {10, 9}, kLight},
        {"sunken inside untouched", EDGE_SUNKEN, {4, 5}, kMark},
    };
    for (const auto& c : cases) QTest::newRow(c.name) << c.edge << c.pt << c.c;
}

void DcTest::drawEdge() {
    QFETCH(UINT, edge);
    QFETCH(QPoint, pt);
    QFETCH(COLORREF, colour);
    const QImage img = Paint([edge](CDC& dc) {
        CRect r(2, 3, 12, 11);
        // The mark colour goes under the edge first. Without it the kLight pixels would pass on
        // the bare face, and the inside could not be shown to be untouched.
        dc.FillSolidRect(r, kMark);
        // Must come after FillSolidRect, which sets the background colour itself and would
        // overwrite this value.
        dc.SetBkColor(RGB(9, 9, 9));
        dc.DrawEdge(&r, edge, BF_RECT);
        QCOMPARE(dc.GetBkColor(), RGB(9, 9, 9));  // edges leave the background colour alone
        QCOMPARE(r, CRect(2, 3, 12, 11));         // and the rectangle
    });
    QCOMPARE(Px(img, pt.x(), pt.y()), Rgb(colour));
}

// The rectangle covers columns 10 to 14 and rows 10 to 13. The top row is therefore tl from 10 to
// 13 with br at 14, and the left column is tl from 10 to 12 with br at 13.
void DcTest::draw3dRectCornersAndBkColour() {
    const COLORREF tl = RGB(255, 0, 0), br = RGB(0, 0, 255);
    COLORREF bkAfter = 0;
    const QImage img = Paint([&](CDC& dc) {
        dc.Draw3dRect(CRect(10, 10, 15, 14), tl, br);
        bkAfter = dc.GetBkColor();
    });
    // Top row and left column without their last pixel; br owns top-right and bottom-left.
    QCOMPARE(Px(img, 10, 10), Rgb(tl));
    QCOMPARE(Px(img, 13, 10), Rgb(tl));
    QCOMPARE(Px(img, 14, 10), Rgb(br));
    QCOMPARE(Px(img, 10, 12), Rgb(tl));
    QCOMPARE(Px(img, 10, 13), Rgb(br));
    QCOMPARE(Px(img, 14, 13), Rgb(br));
    QCOMPARE(Px(img, 12, 12), Rgb(kFace));
    // Column 15 is the exclusive right side, the first pixel that must stay clear.
    QCOMPARE(Px(img, 15, 10), Rgb(kFace));
    QCOMPARE(bkAfter, br);  // built from fills, which set the background colour
}

void DcTest::fillIsExactAndSharp() {
    const COLORREF c = RGB(37, 91, 203);
    const QImage img = Paint([&](CDC& dc) { dc.FillSolidRect(CRect(20, 5, 27, 8), c); });
    int exact = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = Px(img, x, y);
            const bool inside = x >= 20 && x < 27 && y >= 5 && y < 8;
            QCOMPARE(p, inside ? Rgb(c) : Rgb(kFace));
            // Counts the pixels expected inside, 7 columns by 3 rows. Without the final check for
            // 21, an image too small to hold the rectangle would pass with nothing tested.
            exact += inside;
        }
    QCOMPARE(exact, 21);
}

void DcTest::drawTextClipsToItsRectangle() {
    const QImage img = Paint([](CDC& dc) {
        // In opaque mode the box behind the text would colour pixels too, and inside would be true
        // even if no glyph had been drawn.
        dc.SetBkMode(TRANSPARENT);
        CRect r(10, 10, 30, 40);
        dc.DrawText(CString("WWWWWWWWWW"), &r, DT_LEFT | DT_SINGLELINE);
    });
    bool outside = false, inside = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Whatever differs from the face counts as ink, so softened glyph edges that stray
            // outside the rectangle are caught as well.
            if (Px(img, x, y) == Rgb(kFace)) continue;
            (x >= 10 && x < 30 && y >= 10 && y < 40 ? inside : outside) = true;
        }
    QVERIFY(inside);
    QVERIFY(!outside);
}

// Spaces have no ink, so what shows is the background box alone. With a height of 16 it covers
// rows 6 to 21: the far corner is tested at 5 + cx - 1 and row 21, and the first clear pixels at
// column 5 + cx and row 22.
void DcTest::textOutOpaqueFillsExtent() {
    CSize extent;
    const QImage opaque = Paint([&](CDC& dc) {
        dc.SetBkColor(RGB(255, 0, 0));
        extent = dc.GetTextExtent(CString("   "));
        dc.TextOut(5, 6, CString("   "));
    });
    QVERIFY(extent.cx > 0);
    QCOMPARE(extent.cy, 16);  // the default font's cell
    QCOMPARE(Px(opaque, 5, 6), Rgb(RGB(255, 0, 0)));
    QCOMPARE(Px(opaque, 5 + extent.cx - 1, 6 + extent.cy - 1), Rgb(RGB(255, 0, 0)));
    QCOMPARE(Px(opaque, 5 + extent.cx, 6), Rgb(kFace));
    QCOMPARE(Px(opaque, 5, 6 + extent.cy), Rgb(kFace));
    // The same call in transparent mode must leave the face as it was, which shows that the red
    // above came from the background mode and not from the text.
    const QImage transparent = Paint([&](CDC& dc) {
        dc.SetBkColor(RGB(255, 0, 0));
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(5, 6, CString("   "));
    });
    QCOMPARE(Px(transparent, 5, 6), Rgb(kFace));
}

void DcTest::fontCellAndWidthAsAsked_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("weight");
    // Three faces, 15 heights and 4 widths give 180 rows. An empty face becomes a null name in the
    // test, and width 0 leaves the width to the font, so it is not checked.
    for (const char* face : {"", "Arial Cyr", "Times New Roman Cyr"})
        for (int h : {12, 14, 15, 18, 19, 22, 24, 26, 28, 30, 32, 40, 55, 80, 120})
            for (int w : {0, 6, 9, 12})
                QTest::addRow("%s h%d w%d", *face ? face : "default", h, w) << QString(face) << h << w << 400;
    QTest::newRow("bold 28") << QString() << 28 << 0 << 600;
    QTest::newRow("light underline 18") << QString("Times New Roman Cyr") << 18 << 0 << 200;
}

void DcTest::fontCellAndWidthAsAsked() {
    QFETCH(QString, face);
    QFETCH(int, height);
    QFETCH(int, width);
    QFETCH(int, weight);
    // Named so that it outlives the CreateFont call, which gets a pointer into its bytes.
    const QByteArray f = face.toLatin1();
    CFont font;
    QVERIFY(font.CreateFont(height, width, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                            face.isEmpty() ? nullptr : f.constData()));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* old = dc.SelectObject(&font);
    const kit::testing::FontCell cell = kit::testing::ResolvedFont(font);
    // One pixel of slack either way: asked for 15, a cell of 14 to 16 will do. The text extent
    // further down has no slack, because it must agree with the cell really resolved and not with
    // the height asked for.
    QVERIFY2(std::abs(cell.height - height) <= 1, qPrintable(QString("cell %1").arg(cell.height)));
    if (width > 0) QVERIFY2(std::abs(cell.avgWidth - width) <= 1, qPrintable(QString("avg %1").arg(cell.avgWidth)));
    QCOMPARE(dc.GetTextExtent(CString("x")).cy, cell.height);
    const QString family = kit::testing::QtFont(font).family();
    QCOMPARE(family, face.startsWith("Times") ? QString("Liberation Serif") : QString("Liberation Sans"));
    // SelectObject returns what was selected until then, so putting the old font back must hand
    // back this very object.
    QCOMPARE(dc.SelectObject(old), &font);
}

void DcTest::defaultFontIsOldSystemFont() {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // The font a selection hands back is the stock font, and selected again it
    // measures as the stock font.
    CFont other;
    other.CreateFont(30, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, nullptr);
    CFont* stock = dc.SelectObject(&other);
    QVERIFY(stock);
    QCOMPARE(dc.SelectObject(stock), &other);
    QCOMPARE(dc.GetTextExtent(CString("x")).cy, 16);
    const kit::testing::FontCell cell = kit::testing::ResolvedFont(*stock);
    QCOMPARE(cell.height, 16);
    QCOMPARE(cell.avgWidth, 7);
    QCOMPARE(cell.weight, 700);
    QCOMPARE(dc.SetTextColor(RGB(0, 0, 0)), RGB(0, 0, 0));  // the setters return what was set before
    QCOMPARE(dc.GetBkColor(), RGB(255, 255, 255));
    QCOMPARE(dc.SetBkMode(OPAQUE), OPAQUE);
    // A 73-character line of help text fits a 526-pixel window from x = 7.
    const CString line(std::string(73, 'a'));
    // That leaves 519 pixels for the text. At the average width of 7 the line takes 511 and fits;
    // at 8 it would take 584 and run over.
    QVERIFY(7 + dc.GetTextExtent(line).cx <= 526);
}

void DcTest::bitBltCopiesBitmap() {
    CBitmap missing;
    QVERIFY(!missing.LoadBitmap(991));
    const QImage img = Paint([](CDC& dc) {
        CBitmap bmp;
        QVERIFY(bmp.LoadBitmap(990));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(bmp.GetSize(), (CSize{3, 2}));
        CDC mem;
        mem.CreateCompatibleDC(&dc);
        CBitmap* old = mem.SelectObject(&bmp);
        dc.BitBlt(40, 20, 3, 2, &mem, 0, 0, SRCCOPY);
        // Starts at source pixel (1, 1), so white and then red from the second row must arrive at
        // (50, 20) and (51, 20). An ignored source offset would bring red and green instead.
        dc.BitBlt(50, 20, 2, 1, &mem, 1, 1, SRCCOPY);  // a part of it
        QCOMPARE(mem.SelectObject(old), &bmp);
        mem.DeleteDC();
    });
    QCOMPARE(Px(img, 40, 20), Q(qRgb(255, 0, 0)));
    QCOMPARE(Px(img, 41, 20), Q(qRgb(0, 255, 0)));
    QCOMPARE(Px(img, 42, 20), Q(qRgb(0, 0, 255)));
    QCOMPARE(Px(img, 40, 21), Q(qRgb(0, 0, 255)));
    QCOMPARE(Px(img, 41, 21), Q(qRgb(255, 255, 255)));
    QCOMPARE(Px(img, 43, 20), Rgb(kFace));
    QCOMPARE(Px(img, 50, 20), Q(qRgb(255, 255, 255)));
    QCOMPARE(Px(img, 51, 20), Q(qRgb(255, 0, 0)));
    QCOMPARE(Px(img, 50, 21), Rgb(kFace));
}

// Every kind of drawing call, painted into one small region at a time: each
// region comes out as in a whole paint, and nothing outside it changes. The
// regions tile the window, so each call's bounds are cut every way: italic
// overhang, text standing out of its rectangle, edges, lines and copies.
void DcTest::paintOfARegionChangesItAlone() {
    // One window serves the whole paint and the partial ones, so the same handler runs each time
    // and only the region differs.
    CPaintProbe dlg;
    dlg.paint = [](CDC& dc) {
        dc.FillSolidRect(CRect(3, 3, 43, 15), RGB(200, 30, 30));
        dc.Draw3dRect(CRect(50, 4, 80, 24), RGB(10, 200, 10), RGB(10, 10, 200));
        CRect edge(90, 4, 140, 30);
        dc.DrawEdge(&edge, EDGE_SUNKEN, BF_RECT);
        CFont big;
        big.CreateFont(24, 0, 0, 0, FW_BOLD, TRUE, TRUE, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Times New Roman Cyr");
        CFont* old = dc.SelectObject(&big);
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(13, 26, CString::FromUtf8("fЖук jf"));
        CRect narrow(60, 40, 70, 54);  // far narrower than its text
        dc.DrawText(CString("WWWWWW"), &narrow, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        const CRect column(20, 40, 50, 54);
        dc.ExtTextOut(10, 40, ETO_CLIPPED, &column, CString("WWWWWW"));
        // The big font is a local of this handler, so it is deselected before it goes out of
        // scope. The text drawn after this uses the default font again.
        dc.SelectObject(old);
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(RGB(255, 255, 0));
        CRect line(4, 56, 60, 90);
        dc.DrawText(CString("ab cd"), &line, DT_LEFT | DT_SINGLELINE);
        CBitmap bmp;
        bmp.LoadBitmap(990);
        CDC mem;
        mem.CreateCompatibleDC(&dc);
        CBitmap* previous = mem.SelectObject(&bmp);
        dc.BitBlt(100, 80, 3, 2, &mem, 0, 0, SRCCOPY);
        mem.SelectObject(previous);
    };
    QVERIFY(dlg.Create());
    const QImage whole = kit::testing::RenderClient(dlg, false);
    // Differs from the face and from the solid colours in the handler, so a pixel left alone can
    // be told from a painted one.
    const QRgb mark = qRgb(1, 2, 3);
    std::vector<QRegion> regions;
    const int step = 6;
    for (int y = 0; y < whole.height(); y += step)
        for (int x = 0; x < whole.width(); x += step) regions.emplace_back(x, y, step, step);
    // The bounding box of the pair is 92 by 17 pixels, but the region holds just 9 + 4 = 13 of
    // them. Clipping to the box instead of the region would change the pixels between the pieces.
    regions.push_back(QRegion(10, 30, 3, 3) + QRegion(100, 45, 2, 2));  // two pieces at once
    for (const QRegion& region : regions) {
        QImage img(whole.size(), QImage::Format_RGB32);
        img.fill(mark);
        kit::testing::RenderRegion(dlg, img, region);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // Inside the region the pixel must match the whole paint, elsewhere the mark.
                // Tiles on the right and bottom may reach past the image; the loops stop at its
                // size, so the excess is not looked at.
                const QRgb want = region.contains(QPoint(x, y)) ? Px(whole, x, y) : Q(mark);
                if (Px(img, x, y) != want)
                    QFAIL(qPrintable(QString("region at (%1, %2): pixel (%3, %4) is %5, expected %6")
                                         .arg(region.boundingRect().x())
                                         .arg(region.boundingRect().y())
                                         .arg(x)
                                         .arg(y)
                                         .arg(Px(img, x, y), 6, 16, QChar('0'))
                                         .arg(want, 6, 16, QChar('0'))));
            }
    }
    dlg.DestroyWindow();
}

QTEST_MAIN(DcTest)
#include "dc_test.moc"
