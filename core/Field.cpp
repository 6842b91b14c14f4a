// SPDX-License-Identifier: MIT
#include "core/Field.h"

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

enum Dir : uint8_t { kNone, kUp, kDown, kLeft, kRight };
constexpr uint8_t kMaskUp = 1, kMaskDown = 2, kMaskLeft = 4, kMaskRight = 8;

// The old walk's table: with D whole it takes the r-th direction of D; with D spoiled
// by a stale mark it makes its own picks, or none.
constexpr Dir Choose(int r, unsigned d) {
    const bool up = d & kMaskUp, down = d & kMaskDown, left = d & kMaskLeft, right = d & kMaskRight;
    switch (r) {
    case 1:
        return up ? kUp : down ? kDown : left ? kLeft : right ? kRight : kNone;
    case 2:
        if (up) return down ? kDown : left ? kLeft : right ? kRight : kNone;
        if (down) return left ? kLeft : right ? kRight : kNone;
        return right ? kRight : kNone;
    case 3:
        return right ? kRight : left ? kLeft : kNone;
    case 4:
        return right ? kRight : kNone;
    default:
        return kNone;
    }
}

// What one step does for a row r and a candidate mask: where the blank goes in the
// store (10 * column + row) and which may-leave bit the entered cell loses.
struct StepEntry {
    int8_t delta;
    uint8_t keep;
};

struct StepTable {
    StepEntry step[5][16];  // [r][candidate mask]; r = 0 means no direction
    constexpr StepTable() : step() {
        constexpr int8_t kDelta[5] = {0, -1, 1, -CField::kStore, CField::kStore};
        constexpr uint8_t kKeep[5] = {0xFF, uint8_t(~kMaskDown), uint8_t(~kMaskUp), uint8_t(~kMaskRight),
                                      uint8_t(~kMaskLeft)};
        for (int r = 0; r < 5; ++r)
            for (unsigned d = 0; d < 16; ++d) {
                const Dir dir = Choose(r, d);
                step[r][d] = {kDelta[dir], kKeep[dir]};
            }
    }
};
constexpr StepTable kSteps;

}  // namespace

void CField::Shuffle(int32_t steps, CRandom& random) {
    // The walk runs on a compact copy of the live block (neighbour and may-leave bits,
    // neighbour counts, tiles), which keeps the step's dependency chain short; the
    // result is written back into the cells afterwards.
    const int32_t n = static_cast<int32_t>(m_nLiveSize);
    if (steps > 0 && n > 0) {
        uint8_t near[kStore * kStore], may[kStore * kStore], count[kStore * kStore];
        int32_t tile[kStore * kStore];
        for (int32_t c = 0; c < n; ++c)
            for (int32_t r = 0; r < n; ++r) {
                const CFieldRect& cell = m_cells[c][r];
                const int32_t e = c * kStore + r;
                near[e] = uint8_t((cell.m_bUp ? kMaskUp : 0) | (cell.m_bDown ? kMaskDown : 0) |
                                  (cell.m_bLeft ? kMaskLeft : 0) | (cell.m_bRight ? kMaskRight : 0));
                may[e] = uint8_t((cell.m_bMayUp ? kMaskUp : 0) | (cell.m_bMayDown ? kMaskDown : 0) |
                                 (cell.m_bMayLeft ? kMaskLeft : 0) | (cell.m_bMayRight ? kMaskRight : 0));
                count[e] = uint8_t(cell.m_nNeighbours);
                tile[e] = cell.m_nTile;
            }

        uint32_t state = random.State();
        int32_t e = m_nBlankCol * kStore + m_nBlankRow;
        for (int32_t s = 0; s < steps; ++s) {
            unsigned d = near[e];
            int32_t k = count[e];
            if (s != 0) {
                d &= may[e];
                k -= 1;
                may[e] = 0xF;
            }
            // A draw is consumed only for k = 2 ... 4; k = 1 takes the one way without one.
            // The candidates for r are formed before k is known, off the walk's critical path.
            const uint32_t next = CRandom::Step(state);
            const uint32_t x = static_cast<uint32_t>(CRandom::Value(next));
            const int r2 = static_cast<int>((x * 2) >> 15) + 1;
            const int r3 = static_cast<int>((x * 3) >> 15) + 1;
            const int r4 = static_cast<int>((x * 4) >> 15) + 1;
            const bool draws = static_cast<uint32_t>(k - 2) <= 2;
            const int r = k == 2 ? r2 : k == 3 ? r3 : k == 4 ? r4 : k == 1 ? 1 : 0;
            state = draws ? next : state;

            const StepEntry step = kSteps.step[r][d];
            const int32_t to = e + step.delta;
            may[to] &= step.keep;
            tile[e] = tile[to];
            tile[to] = n * n;
            e = to;
        }
        random.Seed(state);
        m_nBlankCol = e / kStore;
        m_nBlankRow = e % kStore;

        for (int32_t c = 0; c < n; ++c)
            for (int32_t r = 0; r < n; ++r) {
                CFieldRect& cell = m_cells[c][r];
                const int32_t i = c * kStore + r;
                cell.m_bMayUp = (may[i] & kMaskUp) != 0;
                cell.m_bMayDown = (may[i] & kMaskDown) != 0;
                cell.m_bMayLeft = (may[i] & kMaskLeft) != 0;
                cell.m_bMayRight = (may[i] & kMaskRight) != 0;
                cell.m_nTile = tile[i];
            }
    }
    MarkMovableAroundBlank(true);
}
