// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "base/Rect.h"
#include "base/Text.h"

class CArchive;
class CRandom;

// One cell of the board store.
class CFieldRect {
public:
    CRect m_rect;         // tile face, client coordinates of the main window
    int32_t m_nCol = 0;   // column in the store, 0 ... 9
    int32_t m_nRow = 0;   // row in the store, 0 ... 9
    int32_t m_nTile = 0;  // 1 ... n*n - 1, or n*n for the blank
    int32_t m_bMovable = 0;
    int32_t m_bUp = 0, m_bDown = 0, m_bLeft = 0, m_bRight = 0;
    // The walk may leave this cell that way; cleared on arrival for the way back.
    int32_t m_bMayUp = 1, m_bMayDown = 1, m_bMayLeft = 1, m_bMayRight = 1;
    int32_t m_nNeighbours = 0;

    void Serialize(CArchive& ar);

    friend bool operator==(const CFieldRect&, const CFieldRect&) = default;
};

// The board: a fixed 10 x 10 store whose top-left n x n block is live.
class CField {
public:
    static constexpr int kStore = 10;

    CField();

    void Build(uint32_t n, int32_t left, int32_t top, int32_t step);
    // The face Build gives the cell in column col, row row.
    static CRect FaceRect(uint32_t n, int32_t left, int32_t top, int32_t step, int32_t col, int32_t row);
    void Shuffle(int32_t steps, CRandom& random);
    int32_t MoveTile(int32_t col, int32_t row);
    bool IsSolved(uint32_t n) const;
    // Loading also makes the saved size the live size.
    void Serialize(CArchive& ar);

    // Size of the live block: set by Build and when a parked board is put in play.
    uint32_t LiveSize() const { return m_nLiveSize; }
    void SetLiveSize(uint32_t n) { m_nLiveSize = n; }

    CFieldRect& Cell(int32_t col, int32_t row) { return m_cells[col][row]; }
    const CFieldRect& Cell(int32_t col, int32_t row) const { return m_cells[col][row]; }

    int32_t m_nBlankCol = 0;
    int32_t m_nBlankRow = 0;
    CFieldRect m_cells[kStore][kStore];  // [column][row]
    int32_t m_nSavedSize = 0;
    int32_t m_nSavedMoves = 0;
    int32_t m_nSavedLastTile = 0;
    int32_t m_nSavedSeconds = 0;
    CString m_strSavedClock{"0"};
    int32_t m_bSavedTraining = 0;

private:
    void MarkMovableAroundBlank(bool value);

    uint32_t m_nLiveSize = 0;
};

// 1 ... k, drawn from the given source.
int RandomIn(CRandom& random, uint32_t k);
