// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>

#include "base/Text.h"
#include "core/Field.h"
#include "core/Session.h"
#include "storage/DataFolder.h"

// Reads a whole slot file into the board. A file error or a short file raises the
// kit's exception; the board then holds what was read before the failure.
void LoadFieldFile(const std::filesystem::path& path, CField& field);
// Writes the board whole, replacing the file only once it is complete.
void SaveFieldFile(const std::filesystem::path& path, CField& field);
// What a board read from a slot file must be before it may be played: size 3 ... 10,
// the blank inside the board and holding n * n, the live tiles each of 1 ... n * n
// once, exactly the blank's neighbours movable, moves and seconds not negative and
// their total, the score, within 32 bits.
bool IsValidParkedBoard(const CField& field);
// The faces of a parked board as the builder places them in `area`: the stored ones
// may come from another layout, and a face must never lie over anything but the board.
void PlaceParkedFaces(CField& field, const CBoardArea& area);

// The eight save slots over the game session: park a game in play, resume a parked one.
class CSlotSession : public CGameSession {
public:
    static constexpr int kSlots = kSlotFiles;

    explicit CSlotSession(ISessionHost& host);

    // Slot table from the folder: a slot is occupied when its file exists.
    void ScanSlots();
    // A press on slot button k (0 ... 7): resume an occupied slot, park the game in play
    // in a free one, or nothing.
    void PressSlot(int k);

    // GamesFiles/GameN.GM for slot k.
    std::filesystem::path SlotPath(int k) const;

    bool IsSlotUsed(int k) const { return m_bSlotUsed[k] != 0; }
    bool IsSlotPressed(int k) const { return m_bSlotPressed[k] != 0; }
    // A release over slot button k: it is drawn up again.
    void ReleaseSlot(int k) { m_bSlotPressed[k] = 0; }

    CString m_strSlotFile[kSlots];
    int32_t m_bSlotUsed[kSlots] = {};
    int32_t m_bSlotPressed[kSlots] = {};

private:
    void ResumeSlot(int k);
    void ParkSlot(int k);
};
