// Accessory code run on its own thread as the program runs it, with every wait of the accessory
// answered from the host side by a person: a scripted one, who answers each open alert, dialog or
// item selector with the steps a test gives, or a hurried one, who wants the operation over. One
// runner serves the fault-injection walk, the soak's fixtures and the fuzz targets; the soak
// itself runs the whole program's event loop through the front-end interface, as the program
// does.
#pragma once

#include "host/aes/queue/modal.h"
#include "host/core/input.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// ---- the runner ----

// What the person at the host does at one wait of the accessory.
struct Reply {
    enum class Kind {
        Input,   // the wait gets event
        Timeout, // the wait's deadline passes
        Stop,    // nothing more: the run cannot go on
    } kind = Kind::Stop;
    host::InputEvent event{};
};

// Called at each wait of the accessory; host::aes::modal_info() and host::baton::deadline_ms()
// say what it waits for.
using Person = std::function<Reply()>;

enum class RunEnd { Ended, Stopped, TooLong };

// Runs body as the accessory until it returns, the person replying at each of its waits. A
// timeout moves the virtual clock to the deadline, or a millisecond on when the deadline has
// passed (as the program's headless front end does, so that polling sees time go by). Stopped
// when the person stops, TooLong when body still waits after max_waits replies.
RunEnd accessory_run(void (*body)(), const Person& person, int max_waits);

// ---- the scripted person ----

struct Step {
    enum class Kind { Key, Button, Choose } kind = Kind::Key;
    uint16_t key = 0;
    std::string text; // Button: its text, blanks around it not counted; Choose: a DOS path
};

Step key_step(uint16_t key);
Step button_step(std::string text);
Step choose_step(std::string dos_path);
std::vector<Step> type_steps(std::string_view text); // one key for each character

// The steps that answer an open modal; none when the run cannot go on.
using Answer = std::function<std::vector<Step>(const host::aes::ModalInfo&)>;
using Seen = std::function<void(const host::aes::ModalInfo&)>;

// "alert: line | line [ OK ]", as findings name a modal.
std::string modal_text(const host::aes::ModalInfo& modal);

// Each modal that opens is passed to seen, then answered by the steps answer gives, which are done
// in turn at the waits that follow, deadline or not (a click is a press and then a release at the
// centre of the button). Without steps to do and without a modal open, a wait with a deadline
// gets its timeout. Stops at a wait for input that nothing asks for, at a modal answer leaves
// without steps, at a button the modal lacks and at a path the item selector refuses.
Person scripted(Answer answer, Seen seen);

// accessory_run with the scripted person; false when the run stops or never ends (20000 waits,
// far beyond any one operation).
bool scripted_run(void (*body)(), const Answer& answer, const Seen& seen);

// ---- the hurried person ----

struct Hurry {
    std::string typed;           // typed into every dialog (not alert) when it opens
    bool click_first = false;    // a modal's first answer is a click on its first button
    void (*on_wait)() = nullptr; // runs on the host side at each wait, before the reply
};

// Answers each wait as a person who wants the operation over would. A wait with a deadline gets
// its timeout. A wait without one gets, for each alert or dialog that opens, first the typed keys,
// then a Return key (or with click_first a click on its first button), and while it stays open,
// click and Return by turns; with nothing open, Return. A new alert after the one Return closed
// gets its Return too, unless it looks exactly the same.
Person hurried(const Hurry& hurry);

// accessory_run with the hurried person; aborts, saying so, when body still waits after
// max_waits replies.
void hurried_run(void (*body)(), const Hurry& hurry = {}, int max_waits = 10'000);

} // namespace kit
