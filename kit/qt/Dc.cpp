// SPDX-License-Identifier: MIT
#include "kit/Dc.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

#include "kit/Wnd.h"
#include "kit/qt/Convert.h"
#include "kit/qt/DcData.h"
#include "kit/qt/Font.h"
#include "kit/qt/Hooks.h"
#include "kit/qt/Image.h"
#include "kit/qt/PaintState.h"

using namespace kit_detail;

namespace kit_detail {

// ---- DC state -------------------------------------------------------------------------

QPainter* DcData::Painter() {
    if (!valid) return nullptr;
    if (!memory) return painter;
    if (!bitmap || !bitmap->Data() || bitmap->Data()->image.isNull()) return nullptr;
    if (!memPainter) {
        memPainter = std::make_unique<QPainter>(&bitmap->Data()->image);
        fontApplied = false;
    }
    return memPainter.get();
}

void DcData::EndMemPainter() {
    if (memPainter) {
        memPainter->end();
        memPainter.reset();
    }
    fontApplied = false;
}

void DcData::ApplyFont(QPainter* p, const QFont& font) {
    if (fontApplied && appliedFont.isCopyOf(font)) return;
    p->setFont(font);
    appliedFont = font;
    fontApplied = true;
}

// One pixel of margin: on a fractionally scaled screen an edge that falls inside a
// device pixel reaches the pixel that the region's edge shares with it.
bool DcData::Visible(const QRect& bounds) const {
    // QRegion tests its bounding rectangle first, and stops there for a single one.
    return !clipped || update.intersects(bounds.normalized().adjusted(-1, -1, 1, 1));
}

QPainter* DcData::PainterFor(const QRect& bounds) { return Visible(bounds) ? Painter() : nullptr; }

static const FontData& CurrentFont(const DcData& d) {
    if (d.font && d.font->Data()) return *d.font->Data();
    return *DefaultFont()->Data();
}

// Exact one-pixel fills: no antialiasing, plain source-over of an opaque colour.
static void Fill(QPainter* p, int x, int y, int cx, int cy, COLORREF clr) {
    if (!p) return;
    const QRect r = QRect(x, y, cx, cy).normalized();
    if (cx == 0 || cy == 0) return;
    p->fillRect(r, ToColor(clr));
}

static void Ring(QPainter* p, const CRect& r, COLORREF tl, COLORREF br, UINT sides) {
    const int w = r.Width(), h = r.Height();
    if (w <= 0 || h <= 0) return;
    if (sides & BF_TOP) Fill(p, r.left, r.top, w - 1, 1, tl);
    if (sides & BF_LEFT) Fill(p, r.left, r.top, 1, h - 1, tl);
    if (sides & BF_RIGHT) Fill(p, r.right - 1, r.top, 1, h, br);
    if (sides & BF_BOTTOM) Fill(p, r.left, r.bottom - 1, w, 1, br);
}

static void Shrink(CRect& r, UINT sides) {
    if (sides & BF_LEFT) ++r.left;
    if (sides & BF_TOP) ++r.top;
    if (sides & BF_RIGHT) --r.right;
    if (sides & BF_BOTTOM) --r.bottom;
}

}  // namespace kit_detail

// ---- CDC -------------------------------------------------------------------------------

CDC::CDC() : m_pData(std::make_unique<DcData>()) {}

CDC::~CDC() { m_pData->EndMemPainter(); }

BOOL CDC::CreateCompatibleDC(CDC*) {
    m_pData->EndMemPainter();
    m_pData->memory = true;
    m_pData->valid = true;
    m_pData->stockBitmap = std::make_unique<CBitmap>();
    m_pData->stockBitmap->CreateCompatibleBitmap(nullptr, 1, 1);
    m_pData->bitmap = m_pData->stockBitmap.get();
    return TRUE;
}

BOOL CDC::DeleteDC() {
    m_pData->EndMemPainter();
    const bool was = m_pData->valid;
    m_pData->valid = false;
    m_pData->painter = nullptr;
    m_pData->bitmap = nullptr;
    return was;
}

void CDC::FillSolidRect(const CRect& rect, COLORREF clr) {
    FillSolidRect(rect.left, rect.top, rect.Width(), rect.Height(), clr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    m_pData->bkColor = clr;
    Fill(m_pData->PainterFor(QRect(x, y, cx, cy)), x, y, cx, cy, clr);
    if (g_kitHooks) g_kitHooks->AreaFilled(QRect(x, y, cx, cy));
}

void CDC::Draw3dRect(const CRect& rect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    Draw3dRect(rect.left, rect.top, rect.Width(), rect.Height(), clrTopLeft, clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    // As four fills, so the background colour ends as the bottom-right colour.
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
    FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

BOOL CDC::DrawEdge(CRect* lpRect, UINT nEdge, UINT nFlags) {
    if (!lpRect) return FALSE;
    QPainter* p = m_pData->PainterFor(ToQRect(*lpRect));
    const COLORREF light = GetSysColor(COLOR_3DLIGHT), dark = GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF hilight = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    const UINT sides = nFlags & BF_RECT;
    CRect r = *lpRect;
    if (nEdge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        if (nEdge & BDR_RAISEDOUTER)
            Ring(p, r, light, dark, sides);
        else
            Ring(p, r, shadow, hilight, sides);
        Shrink(r, sides);
    }
    if (nEdge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
        if (nEdge & BDR_RAISEDINNER)
            Ring(p, r, hilight, shadow, sides);
        else
            Ring(p, r, dark, light, sides);
        Shrink(r, sides);
    }
    if ((nFlags & BF_MIDDLE) && !r.IsRectEmpty())
        Fill(p, r.left, r.top, r.Width(), r.Height(), GetSysColor(COLOR_BTNFACE));
    if (nFlags & BF_ADJUST) *lpRect = r;
    return TRUE;
}

namespace {

QString PrepareText(const CString& str, UINT nFormat) {
    QString t = ToQ(str);
    if (!(nFormat & DT_NOPREFIX)) t = StripMnemonics(t);
    return t;
}

QStringList SplitLines(const QString& text, UINT nFormat, const QFontMetrics& m, int width) {
    if (nFormat & DT_SINGLELINE) return {QString(text).remove(u'\r').replace(u'\n', u' ')};
    QStringList out;
    for (const QString& para : QString(text).remove(u'\r').split(u'\n')) {
        if (!(nFormat & DT_WORDBREAK)) {
            out << para;
            continue;
        }
        QString line;
        for (const QString& word : para.split(u' ')) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (!line.isEmpty() && m.horizontalAdvance(candidate) > width) {
                out << line;
                line = word;
            } else {
                line = candidate;
            }
        }
        out << line;
    }
    return out;
}

}  // namespace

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
    for (const QGlyphRun& run : shaped.runs) p->drawGlyphRun(QPointF(x, top + ascent - shaped.ascent), run);
    for (const qreal offset : shaped.decorations)
        p->fillRect(QRectF(x, top + ascent + offset, shaped.width, shaped.thickness), p->pen().color());
}

}  // namespace

int CDC::DrawText(const CString& str, CRect* lpRect, UINT nFormat) {
    if (!lpRect) return 0;
    const FontData& fd = CurrentFont(*m_pData);
    const int lineHeight = fd.ascent + fd.descent;
    // One line clipped to a rectangle that the update region misses: nothing to draw,
    // and its height needs no text.
    if ((nFormat & (DT_SINGLELINE | DT_CALCRECT | DT_NOCLIP)) == DT_SINGLELINE && !m_pData->Visible(ToQRect(*lpRect)))
        return lineHeight;
    const QFontMetrics m(fd.font);
    const QString text = PrepareText(str, nFormat);
    const QStringList lines = SplitLines(text, nFormat, m, lpRect->Width());
    const int total = lineHeight * int(lines.size());

    if (nFormat & DT_CALCRECT) {
        int widest = 0;
        for (const QString& l : lines) widest = std::max(widest, int(m.horizontalAdvance(l)));
        lpRect->right = lpRect->left + widest;
        lpRect->bottom = lpRect->top + total;
        return total;
    }
    QPainter* p = m_pData->Painter();
    if (!p) return total;
    // Clipped to its rectangle, the text cannot show outside it.
    if (!(nFormat & DT_NOCLIP) && !m_pData->Visible(ToQRect(*lpRect))) return total;

    int y = lpRect->top;
    if (nFormat & DT_SINGLELINE) {
        if (nFormat & DT_VCENTER)
            y = lpRect->top + (lpRect->Height() - lineHeight) / 2;
        else if (nFormat & DT_BOTTOM)
            y = lpRect->bottom - lineHeight;
    }
    m_pData->ApplyFont(p, fd.font);
    p->save();
    if (!(nFormat & DT_NOCLIP)) p->setClipRect(ToQRect(*lpRect), Qt::IntersectClip);
    p->setPen(ToColor(m_pData->textColor));
    for (const QString& line : lines) {
        const ShapedLine& shaped = Shaped(fd, line);
        const int w = shaped.width;
        int x = lpRect->left;
        if (nFormat & DT_CENTER)
            x = lpRect->left + (lpRect->Width() - w) / 2;
        else if (nFormat & DT_RIGHT)
            x = lpRect->right - w;
        // A glyph's ink may stand out of its cell; a line's height around it is ample.
        if (!m_pData->Visible(QRect(x, y, w, lineHeight).adjusted(-lineHeight, -lineHeight, lineHeight, lineHeight))) {
            y += lineHeight;
            continue;
        }
        if (m_pData->bkMode == OPAQUE) p->fillRect(QRect(x, y, w, lineHeight), ToColor(m_pData->bkColor));
        DrawShaped(p, shaped, x, y, fd.ascent);
        if (g_kitHooks) g_kitHooks->TextDrawn(line, QRect(x, y, w, lineHeight), ToQRect(*lpRect), fd.font);
        y += lineHeight;
    }
    p->restore();
    return total;
}

BOOL CDC::TextOut(int x, int y, const CString& str) {
    QPainter* p = m_pData->Painter();
    if (!p) return FALSE;
    const FontData& fd = CurrentFont(*m_pData);
    const ShapedLine& shaped = Shaped(fd, ToQ(str));
    const int cell = fd.ascent + fd.descent;
    if (!m_pData->Visible(QRect(x, y, shaped.width, cell).adjusted(-cell, -cell, cell, cell))) return TRUE;
    if (m_pData->bkMode == OPAQUE) p->fillRect(QRect(x, y, shaped.width, cell), ToColor(m_pData->bkColor));
    m_pData->ApplyFont(p, fd.font);
    p->setPen(ToColor(m_pData->textColor));
    DrawShaped(p, shaped, x, y, fd.ascent);
    if (g_kitHooks) g_kitHooks->TextDrawn(ToQ(str), QRect(x, y, shaped.width, cell), QRect(), fd.font);
    return TRUE;
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, const CRect* lpRect, const CString& str) {
    QPainter* p = m_pData->Painter();
    if (!(nOptions & ETO_CLIPPED) || !lpRect || !p) return TextOut(x, y, str);
    if (!m_pData->Visible(ToQRect(*lpRect))) return TRUE;
    p->save();
    p->setClipRect(ToQRect(*lpRect), Qt::IntersectClip);
    const BOOL done = TextOut(x, y, str);
    p->restore();
    return done;
}

CSize CDC::GetTextExtent(const CString& str) const {
    const FontData& fd = CurrentFont(*m_pData);
    return CSize{Shaped(fd, ToQ(str)).width, fd.ascent + fd.descent};
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const {
    if (!tm) return FALSE;
    const FontData& fd = CurrentFont(*m_pData);
    const QFontMetrics m(fd.font);
    tm->tmHeight = fd.ascent + fd.descent;
    tm->tmAscent = fd.ascent;
    tm->tmDescent = fd.descent;
    tm->tmInternalLeading = std::max(0, tm->tmHeight - fd.font.pixelSize());
    tm->tmExternalLeading = std::max(0, int(m.leading()));
    tm->tmAveCharWidth = fd.avgWidth;
    tm->tmMaxCharWidth = fd.maxWidth;
    tm->tmWeight = fd.weight;
    tm->tmItalic = fd.font.italic() ? 1 : 0;
    tm->tmUnderlined = fd.font.underline() ? 1 : 0;
    return TRUE;
}

COLORREF CDC::SetTextColor(COLORREF clr) { return std::exchange(m_pData->textColor, clr); }
COLORREF CDC::SetBkColor(COLORREF clr) { return std::exchange(m_pData->bkColor, clr); }
COLORREF CDC::GetBkColor() const { return m_pData->bkColor; }

int CDC::SetBkMode(int nMode) {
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
    if (!m_pData->memory || !pBitmap || !pBitmap->Data()) return nullptr;
    m_pData->EndMemPainter();
    CBitmap* previous = m_pData->bitmap;
    m_pData->bitmap = pBitmap;
    return previous;
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
    if (dwRop != SRCCOPY || !pSrcDC) return FALSE;
    DcData* src = pSrcDC->Data();
    if (!src->memory || !src->bitmap || !src->bitmap->Data()) return FALSE;
    src->EndMemPainter();  // what was drawn on the bitmap is in its pixels now
    QPainter* p = m_pData->Painter();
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
    QPainter* p = m_pData->Painter();
    if (!p || !hIcon) return FALSE;
    if (!m_pData->Visible(QRect(QPoint(x, y), hIcon->big.size()))) return TRUE;
    p->drawImage(QPoint(x, y), hIcon->big);
    return TRUE;
}

// ---- CPaintDC ------------------------------------------------------------------------

CPaintDC::CPaintDC(CWnd* pWnd) : m_pWnd(pWnd) {
    if (pWnd) {
        const PaintState& paint = PaintOf(*pWnd);
        m_pData->painter = paint.activePainter;
        m_pData->valid = m_pData->painter != nullptr;
        const QRegion& update = paint.activeRegion;
        m_pData->update = update;
        QWidget* w = pWnd->GetSafeHwnd();
        const bool whole = w && update.rectCount() == 1 && update.boundingRect().contains(w->rect());
        m_pData->clipped = m_pData->valid && !whole;
    }
}

CPaintDC::~CPaintDC() = default;
