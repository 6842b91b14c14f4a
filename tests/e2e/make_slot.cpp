// Writes a 4 x 4 game parked one move from the end into GamesFiles/GameN.GM:
// the blank at (2, 3) with tile 15 to its right.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "storage/Slots.h"

int main(int argc, char** argv) {
    const int slot = argc > 1 ? std::atoi(argv[1]) : 1;
    CField field;
    field.Build(4, 283, 21, 70);
    field.Shuffle(0);
    field.MoveTile(2, 3);
    field.m_nSavedSize = 4;
    field.m_nSavedMoves = 5;
    field.m_nSavedLastTile = 15;
    field.m_nSavedSeconds = 57;
    field.m_strSavedClock = "57";
    std::filesystem::create_directories("GamesFiles");
    SaveFieldFile(std::filesystem::path("GamesFiles") / ("Game" + std::to_string(slot) + ".GM"), field);
    return 0;
}
