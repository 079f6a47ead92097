// The signal handlers that give the terminal back when the program is ended from outside or
// crashes, and the resize signal turned into a descriptor that poll() can wait on.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string_view>

namespace trevalo::terminal_signals {

// Installs the handlers for every signal that ends the program (SIGINT, SIGTERM, SIGHUP, SIGPIPE,
// SIGUSR1, SIGALRM, the real-time ones, ...), the crash signals, SIGTSTP and SIGWINCH, ignores
// SIGXFSZ, and registers the exit fallback; the handlers do nothing to the terminal until
// hold_terminal(). The result is the descriptor that becomes readable after each resize, or -1
// when it cannot be made. A signal found ignored (as under nohup) stays ignored.
int install();
// Restores the handlers found before install().
void uninstall();

// From now on a handler that ends the program first writes `restore_sequence` to `output_fd` and
// sets `original` on `input_fd`. A stop signal (SIGTSTP, as the suspend key sends) does the same
// before the process stops (and stops a file command too), and once the process is continued in
// the foreground sets again the settings in force at the stop (`raw` if they cannot be read),
// writes `take_over_sequence` again, and reports a resize so the screen is repainted. The
// sequences are copied; they must be short (a few hundred bytes).
void hold_terminal(int input_fd, int output_fd, const termios& original, const termios& raw,
                   std::string_view restore_sequence, std::string_view take_over_sequence);
// The program gave the terminal back itself: the handlers leave it alone.
void release_terminal();

// The process of a file command now running with its output captured (0: none). A signal that
// ends the program ends it too, so that it does not go on alone; a stop stops it too.
void watch_file_command(int process_id);

// The time the program has spent stopped since it started, in nanoseconds.
std::int64_t stopped_nanoseconds();

// Empties the resize descriptor; true when at least one resize (or a continue after a stop) came
// since the last call: the screen must be repainted.
bool take_resize();

}  // namespace trevalo::terminal_signals
