// SPDX-License-Identifier: MIT
// Fonts with the old creation semantics, each request resolved once.
#include "kit/Dc.h"

#include <QtGui/private/qfont_p.h>
#include <QtGui/private/qfontengine_ft_p.h>
#include <QFontMetrics>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "kit/qt/Font.h"
#include "kit/qt/NearestFit.h"

#include <hb.h>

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

static int AverageWidth(const QFont& f) { return QFontMetrics(f).averageCharWidth(); }

// Qt hands HarfBuzz each table of a face as a heap copy, kept as long as the face is
// open: the layout tables alone are tens of kilobytes per face. FreeType holds the
// whole file in memory already (mapped, for a file), so the tables are read from there,
// by one HarfBuzz face per FreeType face. Only an engine not yet shaped with is given
// it, and only engines of a face that stays open: ShareFace keeps its first engine.
static void ReadTablesInPlace(QFontEngineFT* e) {
    if (e->font_.get()) return;
    FT_Face ft = e->non_locked_face();
    if (!ft || !ft->stream || !ft->stream->base) return;
    static auto& faces = *new std::map<FT_Face, hb_face_t*>;
    auto [it, added] = faces.try_emplace(ft, nullptr);
    if (added) {
        hb_blob_t* file =
            hb_blob_create(reinterpret_cast<const char*>(ft->stream->base), static_cast<unsigned>(ft->stream->size),
                           HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        it->second = hb_face_create(file, static_cast<unsigned>(e->faceId().index));
        hb_blob_destroy(file);
        hb_face_set_upem(it->second, static_cast<unsigned>(e->emSquareSize().truncate()));
    }
    e->face_ = QFontEngine::Holder(hb_face_reference(it->second),
                                   [](void* face) { hb_face_destroy(static_cast<hb_face_t*>(face)); });
}

// Qt makes an engine for each size and stretch of a face and asks the font
// configuration for each how to render it: a match against all installed fonts every
// time, for an answer that with the usual configuration depends on the face alone.
// So a face is matched once, when it is first opened, and its other sizes and
// stretches are made from that engine, as a raw font's other sizes are, and put where
// Qt looks for them first. A face Qt did not open through FreeType, or one that will
// not be copied, is left to Qt.
static void ShareFace(const QFont& f) {
    QFontPrivate* d = QFontPrivate::get(f);
    if (d->engineData) return;
    // The request as Qt keys its engines: its one family and no fallbacks, any script
    // (a font that never merges has one engine for all of them).
    QFontDef request = d->request;
    request.fallBackFamilies.clear();
    const QFontCache::Key key(request, QChar::Script_Common, false);
    QFontCache* cache = QFontCache::instance();
    if (cache->findEngine(key)) return;
    using FaceKey = std::tuple<QStringList, uint, uint>;
    static auto& opened = *new std::map<FaceKey, QFontEngineFT*>;
    const FaceKey face{request.families, uint(request.weight), uint(request.style)};
    if (auto it = opened.find(face); it != opened.end()) {
        const QFontEngineFT* open = it->second;
        QFontDef def = request;
        if (def.stretch == QFont::AnyStretch) def.stretch = QFont::Unstretched;  // as Qt's own engines have it
        auto* e = new QFontEngineFT(def);
        if (!e->initFromFontEngine(open)) {
            delete e;
            return;
        }
        // What Qt takes from the face it matched, as for the open one.
        const QFontDef& matched = open->fontDef;
        e->fontDef.families = matched.families;
        e->fontDef.weight = matched.weight;
        e->fontDef.style = matched.style;
        e->fontDef.fixedPitch = matched.fixedPitch;
        e->fontDef.ignorePitch = matched.ignorePitch;
        e->isSmoothlyScalable = open->isSmoothlyScalable;
        ReadTablesInPlace(e);
        cache->insertEngine(key, e);
        return;
    }
    QFontEngine* e = d->engineForScript(QChar::Script_Common);
    if (e && e->type() == QFontEngine::Freetype) {
        e->ref.ref();  // kept for the sizes to come, whatever the cache drops
        opened.emplace(face, static_cast<QFontEngineFT*>(e));
        ReadTablesInPlace(static_cast<QFontEngineFT*>(e));
    }
}

// The fit measures a face at several sizes and keeps one. Every font Qt opens costs a
// match against all installed fonts, but a size of a face already open costs none: so
// each face is opened once, at the first size asked of it, and the sizes the fit only
// measures are taken from it. The measures are those of the font at that size, which
// rounds its metrics as QFontMetrics does.
static QRawFont FaceAtSize(const QFont& f, int px) {
    using FaceKey = std::tuple<QString, int, bool>;
    static auto& faces = *new std::map<FaceKey, QRawFont>;
    const FaceKey key{f.family(), f.weight(), f.italic()};
    auto it = faces.find(key);
    if (it == faces.end()) {
        QFont first = f;
        first.setPixelSize(px);
        ShareFace(first);
        it = faces.emplace(key, QRawFont::fromFont(first)).first;
    }
    QRawFont raw = it->second;
    raw.setPixelSize(px);
    return raw;
}

// A font engine that cannot take another size gives no raw font: then the font is
// measured as it is.
static int CellHeight(const QFont& f, int px) {
    if (const QRawFont raw = FaceAtSize(f, px); raw.isValid()) return qRound(raw.ascent()) + qRound(raw.descent());
    QFont t = f;
    t.setPixelSize(px);
    const QFontMetrics m(t);
    return m.ascent() + m.descent();
}

static int NaturalWidth(const QFont& f, int px) {
    if (const QRawFont raw = FaceAtSize(f, px); raw.isValid()) return qRound(raw.averageCharWidth());
    return AverageWidth(f);
}

// Resolving a request measures the face several times, so each distinct request is
// resolved once for the life of the program, as the old font mapper did. The key:
// height, width, weight, italic, underline, strike-out and the mapped face.
using FontKey = std::tuple<int, int, int, bool, bool, bool, QString>;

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
        px = NearestFit(guess, wantedCell, 1, 4, [&](int p) { return CellHeight(f, p); });
    }
    px = std::max(1, px);
    f.setPixelSize(px);

    // Width: the average character width, reached by stretching the face; the width
    // grows in proportion to the stretch, so the first guess is nearly always the fit.
    if (width > 0) {
        const int natural = std::max(1, NaturalWidth(f, px));
        const int guess = int(std::lround(100.0 * width / natural));
        if (guess != 100) {
            const int best = NearestFit(guess, width, 1, 4, [&](int s) {
                QFont t = f;
                t.setStretch(std::clamp(s, 1, 4000));
                ShareFace(t);
                return AverageWidth(t);
            });
            if (best != 100) f.setStretch(std::clamp(best, 1, 4000));
        }
    }

    ShareFace(f);
    const QFontMetrics m(f);
    d.font = f;
    d.ascent = m.ascent();
    d.descent = m.descent();
    d.avgWidth = m.averageCharWidth();
    d.maxWidth = m.maxWidth();
    d.weight = w;
}

// Fills a FontData for the old creation parameters.
static void MakeFont(FontData& d, int height, int width, int weight, bool italic, bool underline, bool strikeOut,
                     const char* face) {
    const int w = weight <= 0 ? 400 : std::clamp(weight, 1, 1000);
    static auto& cache = *new std::map<FontKey, FontData>;
    const QString mapped = MapFace(face);
    const FontKey key{height, width, w, italic, underline, strikeOut, mapped};
    auto it = cache.find(key);
    if (it == cache.end()) {
        static int nextId = 0;
        FontData resolved;
        ResolveFont(resolved, height, width, w, italic, underline, strikeOut, mapped);
        resolved.id = ++nextId;
        it = cache.emplace(key, std::move(resolved)).first;
    }
    d = it->second;
}

const CFont* DefaultFontObject() {
    static CFont* font = new CFont;
    return font;
}

const CFont* DefaultFont() {
    // The old System font: cell 16, average width 7, bold.
    static const bool made = const_cast<CFont*>(DefaultFontObject())
                                 ->CreateFont(16, 7, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, nullptr);
    (void)made;
    return DefaultFontObject();
}

QFont ControlFont() {
    // 8-point text at 96 dpi.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleStrategy(FontStrategy());
    f.setPixelSize(11);
    ShareFace(f);
    return f;
}
}  // namespace kit_detail

// ---- CFont ---------------------------------------------------------------------------

CFont::CFont() = default;
CFont::~CFont() = default;

BOOL CFont::CreateFont(int nHeight, int nWidth, int, int, int nWeight, BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut,
                       BYTE, BYTE, BYTE, BYTE, BYTE, const char* lpszFacename) {
    m_pData = std::make_unique<FontData>();
    MakeFont(*m_pData, nHeight, nWidth, nWeight, bItalic != 0, bUnderline != 0, cStrikeOut != 0, lpszFacename);
    return TRUE;
}

BOOL CFont::DeleteObject() {
    const bool had = m_pData != nullptr;
    m_pData.reset();
    return had;
}
