// SPDX-License-Identifier: MIT
#include "storage/Slots.h"

#include <cerrno>

#include "base/Catalogue.h"
#include "base/Exceptions.h"
#include "storage/Archive.h"
#include "storage/SetAside.h"

namespace fs = std::filesystem;

void LoadFieldFile(const fs::path& path, CField& field) { LoadObjectFile(path, field); }

void SaveFieldFile(const fs::path& path, CField& field) { SaveObjectFile(path, field); }

bool IsValidParkedBoard(const CField& field) {
    const int32_t n = field.m_nSavedSize;
    if (n < 3 || n > CField::kStore) return false;
    if (field.m_nSavedMoves < 0 || field.m_nSavedSeconds < 0) return false;
    // Their total is the score a win stores.
    if (int64_t(field.m_nSavedMoves) + field.m_nSavedSeconds > INT32_MAX) return false;
    const int32_t bc = field.m_nBlankCol, br = field.m_nBlankRow;
    if (bc < 0 || bc >= n || br < 0 || br >= n) return false;
    if (field.Cell(bc, br).m_nTile != n * n) return false;
    bool seen[CField::kStore * CField::kStore + 1] = {};
    for (int32_t c = 0; c < n; ++c)
        for (int32_t r = 0; r < n; ++r) {
            const CFieldRect& cell = field.Cell(c, r);
            const int32_t t = cell.m_nTile;
            if (t < 1 || t > n * n || seen[t]) return false;
            seen[t] = true;
            const int32_t distance = (c > bc ? c - bc : bc - c) + (r > br ? r - br : br - r);
            if ((cell.m_bMovable != 0) != (distance == 1)) return false;
        }
    return true;
}

void PlaceParkedFaces(CField& field, const CBoardArea& area) {
    const uint32_t n = static_cast<uint32_t>(field.m_nSavedSize);
    const CBoardPlacement at = PlaceBoard(area, n);
    for (int32_t c = 0; c < static_cast<int32_t>(n); ++c)
        for (int32_t r = 0; r < static_cast<int32_t>(n); ++r)
            field.Cell(c, r).m_rect = CField::FaceRect(n, at.left, at.top, at.step, c, r);
}

CSlotSession::CSlotSession(ISessionHost& host) : CGameSession(host) {
    for (int k = 0; k < kSlots; ++k) m_strSlotFile[k] = CString(SlotFileName(k));
}

fs::path CSlotSession::SlotPath(int k) const { return DataFolder() / m_strSlotFile[k].Bytes(); }

void CSlotSession::ScanSlots() {
    for (int k = 0; k < kSlots; ++k) {
        m_bSlotPressed[k] = 0;
        m_strSlotFile[k] = CString(SlotFileName(k));
        m_bSlotUsed[k] = CFile::GetStatus(SlotPath(k)) ? 1 : 0;
    }
}

void CSlotSession::PressSlot(int k) {
    if (k < 0 || k >= kSlots) return;
    m_bSlotPressed[k] = 1;
    try {
        if (m_bSlotUsed[k])
            ResumeSlot(k);
        else if (m_bRunning)
            ParkSlot(k);
    } catch (...) {
        // The light may have changed even though the press failed.
        m_host.Repaint(Region::SlotButton, k);
        throw;
    }
    m_host.Repaint(Region::SlotButton, k);
}

void CSlotSession::ResumeSlot(int k) {
    const fs::path path = SlotPath(k);
    const std::string name = DisplayPath(path);

    // Read into a copy: only a valid board replaces the one in play.
    CField board(m_field);
    bool damaged = false;
    std::string why;
    try {
        LoadFieldFile(path, board);
        if (!IsValidParkedBoard(board)) {
            damaged = true;
            why = FormatText(Tr("Не удалось продолжить игру из файла %s: файл не содержит правильной позиции."),
                             name.c_str());
        } else {
            PlaceParkedFaces(board, m_host.BoardArea());
        }
    } catch (const CArchiveException&) {
        damaged = true;
        why = FormatText(Tr("Не удалось продолжить игру из файла %s: файл поврежден или неполон."), name.c_str());
    } catch (const CFileException& e) {
        // The file could not be read at all: gone, or not readable now. A vanished file
        // frees the slot; anything else leaves it occupied to be tried again.
        if (!CFile::GetStatus(path)) m_bSlotUsed[k] = 0;
        throw CFileException(FormatText(Tr("Не удалось продолжить игру: %s"), e.what()), path.string(), e.m_lOsError);
    }

    if (damaged) {
        // Kept beside the slot for whoever wants to look at it; the slot is free again.
        fs::path bad;
        try {
            bad = SetAside(path);
        } catch (const CFileException& e) {
            throw CArchiveException(CArchiveException::badData, why + " " + e.what(), path.string());
        }
        m_bSlotUsed[k] = 0;
        throw CArchiveException(
            CArchiveException::badData,
            why + FormatText(Tr(" Файл сохранен как %s, ячейка свободна."), DisplayPath(bad).c_str()), path.string());
    }

    // Deleted before the game is taken over, so a parked game can never be resumed twice.
    CFile::Remove(path);

    m_field = board;
    m_nSize = static_cast<uint32_t>(board.m_nSavedSize);
    m_nGameMoves = board.m_nSavedMoves;
    m_nLastTile = board.m_nSavedLastTile;
    m_bTraining = board.m_bSavedTraining;
    m_nGameSeconds = board.m_nSavedSeconds;
    m_strClock = board.m_strSavedClock;

    StartPlayClock();
    m_bSlotUsed[k] = 0;
    m_bRunning = 1;
    m_bTitle = 0;
    m_bViewTotal = 0;

    m_host.Repaint(Region::MovesBox);
    // The parked clock text is not the one the digits' rectangle was measured on.
    m_host.Repaint(Region::ClockBox);
    m_host.Repaint(Region::BoardFrame);
    m_host.Repaint(Region::ResultsPanel);
}

void CSlotSession::ParkSlot(int k) {
    // The seconds played up to this press, not only up to the last tick; the clock
    // runs on if the file cannot be written.
    ShowPlayedSeconds();
    m_field.m_nSavedSeconds = m_nGameSeconds;
    m_field.m_strSavedClock = m_strClock;
    m_field.m_nSavedLastTile = m_nLastTile;
    m_field.m_nSavedMoves = m_nGameMoves;
    m_field.m_nSavedSize = static_cast<int32_t>(m_nSize);
    m_field.m_bSavedTraining = m_bTraining;

    SaveFieldFile(SlotPath(k), m_field);

    m_bSlotUsed[k] = 1;
    OnNewBoard();
}
