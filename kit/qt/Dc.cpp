// SPDX-License-Identifier: MIT
#include "kit/Dc.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRegion>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

#include "kit/Wnd.h"
#include "kit/qt/Convert.h"
#include "kit/qt/Font.h"
#include "kit/qt/Hooks.h"
#include "kit/qt/Image.h"
#include "kit/qt/PaintState.h"

using namespace kit_detail;

namespace kit_detail {

// ---- DC state -------------------------------------------------------------------------

struct DcData {
    QPainter* painter = nullptr;  // the window's active paint; null for a memory DC
    bool memory = false;
    CBitmap* bitmap = nullptr;    // memory DC: the selected bitmap
    const CFont* font = nullptr;  // null = default font
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    // A window's paint: Qt clips it to the update region, so a call drawing wholly
    // outside it is skipped, as the old platform's clipping did cheaply.
    // A paint of the whole window checks nothing.
    QRegion update;
    bool clipped = false;

    // One pixel of margin: on a fractionally scaled screen an edge that falls inside a
    // device pixel reaches the pixel that the region's edge shares with it.
    bool Visible(const QRect& bounds) const {
        // QRegion tests its bounding rectangle first, and stops there for a single one.
        return !clipped || update.intersects(bounds.normalized().adjusted(-1, -1, 1, 1));
    }
    // Null when nothing drawn there can show.
    QPainter* PainterFor(const QRect& bounds) const { return Visible(bounds) ? painter : nullptr; }
};

// A null font, or one without data, means the default font, which SelectObject stores as null too.
static const FontData& CurrentFont(const DcData& d) {
    if (d.font && d.font->Data()) return *d.font->Data();
    return *DefaultFont()->Data();
}

// Exact one-pixel fills: no antialiasing, plain source-over of an opaque colour.
static void Fill(QPainter* p, const QRect& r, COLORREF clr) {
    if (p && r.width() != 0 && r.height() != 0) p->fillRect(r.normalized(), ToColor(clr));
}

// Top row and left column without their last pixel in tl, right column and bottom row
// whole in br.
template <class FillFn>
static void Ring(const CRect& r, COLORREF tl, COLORREF br, FillFn fill) {
    fill(CRect(r.left, r.top, r.right - 1, r.top + 1), tl);
    fill(CRect(r.left, r.top, r.left + 1, r.bottom - 1), tl);
    fill(CRect(r.right - 1, r.top, r.right, r.bottom), br);
    fill(CRect(r.left, r.bottom - 1, r.right, r.bottom), br);
}

}  // namespace kit_detail

// ---- CDC -------------------------------------------------------------------------------

CDC::CDC() : m_pData(std::make_unique<DcData>()) {}

CDC::~CDC() = default;

BOOL CDC::CreateCompatibleDC(CDC*) {
    m_pData->memory = true;
    m_pData->bitmap = nullptr;
    return TRUE;
}

BOOL CDC::DeleteDC() {
    const bool was = m_pData->memory || m_pData->painter;
    m_pData->memory = false;
    m_pData->painter = nullptr;
    m_pData->bitmap = nullptr;
    return was;
}

void CDC::FillSolidRect(const CRect& rect, COLORREF clr) {
    const QRect r = ToQRect(rect);
    m_pData->bkColor = clr;
    Fill(m_pData->PainterFor(r), r, clr);
    if (g_kitHooks) g_kitHooks->AreaFilled(r);
}

void CDC::Draw3dRect(const CRect& rect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    // As four fills, so the background colour ends as the bottom-right colour.
    Ring(rect, clrTopLeft, clrBottomRight, [this](const CRect& r, COLORREF c) { FillSolidRect(r, c); });
}

BOOL CDC::DrawEdge(CRect* lpRect, UINT nEdge, UINT) {
    if (!lpRect) return FALSE;
    QPainter* p = m_pData->PainterFor(ToQRect(*lpRect));
    const auto ring = [p](const CRect& r, COLORREF tl, COLORREF br) {
        if (r.Width() > 0 && r.Height() > 0)
            Ring(r, tl, br, [p](const CRect& s, COLORREF c) { Fill(p, ToQRect(s), c); });
    };
    const COLORREF light = GetSysColor(COLOR_3DLIGHT), dark = GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF hilight = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    const bool raised = nEdge == EDGE_RAISED;
    CRect r = *lpRect;
    ring(r, raised ? light : shadow, raised ? dark : hilight);
    r.DeflateRect(1);
    ring(r, raised ? hilight : dark, raised ? shadow : light);
    return TRUE;
}

namespace {

// A line of text shaped once per font and text: the same labels and numbers come
// back at every paint, and shaping them again would be most of a paint's cost.
struct ShapedLine {
    QList<QGlyphRun> runs;
    int width = 0;
    qreal ascent = 0;
    // Underline and strike-out lines (glyph runs carry none): top relative to the
    // baseline, and their thickness.
    std::vector<qreal> decorations;
    qreal thickness = 0;
};

const ShapedLine& Shaped(const FontData& fd, const QString& text) {
    static auto& cache = *new QHash<QPair<int, QString>, ShapedLine>;
    const auto key = qMakePair(fd.id, text);
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    if (cache.size() > 4096) cache.clear();
    ShapedLine shaped;
    QTextLayout layout(text, fd.font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    shaped.runs = layout.glyphRuns();
    if (fd.font.underline() || fd.font.strikeOut()) {
        const QFontMetricsF m(fd.font);
        const qreal thickness = std::max<qreal>(1, m.lineWidth());
        if (fd.font.underline()) shaped.decorations.push_back(m.underlinePos());
        if (fd.font.strikeOut()) shaped.decorations.push_back(-m.strikeOutPos());
        shaped.thickness = thickness;
    }
    shaped.ascent = line.isValid() ? line.ascent() : 0;
    // The line's advance is the text's width as QFontMetrics gives it, without
    // shaping the text a second time.
    shaped.width = line.isValid() ? qRound(line.horizontalAdvance()) : QFontMetrics(fd.font).horizontalAdvance(text);
    return *cache.insert(key, std::move(shaped));
}

// Draws with the baseline where the old text output put it: the font's whole-pixel
// ascent below the top of the cell.
void DrawShaped(QPainter* p, const ShapedLine& shaped, int x, int top, int ascent) {
    // A glyph run is placed relative to the top of its layout, whose baseline lies shaped.ascent
    // lower. With top 10, ascent 12 and a layout ascent of 11.6, the origin is 10.4 and the
    // baseline falls on 22.
    for (const QGlyphRun& run : shaped.runs) p->drawGlyphRun(QPointF(x, top + ascent - shaped.ascent), run);
    for (const qreal offset : shaped.decorations)
        p->fillRect(QRectF(x, top + ascent + offset, shaped.width, shaped.thickness), p->pen().color());
}

}  // namespace

// Draws one shaped line in its cell at (x, y): the background first when OPAQUE.
// `given` is DrawText's rectangle, for the recorder.
static void DrawLine(DcData& d, QPainter* p, const FontData& fd, const ShapedLine& shaped, const QString& text, int x,
                     int y, const QRect& given) {
    const int cell = fd.ascent + fd.descent;
    const QRect box(x, y, shaped.width, cell);
    // A glyph's ink may stand out of its cell; a line's height around it is ample.
    if (!d.Visible(box.adjusted(-cell, -cell, cell, cell))) return;
    if (d.bkMode == OPAQUE) p->fillRect(box, ToColor(d.bkColor));
    p->setPen(ToColor(d.textColor));
    DrawShaped(p, shaped, x, y, fd.ascent);
    if (g_kitHooks) g_kitHooks->TextDrawn(text, box, given, fd.font);
}

int CDC::DrawText(const CString& str, CRect* lpRect, UINT nFormat) {
    if (!lpRect) return 0;
    const FontData& fd = CurrentFont(*m_pData);
    const int lineHeight = fd.ascent + fd.descent;
    // Clipped to its rectangle, the text cannot show outside it.
    const QRect given = ToQRect(*lpRect);
    QPainter* p = m_pData->PainterFor(given);
    if (!p) return lineHeight;
    const QString text = StripMnemonics(ToQ(str)).remove(u'\r').replace(u'\n', u' ');
    const ShapedLine& shaped = Shaped(fd, text);
    const int x = nFormat & DT_CENTER ? lpRect->left + (lpRect->Width() - shaped.width) / 2 : lpRect->left;
    const int y = nFormat & DT_VCENTER ? lpRect->top + (lpRect->Height() - lineHeight) / 2 : lpRect->top;
    p->save();
    p->setClipRect(given, Qt::IntersectClip);
    DrawLine(*m_pData, p, fd, shaped, text, x, y, given);
    p->restore();
    return lineHeight;
}

BOOL CDC::TextOut(int x, int y, const CString& str) {
    QPainter* p = m_pData->painter;
    if (!p) return FALSE;
    const FontData& fd = CurrentFont(*m_pData);
    const QString text = ToQ(str);
    DrawLine(*m_pData, p, fd, Shaped(fd, text), text, x, y, QRect());
    return TRUE;
}

BOOL CDC::ExtTextOut(int x, int y, UINT, const CRect* lpRect, const CString& str) {
    QPainter* p = m_pData->painter;
    if (!lpRect || !p) return TextOut(x, y, str);
    if (!m_pData->Visible(ToQRect(*lpRect))) return TRUE;
    p->save();
    p->setClipRect(ToQRect(*lpRect), Qt::IntersectClip);
    const BOOL done = TextOut(x, y, str);
    p->restore();
    return done;
}

CSize CDC::GetTextExtent(const CString& str) const {
    const FontData& fd = CurrentFont(*m_pData);
    // Uses the same shaped width as TextOut, so measuring first also prepares the line for
    // drawing.
    return CSize{Shaped(fd, ToQ(str)).width, fd.ascent + fd.descent};
}

COLORREF CDC::SetTextColor(COLORREF clr) { return std::exchange(m_pData->textColor, clr); }
COLORREF CDC::SetBkColor(COLORREF clr) { return std::exchange(m_pData->bkColor, clr); }
COLORREF CDC::GetBkColor() const { return m_pData->bkColor; }

int CDC::SetBkMode(int nMode) {
    // An unknown mode changes nothing and returns 0.
    if (nMode != TRANSPARENT && nMode != OPAQUE) return 0;
    return std::exchange(m_pData->bkMode, nMode);
}

CFont* CDC::SelectObject(CFont* pFont) {
    CFont* previous = const_cast<CFont*>(m_pData->font ? m_pData->font : DefaultFontObject());
    if (!pFont) return nullptr;
    m_pData->font = pFont == DefaultFontObject() ? nullptr : pFont;
    return previous;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    if (!m_pData->memory || (pBitmap && !pBitmap->Data())) return nullptr;
    CBitmap* previous = m_pData->bitmap;
    m_pData->bitmap = pBitmap;
    return previous;
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
    if (dwRop != SRCCOPY || !pSrcDC) return FALSE;
    DcData* src = pSrcDC->m_pData.get();
    if (!src->memory || !src->bitmap || !src->bitmap->Data()) return FALSE;
    QPainter* p = m_pData->painter;
    if (!p) return FALSE;
    const QImage& img = src->bitmap->Data()->image;
    // Only the part of the source that exists is copied.
    QRect source = QRect(xSrc, ySrc, nWidth, nHeight).intersected(img.rect());
    if (source.isEmpty()) return TRUE;
    const QPoint target(x + source.left() - xSrc, y + source.top() - ySrc);
    if (!m_pData->Visible(QRect(target, source.size()))) return TRUE;
    const auto mode = p->compositionMode();
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawImage(target, img, source);
    p->setCompositionMode(mode);
    return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
    QPainter* p = m_pData->painter;
    if (!p || !hIcon) return FALSE;
    if (!m_pData->Visible(QRect(QPoint(x, y), hIcon->big.size()))) return TRUE;
    p->drawImage(QPoint(x, y), hIcon->big);
    return TRUE;
}

// ---- CPaintDC ------------------------------------------------------------------------

CPaintDC::CPaintDC(CWnd* pWnd) {
    if (!pWnd) return;
    const PaintState& paint = PaintOf(*pWnd);
    m_pData->painter = paint.activePainter;
    m_pData->update = paint.activeRegion;
    QWidget* w = pWnd->GetSafeHwnd();
    const bool whole =
        w && paint.activeRegion.rectCount() == 1 && paint.activeRegion.boundingRect().contains(w->rect());
    m_pData->clipped = m_pData->painter && !whole;
}
