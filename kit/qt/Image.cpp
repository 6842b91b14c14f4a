// SPDX-License-Identifier: MIT
// Bitmaps and icons from the program's resources.
#include "kit/Dc.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <map>
#include <vector>

#include "kit/qt/Image.h"

using namespace kit_detail;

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

// A picture of the program's resources. They are XPM text, read here straight into an
// image: the general image reader would first load and ask every image-format plugin.
// Anything else is read by its contents.
static QImage LoadResourceImage(const QString& path) {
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

BOOL CBitmap::DeleteObject() {
    const bool had = m_pData != nullptr;
    m_pData.reset();
    return had;
}

const void* CBitmap::GetSafeHandle() const { return m_pData.get(); }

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
    // The names are matched here, not by a wildcard filter: that would compile a
    // regular expression and bring the whole of PCRE2 into memory for one prefix.
    QStringList names = QDir(QStringLiteral(":/icon")).entryList(QDir::Files);
    names.removeIf([&](const QString& name) { return !name.startsWith(prefix); });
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
