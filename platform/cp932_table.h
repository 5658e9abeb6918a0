#pragma once
// Code page 932 decoded by a table of our own, for builds whose C library has no CP932 converter
// (the web build). The table is written from glibc's converter (tools/cp932), and the rules
// around it (what a byte that is no character becomes, a lead byte cut off at the end) are
// those of platform/cp932.h; a test holds it to glibc's converter for every one- and two-byte
// input, so both builds decode alike.

#include <cstddef>

namespace plat::cp932 {

// The rules of Cp932Decoder::decode (platform/cp932.h).
size_t decode(const char* text, size_t length, char32_t* out, size_t capacity);
// The rules of cp932ToUtf8 (platform/cp932.h).
size_t toUtf8(const char* text, char* out, size_t outSize);

}  // namespace plat::cp932
