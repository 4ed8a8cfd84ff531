// Text for one-line messages on a terminal: the control bytes of outside
// input (bytes below 32 and 127) shown as \xHH, so that a file name, a
// source line or a setting's value can never act as a terminal command.
#pragma once

#include <string>
#include <string_view>

// The text with every byte below 32 and byte 127 written as \xHH (upper-case
// hexadecimal); every other byte stays as it is.
std::string VisibleText(std::string_view text);
