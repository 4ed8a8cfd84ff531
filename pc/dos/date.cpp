// DOS's calendar: today's date from the host's local date, or the date a
// test has set in the machine's configuration, with its day of the week.

#include "pc/dos/dos.h"
#include "pc/machine/machine_state.h"
#include "pc/posix/host_files.h"

namespace pc {
namespace {

// The day of the week of a Gregorian date, 0 for Sunday.
uint8_t Weekday(uint16_t year, uint8_t month, uint8_t day) {
  static constexpr int kMonthShift[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  const int y = month < 3 ? year - 1 : year;
  const int m = month >= 1 && month <= 12 ? month : 1;
  return static_cast<uint8_t>((y + y / 4 - y / 100 + y / 400 + kMonthShift[m - 1] + day) % 7);
}

}  // namespace

namespace dos {

Date GetDate() {
  const CalendarDate& set = M().config.today;
  Date date;
  if (set.year != 0) {
    date.year = set.year;
    date.month = set.month;
    date.day = set.day;
    date.weekday = Weekday(set.year, set.month, set.day);
    return date;
  }
  const host::LocalDate today = host::Today();
  date.year = today.year;
  date.month = today.month;
  date.day = today.day;
  date.weekday = today.weekday;
  return date;
}

}  // namespace dos
}  // namespace pc
