// Search: a text in the whole book or the current section, ignoring the case
// of the letters a to z, repeated from the line after the last match.
#pragma once

#include <cstdint>

#include "base/len_string.h"

namespace viewer {

struct SearchState {
  LenString searchText;  // at most 80 characters
  LenString searchTextUpper;
  bool searchGlobal;
  bool repeatSearch;
  bool enterRepeats;
  uint16_t nextSearchLine;
  uint16_t searchLine;
};
extern SearchState search;

void SearchInit();
void SearchBook();
void ShowSearchFailed();

}  // namespace viewer
