# maze_release_date_formats(YYYY-MM-DD): the release day as the files that carry it write it.
# Sets MAZE_RELEASE_DATE_RFC2822 ("Mon, 14 Dec 2026 12:00:00 +0000", the Debian changelog's
# form) and MAZE_RELEASE_MONTH ("December 2026", the manual page's). string(TIMESTAMP) reads
# the time from SOURCE_DATE_EPOCH when it is set, which turns the day into names without
# depending on the build machine's date program or locale.
function(maze_release_date_formats Day)
  if(NOT Day MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "release date '${Day}' is not YYYY-MM-DD")
  endif()
  # Days since 1970-01-01 of a day in the proleptic Gregorian calendar, counting years from
  # March so that the leap day falls last (valid from year 0 on, where all terms stay positive).
  math(EXPR Year "${CMAKE_MATCH_1}")
  math(EXPR Month "${CMAKE_MATCH_2}")
  math(EXPR DayOfMonth "${CMAKE_MATCH_3}")
  if(Month LESS_EQUAL 2)
    math(EXPR Year "${Year} - 1")
    math(EXPR Month "${Month} + 9")
  else()
    math(EXPR Month "${Month} - 3")
  endif()
  math(EXPR Era "${Year} / 400")
  math(EXPR YearOfEra "${Year} - ${Era} * 400")
  math(EXPR DayOfYear "(153 * ${Month} + 2) / 5 + ${DayOfMonth} - 1")
  math(EXPR DayOfEra
       "${YearOfEra} * 365 + ${YearOfEra} / 4 - ${YearOfEra} / 100 + ${DayOfYear}")
  math(EXPR Noon "(${Era} * 146097 + ${DayOfEra} - 719468) * 86400 + 43200")

  set(Saved "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${Noon})
  string(TIMESTAMP Rfc2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
  string(TIMESTAMP Month "%B %Y" UTC)
  string(TIMESTAMP Check "%Y-%m-%d" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${Saved}")
  if(NOT Check STREQUAL Day)
    message(FATAL_ERROR "release date '${Day}' is not a day of the calendar (read as ${Check})")
  endif()
  set(MAZE_RELEASE_DATE_RFC2822 "${Rfc2822}" PARENT_SCOPE)
  set(MAZE_RELEASE_MONTH "${Month}" PARENT_SCOPE)
endfunction()
