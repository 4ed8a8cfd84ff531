// Giving the host terminal back at every end of the process: its saved modes
// and the escape sequence that undoes the display's settings, used from the
// signal handlers (Ctrl-Break, termination, hang-up, crashes).
#pragma once

namespace pc::host {

// Remembers the terminal modes of fd as they are now, before the display
// changes them, so that a signal handler can put them back.
void RestoreSaveModes(int fd);

// The escape sequence (normal attributes, cursor shown, the modes a child
// may have left set put back as the user's terminal has them, keypad off,
// normal screen, the Alt key mode as it was) that gives the terminal back;
// copied.
void RestoreSetSequence(const char* sequence);

// Puts the terminal back at once with async-signal-safe calls only (in the
// background only its screen: the modes are the shell's then); does nothing
// once RestoreDisarm was called or before anything was saved.
void RestoreTerminalNow();

// The display has ended in the normal way: nothing more to restore.
void RestoreDisarm();

// SIGINT and SIGQUIT only note a Ctrl-Break; SIGTERM, SIGHUP, SIGPIPE and
// the other signals that terminate give the terminal back and end the process
// by the signal (while a host child runs: end the child first, and leave the
// end to EndIfSignalledDuringChild); SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT
// and the other core-dumping signals give it back (on a stack of their own)
// and raise the signal again.
void InstallSignalHandlers();
void RemoveSignalHandlers();

// While a host child has the terminal (childRuns), the suspend key stops
// this process as it stops the child, by the signal's default action: the
// display's own handling would leave the alternate screen under the child
// and, once continued, give the child the program's modes and repaint over
// it. The shell puts its modes back for the child when it continues the
// job. childRuns false: the display's handling again.
void StopsDuringChild(bool childRuns);

// A terminating signal came while a host child ran.
bool SignalledDuringChild();

// After a run during which a terminating signal came (the swap medium is
// released by then): standard output flushed, the terminal given back and
// the process ended by that signal. Does nothing when none came.
void EndIfSignalledDuringChild();

// True once for every Ctrl-Break signal that came since the last call.
bool TakeBreakRequest();

}  // namespace pc::host
