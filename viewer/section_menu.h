// The section menu (a full-screen pick list of the book's sections under a
// shaded header of banner lines) and the preparation of the section names.
#pragma once

#include <cstdint>

#include "base/len_string.h"

namespace viewer {

struct SectionMenuModuleState {
  uint8_t sectionNameWidth;
};
extern SectionMenuModuleState sectionMenu;

// The working state of one opening of the menu.
struct SectionMenuState {
  uint8_t menuFg;
  uint8_t menuBg;
  uint8_t menuSelectAttr;
  uint8_t columnCount;
  uint8_t columnX[3];
  uint8_t baseRow;
  uint8_t firstColumnCount;
  uint8_t secondColumnEnd;
};

void SectionMenuInit();
// The book's menuEntryCount, taken as at most the 56 slots of the section
// names, so that no slot outside the descriptor's table is read or changed.
uint8_t MenuEntryCount();
void PadSectionNames();
uint8_t LongestSectionName();
void TrimRight(LenString& s);
void ShowSectionMenu();
void RunMenuPickList(SectionMenuState& menu);
LenString MenuShadeBar(uint8_t side);
uint8_t MenuItemColumn(const SectionMenuState& menu);
uint8_t MenuItemRow(const SectionMenuState& menu);
void DrawMenuItem(const SectionMenuState& menu);
void DrawMenuItemSelected(const SectionMenuState& menu);

}  // namespace viewer
