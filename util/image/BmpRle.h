// Run-length decoding of RLE8 and RLE4 bitmap data into an 8- or 4-bit store.
#pragma once

#include <cstdint>
#include <span>
#include <string>

class TBitmap;

// The most RLE data a Width x Height image can need. Every command but a no-op moves the
// decoder on by at least one pixel or one row for at most 4 bytes (a move of one pixel), and
// it can move on fewer than (Width + 1) x (Height + 1) times; the end mark takes 2 bytes.
uint64_t LongestRleData(int64_t Width, int64_t Height);
// "RLE data longer than a W x H image can need (at most N bytes)".
std::string RleTooLongReason(int64_t Width, int64_t Height);

// Target is a zero-filled bottom-up store of the bitmap's size with 8 bits (RLE8) or
// 4 bits (RLE4); pixels the data skips stay index 0. Throws TImageError naming the file when
// the data runs out mid-command or a run, copy or move leaves the image. Data that ends
// without the end-of-bitmap mark is accepted, unless Cut: the data is then the first
// LongestRleData bytes of a longer file, and not finding the end within them is refused.
void DecodeRle(std::span<const uint8_t> Data, TBitmap& Target, const std::string& FileName,
               bool Cut = false);
