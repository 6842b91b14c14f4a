// SPDX-License-Identifier: MIT
#pragma once
// The main window's board as the tests build it: the area its paint stores, and where an
// n x n board goes in it, so that the tests deal the boards the game deals.
#include <cstdint>

#include "core/Field.h"
#include "core/Session.h"

inline constexpr CBoardArea kBoardArea{287, 287, 280, 18};
inline constexpr int32_t kBoardLeft = kBoardArea.left + 3, kBoardTop = kBoardArea.top + 3;

constexpr int32_t BoardStep(uint32_t n) { return kBoardArea.width / static_cast<int32_t>(n) - 1; }

inline void BuildBoard(CField& field, uint32_t n) { field.Build(n, kBoardLeft, kBoardTop, BoardStep(n)); }
