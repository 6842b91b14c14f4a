// SPDX-License-Identifier: MIT
// Writes a 4 x 4 game parked one move from the end into GamesFiles/GameN.GM.
#include <cstdlib>

#include "tests/support/ParkedGame.h"

int main(int argc, char** argv) {
    ParkNearlySolvedGame(argc > 1 ? std::atoi(argv[1]) : 1, 5, 57);
    return 0;
}
