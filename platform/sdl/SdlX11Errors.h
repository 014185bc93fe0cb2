// Keeps X protocol errors that only mean "that window is already gone" from ending the game.
#pragma once

// Installs the filter; call once SDL's X11 video driver is up (SDL sets its own handler at
// start-up, which the filter hands every other error to).
void FilterVanishedWindowErrors();
