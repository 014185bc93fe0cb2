// The two built-in maze layouts: 20 rows of 20 characters, blank for floor, anything else wall.
#pragma once

#include <string>
#include <vector>

// The layout the game plays.
extern const std::vector<std::string> Level1;
// A second layout of the same form; nothing loads it.
extern const std::vector<std::string> Level2;
