// The section menu (a full-screen pick list of the book's sections under a
// shaded header of banner lines) and the preparation of the section names.
#pragma once

#include <cstdint>

namespace viewer {

// What the menu keeps for the whole run: the common width of the prepared
// section names (each opening has a SectionMenuState of its own).
struct PreparedNamesState {
  uint8_t sectionNameWidth;
};
extern PreparedNamesState sectionMenu;

void SectionMenuInit();
// The book's menuEntryCount, taken as at most the 56 slots of the section
// names, so that no slot outside the descriptor's table is read or changed.
uint8_t MenuEntryCount();
// The names of the menu's entries trimmed and padded to one width, once at start.
void PadSectionNames();
// The menu; Esc leaves the page as it was, Q ends the program.
void ShowSectionMenu();

}  // namespace viewer
