# Writes a C++ source that holds a file's bytes as an array, at build time:
#   cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -DHEADER=dir/Name.h -DFUNCTION=Name -DLABEL=text
#         -P EmbedBytes.cmake
# The source defines `std::span<const uint8_t> FUNCTION()` (declared in HEADER). Its text
# depends on the bytes and the arguments alone, never on paths or times, so that a build
# anywhere gives the same program. LABEL names the file in the generated comment.
foreach(Argument INPUT OUTPUT HEADER FUNCTION LABEL)
  if(NOT DEFINED ${Argument})
    message(FATAL_ERROR "EmbedBytes.cmake: -D${Argument}= is missing")
  endif()
endforeach()

file(READ "${INPUT}" Hex HEX)
string(LENGTH "${Hex}" HexLength)
if(HexLength EQUAL 0)
  # A zero-length array is not C++, and an empty file embeds nothing worth having.
  message(FATAL_ERROR "EmbedBytes.cmake: ${INPUT} is empty")
endif()
math(EXPR ByteCount "${HexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," Bytes "${Hex}")
# Sixteen bytes a line keeps the generated source readable (CMake's expressions have no {n}).
string(REPEAT "0x..," 16 Line)
string(REGEX REPLACE "(${Line})" "\\1\n" Bytes "${Bytes}")

set(Text "// Generated at build time from ${LABEL} by cmake/EmbedBytes.cmake; edit that file, not this.
#include \"${HEADER}\"

namespace {
constexpr uint8_t Bytes[${ByteCount}] = {
${Bytes}
};
}  // namespace

std::span<const uint8_t> ${FUNCTION}() { return Bytes; }
")
file(WRITE "${OUTPUT}" "${Text}")
