// The program's entry routine, as both front ends run it on the machine
// they build.
#pragma once

namespace pc::host {

using ProgramEntry = void (*)();

}  // namespace pc::host
