// The info window: a framed pop-up over the page with the book's credit
// lines, closed by any key with the screen under it given back.
#include "viewer/info_window.h"

#include "base/book_blocks.h"
#include "pc/console/console.h"
#include "screen/key_input.h"
#include "screen/screen_writer.h"
#include "screen/window_stack.h"
#include "viewer/colour_schemes.h"
#include "viewer/viewer_state.h"

namespace viewer {

void ShowInfoWindow() {
  const bool colour = screen::IsColourDisplay();
  const uint8_t fg = colour ? 15 : 7;
  const uint8_t bg = colour ? 1 : 0;
  // The window stack refuses only when it is full or the heap is used up;
  // then nothing was drawn and there is nothing to close.
  if (screen::OpenWindow(8, 6, 72, 20, fg, bg, 1)) {
    pc::console::SetAttribute(screen::ComposeAttr(fg, bg));
    const BookDescriptor& book = *view.bookInfo;
    const uint8_t count =
        book.creditLineCount > kMaxCreditLines ? kMaxCreditLines : book.creditLineCount;
    for (uint8_t i = 1; i <= count; ++i) {
      screen::WriteCentredColours(10, 70, static_cast<uint8_t>(7 + i), fg, bg,
                                  SlotText(book.creditLines[i - 1]));
    }
    screen::GetKey();
    screen::CloseWindow();
  }
  UseNormalAttr();
}

}  // namespace viewer
