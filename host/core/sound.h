// Tones and the bell, as v_sound and sys_beep produce them: logged (--sound-log) and passed to
// the front end's sink, unless muted.
#pragma once

#include <string>

namespace host::sound {

using Sink = void (*)(int freq_hz, int duration_ms); // freq 0 silences
void set_sink(Sink sink);
void set_mute(bool mute);
bool open_log(const std::string& path); // false when the file cannot be written
std::string close_log(); // "" or why a line of the log or its close failed ("No space left...")
void tone(int freq_hz, int duration_ticks); // ticks of 1/18.2 s; >= 20000 Hz is a rest
void bell();
void reset();

} // namespace host::sound
