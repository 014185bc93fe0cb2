// The built-in levels: each one's layout and its actors' starts, in one table.
#include "world/UConfig.h"

namespace {

const TLevel LevelTable[] = {
    {.Layout = {
        "+------------------+",
        "|               o  |",
        "|  ooo o        o  |",
        "|  o       o    o  |",
        "|    o     o       |",
        "|  o    o    ooo   |",
        "|  oo  oo  o       |",
        "|          o       |",
        "|     o    o       |",
        "|     o       oo   |",
        "|              o   |",
        "|                  |",
        "|   oo oo oooo     |",
        "|          o       |",
        "|          o       |",
        "|   oo oo  o    o  |",
        "|               o  |",
        "|     oo   o       |",
        "|     o            |",
        "+------------------+",
    },
     .Starts = {{
        {0, 320, 240},
        {1, 180, 80},
        {1, 40, 200},
        {1, 440, 130},
        {1, 350, 35},
        {1, 80, 400},
    }}},
    {.Layout = {
        "+------------------+",
        "|                  |",
        "|  ooooooooooooo   |",
        "|              o   |",
        "| @  ooooo     o   |",
        "|    o   o ooo o   |",
        "|    o   o o   o   |",
        "|    o   o o   o   |",
        "|    ooooo o   o   |",
        "|          o   o   |",
        "|    ooooo o   o   |",
        "|    o   o o   o   |",
        "|    o   o o   o   |",
        "|    o   o o   o   |",
        "|  o o   o o   o   |",
        "|  o ooooo o   o   |",
        "|  o           o   |",
        "|  o    oooo       |",
        "|                  |",
        "+------------------+",
    },
     .Starts = {{
        {0, 320, 240},
        {1, 180, 80},
        {1, 40, 200},
        {1, 440, 130},
        {1, 350, 35},
        // The first level's last start, (80, 400), lies in this layout's column of blocks at
        // x 72 to 95, rows 14 to 17, where the wanderer would stand inside a wall for good: it
        // starts one cell to the left, on free floor in the same corner.
        {1, 48, 400},
    }}},
};

}  // namespace

// Only addresses: constant-initialised, so they may be read before the table's own
// initialisation has run (the size of Levels, from another file's static initialiser).
constinit const std::span<const TLevel> Levels = LevelTable;
constinit const std::vector<std::string>& Level1 = LevelTable[0].Layout;
constinit const std::vector<std::string>& Level2 = LevelTable[1].Layout;
