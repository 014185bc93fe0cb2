// The actors' state after a run, one line each: "index X Y Direction Frame".
#pragma once

#include <string>

std::string ActorStateLines();
