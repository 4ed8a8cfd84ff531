// The printer channel: LPT1 opened as a text file at program start, then
// given raw mode through the device IOCTL (read the information word, set
// the raw bit, write it back with its high byte clear, as the call wants).
#include "viewer/printer_channel.h"

#include "pc/dos/dos.h"

namespace viewer {

PrinterChannelState printerChannel;

void PrinterChannelInit() {
  TextFile& lst = printerChannel.lst;
  AssignText(lst, MakeLen("LPT1"));
  RewriteText(lst);
  if (lst.open) {
    uint16_t info = 0;
    if (pc::dos::GetDeviceInfo(lst.handle, &info) == 0) {
      pc::dos::SetDeviceInfo(lst.handle, (info | pc::dos::kDeviceRaw) & 0x00FF);
    }
  }
  IoResult();
}

}  // namespace viewer
