// Code page 932 for builds whose C library has no CP932 converter (the web build): the same
// interface as platform/cp932.cpp, decoded by our own table of glibc's converter.
#include "platform/cp932.h"
#include "platform/cp932_table.h"

namespace plat {

size_t cp932ToUtf8(const char* text, char* out, size_t outSize) {
    return cp932::toUtf8(text, out, outSize);
}

// The table is always there: the handle only says so.
Cp932Decoder::Cp932Decoder() : handle_(this) {}

Cp932Decoder::~Cp932Decoder() = default;

size_t Cp932Decoder::decode(const char* text, size_t length, char32_t* out, size_t capacity) {
    return cp932::decode(text, length, out, capacity);
}

}  // namespace plat
