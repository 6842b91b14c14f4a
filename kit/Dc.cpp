#include "kit/Dc.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "kit/Impl.h"
#include "kit/NearestFit.h"

using namespace kit_detail;

namespace kit_detail {

// ---- fonts -----------------------------------------------------------------------

static QString MapFace(const char* face) {
    const QString f = QString::fromLatin1(face ? face : "").trimmed().toLower();
    if (f.startsWith(QLatin1String("times new roman"))) return QStringLiteral("Liberation Serif");
    if (f.startsWith(QLatin1String("courier"))) return QStringLiteral("Liberation Mono");
    // "Arial Cyr", "MS Sans Serif", "San Serif Cyr", none, and anything else.
    return QStringLiteral("Liberation Sans");
}

// The faces hold every character of the program's code page, so no text needs glyphs
// from other fonts; without merging, a font is one face and costs one lookup.
static QFont::StyleStrategy FontStrategy() { return QFont::StyleStrategy(QFont::PreferMatch | QFont::NoFontMerging); }

static int CellHeight(const QFont& f) {
    const QFontMetrics m(f);
    return m.ascent() + m.descent();
}

static int AverageWidth(const QFont& f) { return QFontMetrics(f).averageCharWidth(); }

// Resolving a request measures the face several times, so each distinct request is
// resolved once for the life of the program, as the old font mapper did.
struct FontKey {
    int height, width, weight;
    bool italic, underline, strikeOut;
    QString face;
    bool operator<(const FontKey& o) const {
        return std::tie(height, width, weight, italic, underline, strikeOut, face) <
               std::tie(o.height, o.width, o.weight, o.italic, o.underline, o.strikeOut, o.face);
    }
};

// Cell height per pixel of size of the mapped faces (ascent plus descent of about
// 1.12 em): the first guess of the pixel size for a cell height, which the search
// around it corrects. A constant, so a request always resolves to the same size.
constexpr double kCellPerPixel = 1.12;

static void ResolveFont(FontData& d, int height, int width, int w, bool italic, bool underline, bool strikeOut,
                        const QString& face) {
    QFont f(face);
    f.setStyleHint(QFont::AnyStyle, FontStrategy());
    f.setKerning(false);  // the old text output did not kern
    f.setWeight(QFont::Weight(w));
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);

    // Pixel size: the old semantics ask for the cell (positive) or the em (negative).
    // The guess is nearly always exact or one off, and the size it picks is the one
    // drawn with, so checking it costs nothing extra.
    const int wantedCell = height > 0 ? height : (height == 0 ? 16 : 0);
    int px = -height;
    if (wantedCell > 0) {
        const int guess = std::max(1, int(std::lround(wantedCell / kCellPerPixel)));
        px = NearestFit(guess, wantedCell, 1, 4, [&](int p) {
            QFont t = f;
            t.setPixelSize(p);
            return CellHeight(t);
        });
    }
    f.setPixelSize(std::max(1, px));

    // Width: the average character width, reached by stretching the face; the width
    // grows in proportion to the stretch, so the first guess is nearly always the fit.
    if (width > 0) {
        const int natural = std::max(1, AverageWidth(f));
        const int guess = int(std::lround(100.0 * width / natural));
        if (guess != 100) {
            const int best = NearestFit(guess, width, 1, 4, [&](int s) {
                QFont t = f;
                t.setStretch(std::clamp(s, 1, 4000));
                return AverageWidth(t);
            });
            if (best != 100) f.setStretch(std::clamp(best, 1, 4000));
        }
    }

    const QFontMetrics m(f);
    d.font = f;
    d.ascent = m.ascent();
    d.descent = m.descent();
    d.avgWidth = m.averageCharWidth();
    d.maxWidth = m.maxWidth();
    d.weight = w;
}

void MakeFont(FontData& d, int height, int width, int weight, bool italic, bool underline,
              bool strikeOut, const char* face) {
    const int w = weight <= 0 ? 400 : std::clamp(weight, 1, 1000);
    static auto& cache = *new std::map<FontKey, FontData>;
    const FontKey key{height, width, w, italic, underline, strikeOut, MapFace(face)};
    auto it = cache.find(key);
    if (it == cache.end()) {
        static int nextId = 0;
        FontData resolved;
        ResolveFont(resolved, height, width, w, italic, underline, strikeOut, key.face);
        resolved.id = ++nextId;
        it = cache.emplace(key, std::move(resolved)).first;
    }
    d = it->second;
}

const CFont* DefaultFont() {
    // The old System font: cell 16, average width 7, bold.
    static CFont* font = [] {
        auto* f = new CFont;
        f->CreateFont(16, 7, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, nullptr);
        return f;
    }();
    return font;
}

QFont ControlFont() {
    // 8-point text at 96 dpi.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleStrategy(FontStrategy());
    f.setPixelSize(11);
    return f;
}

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

// ---- CFont ---------------------------------------------------------------------------

CFont::CFont() = default;
CFont::~CFont() = default;

BOOL CFont::CreateFont(int nHeight, int nWidth, int, int, int nWeight, BYTE bItalic, BYTE bUnderline,
                       BYTE cStrikeOut, BYTE, BYTE, BYTE, BYTE, BYTE, const char* lpszFacename) {
    m_pData = std::make_unique<FontData>();
    MakeFont(*m_pData, nHeight, nWidth, nWeight, bItalic != 0, bUnderline != 0, cStrikeOut != 0, lpszFacename);
    return TRUE;
}

BOOL CFont::CreatePointFont(int nPointSize, const char* lpszFaceName) {
    // Tenths of a point at 96 dpi → em height in pixels.
    const int em = std::max(1, (nPointSize * 96 + 360) / 720);
    return CreateFont(-em, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, lpszFaceName);
}

BOOL CFont::DeleteObject() {
    const bool had = m_pData != nullptr;
    m_pData.reset();
    return had;
}

const void* CFont::GetSafeHandle() const { return m_pData.get(); }

// ---- CBitmap ---------------------------------------------------------------------------

// The strings of an XPM text, in order; empty if it is not one. Comments are skipped,
// and escapes are kept as written, as the XPM reader expects them.
static std::vector<QByteArray> XpmStrings(const QByteArray& text) {
    std::vector<QByteArray> out;
    if (!text.startsWith("/* XPM */")) return out;
    const char* p = text.constData();
    const char* end = p + text.size();
    while (p < end) {
        if (*p == '/' && p + 1 < end && p[1] == '*') {
            const char* close = std::search(p + 2, end, "*/", "*/" + 2);
            p = close == end ? end : close + 2;
        } else if (*p == '"') {
            const char* q = ++p;
            while (q < end && *q != '"') q += (*q == '\\' && q + 1 < end) ? 2 : 1;
            out.emplace_back(p, int(q - p));
            p = q + 1;
        } else {
            ++p;
        }
    }
    return out;
}

// The program's pictures are XPM text, read here straight into an image: the general
// image reader would first load and ask every image-format plugin. Anything else is
// read by its contents.
QImage kit_detail::LoadResourceImage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QImage();
    const QByteArray text = file.readAll();
    const std::vector<QByteArray> strings = XpmStrings(text);
    if (!strings.empty()) {
        std::vector<const char*> lines;
        lines.reserve(strings.size());
        for (const QByteArray& s : strings) lines.push_back(s.constData());
        QImage img(lines.data());
        if (!img.isNull()) return img;
    }
    return QImage::fromData(text);
}

CBitmap::CBitmap() = default;
CBitmap::~CBitmap() = default;

// A resource bitmap, decoded once for the whole run: windows load theirs again in
// every paint. Images share their pixels until one is drawn on, so no copy changes.
QImage kit_detail::ResourceBitmap(UINT nIDResource) {
    static auto& cache = *new std::map<UINT, QImage>;
    auto it = cache.find(nIDResource);
    if (it == cache.end()) {
        const QImage img = LoadResourceImage(QStringLiteral(":/bitmap/%1").arg(nIDResource));
        it = cache.emplace(nIDResource, img.isNull() ? img : img.convertToFormat(QImage::Format_RGB32)).first;
    }
    return it->second;
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
    QImage img = ResourceBitmap(nIDResource);
    if (img.isNull()) return FALSE;
    m_pData = std::make_unique<BitmapData>();
    m_pData->image = std::move(img);
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int nWidth, int nHeight) {
    if (nWidth <= 0 || nHeight <= 0) return FALSE;
    m_pData = std::make_unique<BitmapData>();
    m_pData->image = QImage(nWidth, nHeight, QImage::Format_RGB32);
    m_pData->image.fill(Qt::black);
    return TRUE;
}

BOOL CBitmap::DeleteObject() {
    const bool had = m_pData != nullptr;
    m_pData.reset();
    return had;
}

const void* CBitmap::GetSafeHandle() const { return m_pData.get(); }

int CBitmap::GetBitmap(BITMAP* pBitmap) const {
    if (!m_pData || !pBitmap) return 0;
    pBitmap->bmWidth = m_pData->image.width();
    pBitmap->bmHeight = m_pData->image.height();
    pBitmap->bmWidthBytes = int(m_pData->image.bytesPerLine());
    pBitmap->bmBitsPixel = 32;
    return int(sizeof(BITMAP));
}

CSize CBitmap::GetSize() const {
    if (!m_pData) return CSize{};
    return CSize{m_pData->image.width(), m_pData->image.height()};
}

// ---- icons ---------------------------------------------------------------------------

HICON LoadAppIcon(UINT nIDResource) {
    // Kept for the whole run and never destroyed, so no pixmap outlives the application.
    static auto& cache = *new std::map<UINT, std::unique_ptr<CIcon>>;
    auto it = cache.find(nIDResource);
    if (it != cache.end()) return it->second.get();
    const QString prefix = QStringLiteral("%1-").arg(nIDResource);
    const QStringList names = QDir(QStringLiteral(":/icon")).entryList({prefix + QLatin1Char('*')}, QDir::Files);
    if (names.isEmpty()) return nullptr;
    auto icon = std::make_unique<CIcon>();
    for (const QString& name : names) {
        const QImage img = LoadResourceImage(QStringLiteral(":/icon/") + name);
        if (img.isNull()) continue;
        icon->icon.addPixmap(QPixmap::fromImage(img));
        const QString size = name.mid(prefix.size());
        if (size == QLatin1String("32")) icon->big = img;
        if (size == QLatin1String("16")) icon->small = img;
    }
    if (icon->icon.isNull()) return nullptr;
    if (icon->big.isNull()) icon->big = icon->icon.pixmap(32, 32).toImage();
    if (icon->small.isNull()) icon->small = icon->icon.pixmap(16, 16).toImage();
    HICON h = icon.get();
    cache.emplace(nIDResource, std::move(icon));
    return h;
}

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

uintptr_t CDC::GetSafeHdc() const { return m_pData->valid ? reinterpret_cast<uintptr_t>(this) : 0; }

CDC* CDC::FromHandle(uintptr_t hdc) { return reinterpret_cast<CDC*>(hdc); }

void CDC::FillSolidRect(const CRect& rect, COLORREF clr) {
    FillSolidRect(rect.left, rect.top, rect.Width(), rect.Height(), clr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    m_pData->bkColor = clr;
    Fill(m_pData->Painter(), x, y, cx, cy, clr);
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
    QPainter* p = m_pData->Painter();
    const COLORREF light = GetSysColor(COLOR_3DLIGHT), dark = GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF hilight = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    const UINT sides = nFlags & BF_RECT;
    CRect r = *lpRect;
    if (nEdge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        if (nEdge & BDR_RAISEDOUTER) Ring(p, r, light, dark, sides);
        else Ring(p, r, shadow, hilight, sides);
        Shrink(r, sides);
    }
    if (nEdge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
        if (nEdge & BDR_RAISEDINNER) Ring(p, r, hilight, shadow, sides);
        else Ring(p, r, dark, light, sides);
        Shrink(r, sides);
    }
    if ((nFlags & BF_MIDDLE) && !r.IsRectEmpty()) Fill(p, r.left, r.top, r.Width(), r.Height(), GetSysColor(COLOR_BTNFACE));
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
    shaped.width = int(QFontMetrics(fd.font).horizontalAdvance(text));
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
    const QFontMetrics m(fd.font);
    const int lineHeight = fd.ascent + fd.descent;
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

    int y = lpRect->top;
    if (nFormat & DT_SINGLELINE) {
        if (nFormat & DT_VCENTER) y = lpRect->top + (lpRect->Height() - lineHeight) / 2;
        else if (nFormat & DT_BOTTOM) y = lpRect->bottom - lineHeight;
    }
    m_pData->ApplyFont(p, fd.font);
    p->save();
    if (!(nFormat & DT_NOCLIP)) p->setClipRect(ToQRect(*lpRect), Qt::IntersectClip);
    p->setPen(ToColor(m_pData->textColor));
    for (const QString& line : lines) {
        const ShapedLine& shaped = Shaped(fd, line);
        const int w = shaped.width;
        int x = lpRect->left;
        if (nFormat & DT_CENTER) x = lpRect->left + (lpRect->Width() - w) / 2;
        else if (nFormat & DT_RIGHT) x = lpRect->right - w;
        if (m_pData->bkMode == OPAQUE) p->fillRect(QRect(x, y, w, lineHeight), ToColor(m_pData->bkColor));
        DrawShaped(p, shaped, x, y, fd.ascent);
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
    if (m_pData->bkMode == OPAQUE)
        p->fillRect(QRect(x, y, shaped.width, fd.ascent + fd.descent), ToColor(m_pData->bkColor));
    m_pData->ApplyFont(p, fd.font);
    p->setPen(ToColor(m_pData->textColor));
    DrawShaped(p, shaped, x, y, fd.ascent);
    return TRUE;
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
COLORREF CDC::GetTextColor() const { return m_pData->textColor; }
COLORREF CDC::SetBkColor(COLORREF clr) { return std::exchange(m_pData->bkColor, clr); }
COLORREF CDC::GetBkColor() const { return m_pData->bkColor; }

int CDC::SetBkMode(int nMode) {
    if (nMode != TRANSPARENT && nMode != OPAQUE) return 0;
    return std::exchange(m_pData->bkMode, nMode);
}

int CDC::GetBkMode() const { return m_pData->bkMode; }

CFont* CDC::SelectObject(CFont* pFont) {
    CFont* previous = const_cast<CFont*>(m_pData->font ? m_pData->font : DefaultFont());
    if (!pFont) return nullptr;
    m_pData->font = pFont == DefaultFont() ? nullptr : pFont;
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
    const auto mode = p->compositionMode();
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawImage(target, img, source);
    p->setCompositionMode(mode);
    return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
    QPainter* p = m_pData->Painter();
    if (!p || !hIcon) return FALSE;
    p->drawImage(QPoint(x, y), hIcon->big);
    return TRUE;
}

CPoint CDC::MoveTo(int x, int y) { return std::exchange(m_pData->pos, CPoint{x, y}); }

BOOL CDC::LineTo(int x, int y) {
    QPainter* p = m_pData->Painter();
    const CPoint from = m_pData->pos;
    m_pData->pos = CPoint{x, y};
    if (!p) return FALSE;
    const COLORREF c = m_pData->textColor;
    if (from.y == y) {
        if (x > from.x) Fill(p, from.x, y, x - from.x, 1, c);
        else if (x < from.x) Fill(p, x + 1, y, from.x - x, 1, c);
    } else if (from.x == x) {
        if (y > from.y) Fill(p, x, from.y, 1, y - from.y, c);
        else Fill(p, x, y + 1, 1, from.y - y, c);
    } else {
        p->save();
        p->setPen(ToColor(c));
        p->drawLine(from.x, from.y, x, y);
        p->restore();
    }
    return TRUE;
}

// ---- CPaintDC ------------------------------------------------------------------------

CPaintDC::CPaintDC(CWnd* pWnd) : m_pWnd(pWnd) {
    if (pWnd) {
        m_pData->painter = pWnd->Impl()->activePainter;
        m_pData->valid = m_pData->painter != nullptr;
    }
}

CPaintDC::~CPaintDC() = default;
