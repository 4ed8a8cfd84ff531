// The info window: a framed pop-up with the book's credit lines.
#pragma once

namespace viewer {

void ShowInfoWindow();

}  // namespace viewer
