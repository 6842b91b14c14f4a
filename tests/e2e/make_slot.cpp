// SPDX-License-Identifier: MIT
// Writes a game parked near its end into GamesFiles/GameN.GM:
// make_slot N [size moves-away seconds], by default 4 x 4 one move from the end, at 57 s.
#include <cstdlib>

#include "tests/support/ParkedGame.h"

int main(int argc, char** argv) {
    const int size = argc > 2 ? std::atoi(argv[2]) : 4, away = argc > 3 ? std::atoi(argv[3]) : 1;
    const int seconds = argc > 4 ? std::atoi(argv[4]) : 57;
    ParkNearlySolvedGame(argc > 1 ? std::atoi(argv[1]) : 1, 5, seconds, size, away);
    return 0;
}
