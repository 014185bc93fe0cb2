// Program entry.
#include "app/Program.h"

int main() { return RunProgram(); }
