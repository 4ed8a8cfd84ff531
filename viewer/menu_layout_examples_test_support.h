// The section menu's table of layout examples, for names of 20 characters:
// entries per column, the row of the first entry, and the columns at which
// the names of each layout begin. Shared by the unit and scenario tests.
#pragma once

#include <vector>

namespace viewer::menu_examples {

struct LayoutCase {
  int n;
  std::vector<int> perColumn;
  int firstRow;
};

inline const std::vector<LayoutCase>& LayoutCases() {
  static const std::vector<LayoutCase> cases = {
      {2, {2}, 13},          {6, {6}, 11},      {7, {7}, 12},           {8, {8}, 11},
      {15, {15}, 8},         {16, {16}, 8},     {17, {9, 8}, 11},       {30, {15, 15}, 8},
      {31, {16, 15}, 8},     {32, {16, 16}, 8}, {33, {11, 11, 11}, 10}, {34, {12, 11, 11}, 9},
      {56, {19, 19, 18}, 6},
  };
  return cases;
}

// Column of the names of column col (0-based) in a layout of that many columns.
inline int NameColumn(std::size_t columns, std::size_t col) {
  static const int kColumns[4][3] = {{}, {31}, {11, 51}, {7, 31, 55}};
  return kColumns[columns][col];
}

}  // namespace viewer::menu_examples
