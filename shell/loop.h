// The event loop: waits for a key, a click, a message or the minute timer, routes it, and
// runs the office's clock tick after every event, all inside the screen-update lock.
#pragma once

[[noreturn]] void acc_event_loop();
// One pass of the loop: waits for one event and handles it.
void acc_event_pass();
void acc_dispatch(); // handles the message in acc_msg
