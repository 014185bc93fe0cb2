# make-tiles draws exactly the committed tile sheet, its preview and the desktop icons: the
# sheet's layout has one home (world/UTileSheet.h) and the files drawn from it are current.
# Run: cmake -DMAKE_TILES=... -DSOURCE_DIR=... -DWORK_DIR=... -P MakeTilesOutputs.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(draw)
  execute_process(COMMAND "${MAKE_TILES}" ${ARGN} RESULT_VARIABLE Status ERROR_VARIABLE Errors)
  if(NOT Status EQUAL 0)
    message(FATAL_ERROR "make-tiles ${ARGN} failed (${Status}): ${Errors}")
  endif()
endfunction()

function(expect_same Drawn Committed)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${Drawn}"
                          "${SOURCE_DIR}/${Committed}" RESULT_VARIABLE Differs)
  if(NOT Differs EQUAL 0)
    message(FATAL_ERROR "${Committed} is not what make-tiles draws today (${Drawn})")
  endif()
endfunction()

draw("${WORK_DIR}/tiles.bmp" "${WORK_DIR}/tiles-preview.png")
expect_same("${WORK_DIR}/tiles.bmp" assets/tiles.bmp)
expect_same("${WORK_DIR}/tiles-preview.png" assets/tiles-preview.png)
foreach(Size 48 256)
  draw(--icon ${Size} "${WORK_DIR}/maze-${Size}.png")
  expect_same("${WORK_DIR}/maze-${Size}.png" packaging/icons/maze-${Size}.png)
endforeach()
draw(--ico "${WORK_DIR}/maze.ico")
expect_same("${WORK_DIR}/maze.ico" packaging/icons/maze.ico)
