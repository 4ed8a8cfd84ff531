// The DOS printer device: the bytes go to the printer port, and what the
// port does not take is DOS's write fault.

#include "pc/dos/printer_device.h"

#include "pc/bios/printer.h"
#include "pc/dos/dos.h"

namespace pc {

uint16_t PrinterWrite(const uint8_t* bytes, uint16_t count, uint16_t* done) {
  return PrinterSend(bytes, count, done) ? 0 : dos::kWriteFault;
}

}  // namespace pc
