// SPDX-License-Identifier: MIT
// The board classes' file form: one slot file is one CField.
#include "core/Field.h"
#include "storage/Archive.h"

namespace {

void PutLE(unsigned char* p, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    p[0] = static_cast<unsigned char>(u);
    p[1] = static_cast<unsigned char>(u >> 8);
    p[2] = static_cast<unsigned char>(u >> 16);
    p[3] = static_cast<unsigned char>(u >> 24);
}

int32_t GetLE(const unsigned char* p) {
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

}  // namespace

void CFieldRect::Serialize(CArchive& ar) {
    // The rectangle is a raw 16-byte block: left, top, right, bottom.
    unsigned char rect[16];
    PutLE(rect, m_rect.left);
    PutLE(rect + 4, m_rect.top);
    PutLE(rect + 8, m_rect.right);
    PutLE(rect + 12, m_rect.bottom);

    if (ar.IsStoring()) {
        ar << m_nCol << m_nRow;
        ar.Write(rect, sizeof rect);
        ar << m_nTile << m_nNeighbours << m_bMovable << m_bUp << m_bMayUp << m_bDown << m_bMayDown << m_bLeft
           << m_bMayLeft << m_bRight << m_bMayRight;
    } else {
        ar >> m_nCol >> m_nRow;
        // A short block fills what it can; the rest keeps its bytes and the next
        // integer read reports the end of the file.
        ar.Read(rect, sizeof rect);
        m_rect = CRect(GetLE(rect), GetLE(rect + 4), GetLE(rect + 8), GetLE(rect + 12));
        ar >> m_nTile >> m_nNeighbours >> m_bMovable >> m_bUp >> m_bMayUp >> m_bDown >> m_bMayDown >> m_bLeft >>
            m_bMayLeft >> m_bRight >> m_bMayRight;
    }
}

void CField::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_nBlankCol << m_nBlankRow << m_nSavedSize << m_nSavedLastTile << m_nSavedMoves << m_nSavedSeconds
           << m_strSavedClock << m_bSavedTraining;
    } else {
        ar >> m_nBlankCol >> m_nBlankRow >> m_nSavedSize >> m_nSavedLastTile >> m_nSavedMoves >> m_nSavedSeconds >>
            m_strSavedClock >> m_bSavedTraining;
    }
    // Store order: column 0 top to bottom, then column 1, ...; all 100 whatever the size.
    for (int c = 0; c < kStore; ++c)
        for (int r = 0; r < kStore; ++r) m_cells[c][r].Serialize(ar);
    if (ar.IsLoading()) m_nLiveSize = static_cast<uint32_t>(m_nSavedSize);
}
