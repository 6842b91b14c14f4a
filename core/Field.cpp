// SPDX-License-Identifier: MIT
#include "core/Field.h"

#include <utility>

#include "core/Random.h"

CField::CField() {
    for (int c = 0; c < kStore; ++c) {
        for (int r = 0; r < kStore; ++r) {
            m_cells[c][r].m_nCol = c;
            m_cells[c][r].m_nRow = r;
        }
    }
}

void CField::Build(uint32_t n, int32_t left, int32_t top, int32_t step) {
    const int32_t ni = static_cast<int32_t>(n);
    for (int32_t c = 0; c < ni; ++c) {
        for (int32_t r = 0; r < ni; ++r) {
            CFieldRect& cell = m_cells[c][r];
            cell.m_rect = FaceRect(n, left, top, step, c, r);
            cell.m_nTile = r * ni + c + 1;
            cell.m_bMovable = 0;
            cell.m_nNeighbours = 0;
            cell.m_bLeft = c != 0;
            cell.m_bRight = c != ni - 1;
            cell.m_bUp = r != 0;
            cell.m_bDown = r != ni - 1;
            cell.m_nNeighbours = cell.m_bLeft + cell.m_bRight + cell.m_bUp + cell.m_bDown;
        }
    }
    m_nBlankCol = ni - 1;
    m_nBlankRow = ni - 1;
    m_nLiveSize = n;
}

CRect CField::FaceRect(uint32_t n, int32_t left, int32_t top, int32_t step, int32_t col, int32_t row) {
    const int32_t ni = static_cast<int32_t>(n);
    return CRect(left + ni + col * step - 3, top + ni + row * step - 3, left + ni + (col + 1) * step - 5,
                 top + ni + (row + 1) * step - 5);
}

void CField::MarkMovableAroundBlank(bool value) {
    const int32_t n = static_cast<int32_t>(m_nLiveSize);
    const int32_t bc = m_nBlankCol, br = m_nBlankRow;
    if (bc > 0) m_cells[bc - 1][br].m_bMovable = value;
    if (bc < n - 1) m_cells[bc + 1][br].m_bMovable = value;
    if (br > 0) m_cells[bc][br - 1].m_bMovable = value;
    if (br < n - 1) m_cells[bc][br + 1].m_bMovable = value;
}

int32_t CField::MoveTile(int32_t col, int32_t row) {
    const int32_t t = m_cells[col][row].m_nTile;
    MarkMovableAroundBlank(false);
    m_cells[m_nBlankCol][m_nBlankRow].m_nTile = t;
    const int32_t n = static_cast<int32_t>(m_nLiveSize);
    m_cells[col][row].m_nTile = n * n;
    m_nBlankCol = col;
    m_nBlankRow = row;
    MarkMovableAroundBlank(true);
    return t;
}

bool CField::IsSolved(uint32_t n) const {
    const int32_t ni = static_cast<int32_t>(n);
    for (int32_t c = 0; c < ni; ++c)
        for (int32_t r = 0; r < ni; ++r)
            if (m_cells[c][r].m_nTile != r * ni + c + 1) return false;
    return true;
}

int RandomIn(CRandom& random, uint32_t k) {
    // x * 2^-15 * k in double is exact for these magnitudes, so integer arithmetic
    // gives the same truncated value.
    const uint32_t x = static_cast<uint32_t>(random.Draw());
    return static_cast<int>((x * k) >> 15) + 1;
}

namespace {

enum class Way { kStay, kUp, kDown, kLeft, kRight };

// The way the r-th choice takes, exactly as the old walk picks it, so that a seed deals
// the positions it dealt. With every counted way open, choices 1 ... k are the open ways
// in the order up, down, left, right, except that a first step with four ways goes right
// for both 3 and 4; where a stale mark closed a way that k counts, a choice may fall on
// another way or on none.
Way Pick(int r, bool up, bool down, bool left, bool right) {
    switch (r) {
    case 1: return up ? Way::kUp : down ? Way::kDown : left ? Way::kLeft : right ? Way::kRight : Way::kStay;
    case 2:
        if (up) return down ? Way::kDown : left ? Way::kLeft : right ? Way::kRight : Way::kStay;
        if (down) return left ? Way::kLeft : right ? Way::kRight : Way::kStay;
        return right ? Way::kRight : Way::kStay;
    case 3: return right ? Way::kRight : left ? Way::kLeft : Way::kStay;
    case 4: return right ? Way::kRight : Way::kStay;
    default: return Way::kStay;
    }
}

}  // namespace

void CField::Shuffle(int32_t steps, CRandom& random) {
    if (m_nLiveSize == 0) return;
    // The blank's place and the source are walked in locals, which the compiler can keep
    // in registers: stores into the cells might otherwise alias them.
    int32_t col = m_nBlankCol, row = m_nBlankRow;
    CRandom source = random;
    for (int32_t s = 0; s < steps; ++s) {
        CFieldRect& from = m_cells[col][row];
        bool up = from.m_bUp, down = from.m_bDown, left = from.m_bLeft, right = from.m_bRight;
        int32_t k = from.m_nNeighbours;
        if (s != 0) {
            // Not back the way it came; the cell's marks are spent on leaving.
            up &= from.m_bMayUp != 0;
            down &= from.m_bMayDown != 0;
            left &= from.m_bMayLeft != 0;
            right &= from.m_bMayRight != 0;
            k -= 1;
            from.m_bMayUp = from.m_bMayDown = from.m_bMayLeft = from.m_bMayRight = 1;
        }
        // k counts the neighbours less the way back, also where a stale mark closed one
        // more; a single way takes no draw.
        const int r = k == 1 ? 1 : (k >= 2 && k <= 4) ? RandomIn(source, static_cast<uint32_t>(k)) : 0;
        switch (Pick(r, up, down, left, right)) {
        case Way::kUp:
            --row;
            m_cells[col][row].m_bMayDown = 0;  // the way back, closed for the next step
            break;
        case Way::kDown:
            ++row;
            m_cells[col][row].m_bMayUp = 0;
            break;
        case Way::kLeft:
            --col;
            m_cells[col][row].m_bMayRight = 0;
            break;
        case Way::kRight:
            ++col;
            m_cells[col][row].m_bMayLeft = 0;
            break;
        case Way::kStay: break;
        }
        std::swap(from.m_nTile, m_cells[col][row].m_nTile);
    }
    random = source;
    m_nBlankCol = col;
    m_nBlankRow = row;
    MarkMovableAroundBlank(true);
}
