// SPDX-License-Identifier: MIT
#pragma once
// A 4 x 4 game parked one move from the end, written to GamesFiles/Game<number>.GM
// (number 1 … 8): the blank at (2, 3) with tile 15 to its right. The window tests
// and the end-to-end play check click the same cells, so both take it from here.
// Another size and more moves away: the blank walked that many cells left from the
// corner, so that as many Left arrows solve it.
#include <filesystem>
#include <string>

#include "storage/Slots.h"
#include "tests/support/Board.h"

inline void ParkNearlySolvedGame(int number, int moves, int seconds, int size = 4, int away = 1) {
    CField field;
    CRandom random;  // a walk of no steps draws nothing
    BuildBoard(field, static_cast<uint32_t>(size));
    field.Shuffle(0, random);
    for (int c = size - 2; c >= size - 1 - away; --c) field.MoveTile(c, size - 1);
    field.m_nSavedSize = size;
    field.m_nSavedMoves = moves;
    field.m_nSavedLastTile = size * size - 1;
    field.m_nSavedSeconds = seconds;
    field.m_strSavedClock.Format("%d", seconds);
    field.m_bSavedTraining = 0;
    std::filesystem::create_directories("GamesFiles");
    SaveFieldFile(std::filesystem::path("GamesFiles") / ("Game" + std::to_string(number) + ".GM"), field);
}
