// Upper-casing as the system does it everywhere (keys, search, program and
// file names, DOS names): only the letters a to z become capitals; every
// other byte, the characters from 128 up included, stays as it is.
#pragma once

#include <cstdint>

#include "base/len_string.h"

constexpr uint8_t UpperChar(uint8_t c) {
  return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 0x20) : c;
}
constexpr char UpperChar(char c) {
  return static_cast<char>(UpperChar(static_cast<uint8_t>(c)));
}

// s with each of a to z replaced by its capital.
LenString UpperStr(const LenString& s);
