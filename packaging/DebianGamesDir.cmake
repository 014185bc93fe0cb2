# Run by CPack after it has staged the installed files and before it builds the package:
# Debian keeps a game's program in /usr/games, not /usr/bin. The game still finds its data
# there, as ../share/maze beside itself.
set(Staged "${CPACK_TEMPORARY_DIRECTORY}/usr")
if(EXISTS "${Staged}/bin/maze")
  file(MAKE_DIRECTORY "${Staged}/games")
  file(RENAME "${Staged}/bin/maze" "${Staged}/games/maze")
  file(REMOVE_RECURSE "${Staged}/bin")
else()
  message(FATAL_ERROR "maze: ${Staged}/bin/maze was not staged")
endif()
