// Whole-degree trigonometry, square roots and file-name helpers for the device and the loader.
#pragma once

#include <cstdint>
#include <string>

// Sine and cosine of whole degrees from a fixed table: every angle, negative ones included.
float SinDeg(int32_t Angle);
float CosDeg(int32_t Angle);
// atan2 in radians, -pi..pi; Y comes first.
long double ArcTan2(long double Y, long double X);
// floor(sqrt(N)), built bit by bit in sixteen fixed steps.
uint32_t ISqrt(uint32_t N);
// Square root that keeps at least two decimals of the root and cuts off the rest; 0 for X <= 1e-10.
float FSqrt(float X);

// False only when nothing is found under FileName: no such entry, or a link to nothing. An
// entry that exists but cannot be read (no permission, a directory, a FIFO) counts as present.
bool FileIsPresent(const std::string& FileName);
// A copy with 'A'..'Z' lowered; every other byte unchanged.
std::string LowerAscii(const std::string& S);
// First byte equal to C in a zero-terminated Text, the terminator included; nullptr when absent.
const char* FindCharInText(const char* Text, char C);
// 1-based position of the last non-zero byte of S that occurs in Delimiters, 0 when none.
int32_t FindLastOf(const std::string& Delimiters, const std::string& S);
// From the last '.' to the end when no '\' or ':' follows it, else empty.
std::string FileExtensionOf(const std::string& FileName);
