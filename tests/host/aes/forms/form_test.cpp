// form_do and its pieces: the first field, moving between fields without wrapping, the ways
// a form ends (Return, EXIT, TOUCHEXIT), clicks beside the form, what modal_info() shows
// meanwhile, and form_center and form_dial.
#include "host/aes/forms/form.h"

#include "forms_fixture.h"
#include "gem/aes.h"
#include "host/aes/forms/field.h"
#include "host/aes/objects/objects.h"
#include "host/core/baton.h"

using namespace forms_test;
using namespace host::aes;

namespace {

enum : int16_t {
    // These are object numbers in the tree built by SetUp. The root is 0, so counting starts at 1,
    // and the order here must match the order of the add calls there.
    kTitle = 1,
    kTime1,
    kHidden,
    kDisabled,
    kTime2,
    kOk,
    kCancel,
    kTouch,
    kRadioA,
    kRadioB
};

class Form : public Host {
  protected:
    Field title{"", "Title : " + std::string(30, '_'), std::string(30, 'X'), 31};
    // All four places are filled, the first with a space, so the cursor's end position is 4 and a
    // further digit can only replace the last one.
    Field time1{" 800", " __:__", "9999", 5, 2};
    Field hidden{"", " __:__", "9999", 5, 2};
    Field disabled{"", " __:__", "9999", 5, 2};
    Field time2{"", " __:__", "9999", 5, 2};
    Tree tree;

    void SetUp() override {
        Host::SetUp();
        // The outline matters to the numbers below: it widens the root's rectangle by 3 pixels on
        // each side, from 344 by 160 to 350 by 166.
        tree.add(NIL, G_BOX, packed(0, 2, 0x1100), 100, 100, 344, 160, 0, OUTLINED);
        tree.add(0, G_FTEXT, title.spec(), 16, 48, 304, 16, EDITABLE);
        tree.add(0, G_FBOXTEXT, time1.spec(), 16, 80, 56, 16, EDITABLE);
        // The hidden and the disabled field stand between the two times, so moving from one time
        // to the other has to step over both.
        tree.add(0, G_FBOXTEXT, hidden.spec(), 96, 80, 56, 16, EDITABLE | HIDETREE);
        tree.add(0, G_FBOXTEXT, disabled.spec(), 96, 80, 56, 16, EDITABLE, DISABLED);
        tree.add(0, G_FBOXTEXT, time2.spec(), 176, 80, 56, 16, EDITABLE);
        tree.add(0, G_BUTTON, spec_of(" OK "), 72, 120, 64, 16, SELECTABLE | DEFAULT | EXIT);
        tree.add(0, G_BUTTON, spec_of("Cancel "), 200, 120, 64, 16, SELECTABLE | EXIT);
        // Neither EXIT nor SELECTABLE is set, so touch-exit alone must be enough to end the form.
        tree.add(0, G_BOXCHAR, packed('*', 1, 0x1100), 300, 80, 24, 16, TOUCHEXIT);
        tree.add(0, G_BUTTON, spec_of("A"), 16, 16, 32, 16, SELECTABLE | RBUTTON, SELECTED);
        tree.add(0, G_BUTTON, spec_of("B"), 64, 16, 32, 16, SELECTABLE | RBUTTON);
        tree.done();
        objc_draw(tree.data(), ROOT, MAX_DEPTH, 0, 0, 640, 480);
    }
    // Input events carry screen coordinates while objects are placed relative to their parent, so
    // clicks are aimed through this.
    GRECT rect(int16_t obj) { return tree_screen_rect(tree.data(), obj); }
    int16_t run_form(int16_t start) { return form_do(tree.data(), start); }
};

// A start of 0 asks for the first usable field and -1 for none. In the result 0 means that no
// field has the cursor, which is also the outcome for a number past the tree or an object that is
// no field.
TEST_F(Form, FirstFieldIsTheFirstEditableOneOrNone) {
    EXPECT_EQ(form_begin(tree.data(), 0).field, kTitle);
    EXPECT_EQ(form_begin(tree.data(), kTime2).field, kTime2);
    EXPECT_EQ(form_begin(tree.data(), -1).field, 0);
    EXPECT_EQ(form_begin(tree.data(), 99).field, 0);  // beyond the last object
    EXPECT_EQ(form_begin(tree.data(), kOk).field, 0); // no field
    // With the title no longer editable and the first time disabled, the search must also pass the
    // hidden and the disabled field to arrive at the second time.
    tree[kTitle].ob_flags &= ~EDITABLE;
    tree[kTime1].ob_state |= DISABLED;
    EXPECT_EQ(form_begin(tree.data(), 0).field, kTime2);
}

TEST_F(Form, TabAndArrowsMoveBetweenFieldsWithoutWrapping) {
    // The steps run on one FormRun, so each row starts where the previous one ended. At the first
    // and last field the key leaves the cursor in place.
    struct Step {
        uint16_t key;
        int16_t field, idx; // the cursor goes to the end of the field's text
    } steps[] = {{KEY_TAB, kTime1, 4}, {KEY_DOWN, kTime2, 0},      {KEY_TAB, kTime2, 0},
                 {KEY_UP, kTime1, 4},  {KEY_SHIFT_TAB, kTitle, 0}, {KEY_UP, kTitle, 0},
                 {KEY_DOWN, kTime1, 4}};
    FormRun run = form_begin(tree.data(), 0);
    for (auto [k, field, idx] : steps) {
        EXPECT_EQ(form_handle(run, key(k)), kFormGoOn);
        EXPECT_EQ(run.field, field) << std::hex << k;
        EXPECT_EQ(run.idx, idx) << std::hex << k;
    }
    form_end(run);
}

TEST_F(Form, ReturnChoosesTheDefaultAfterTypingIntoTheField) {
    queue_text("Meier");
    queue({key(KEY_RETURN)});
    EXPECT_EQ(run_form(0), kOk);
    EXPECT_EQ(title.typed(), "Meier");
    // The chosen button stays selected after form_do returns, so a caller that shows the form
    // again has to reset it.
    EXPECT_TRUE(tree[kOk].ob_state & SELECTED);
    EXPECT_FALSE(modal_open());
}

TEST_F(Form, ReturnWithoutDefaultIsSwallowed) {
    tree[kOk].ob_flags &= ~DEFAULT;
    queue({key(KEY_RETURN)});
    // The click is needed to end the form, as the Return before it no longer does. The title stays
    // empty, so the Return is not typed into it either.
    queue_click(rect(kCancel));
    EXPECT_EQ(run_form(0), kCancel);
    EXPECT_TRUE(tree[kCancel].ob_state & SELECTED);
    EXPECT_EQ(title.typed(), "");
}

TEST_F(Form, ExitButtonEndsOnlyWhenReleasedOverIt) {
    GRECT c = rect(kCancel);
    // The form goes on after this drag, and the Return queued next ends it through the default
    // button.
    queue({press(c.g_x + 2, c.g_y + 2), move(10, 10), release(10, 10)}); // dragged off: no exit
    queue({key(KEY_RETURN)});
    EXPECT_EQ(run_form(0), kOk);
    EXPECT_FALSE(tree[kCancel].ob_state & SELECTED);
}

TEST_F(Form, TouchExitEndsAtThePress) {
    GRECT t = rect(kTouch);
    queue({press(t.g_x + 1, t.g_y + 1)});
    EXPECT_EQ(run_form(-1), kTouch);
    EXPECT_FALSE(input_pending());
}

// A touch-exit object waits the double-click time after the press: a second press close by
// makes one exit with bit 15 set; anything else ends the wait and is left for later. Other
// objects do not wait.
TEST_F(Form, ADoubleClickOnATouchExitObjectIsOneExitWithBit15) {
    GRECT t = rect(kTouch), ok = rect(kOk);
    const int x = t.g_x + 4, y = t.g_y + 4, ox = ok.g_x + 4, oy = ok.g_y + 4;
    const int16_t twice = static_cast<int16_t>(kTouch | FORM_DOUBLE_CLICK);
    const uint64_t wait = kDoubleClick_ms;
    struct Case {
        const char* what;
        std::vector<host::InputEvent> input;
        int16_t exit;
        uint64_t waited_ms;
        int presses_left;
    };
    const Case cases[] = {
        {"one click", {press(x, y), release(x, y)}, kTouch, wait, 0},
        {"two clicks", {press(x, y), release(x, y), press(x, y), release(x, y)}, twice, 0, 0},
        {"two pixels off", {press(x, y), release(x, y), press(x + 2, y - 2)}, twice, 0, 0},
        {"three pixels off", {press(x, y), release(x, y), press(x + 3, y)}, kTouch, 0, 1},
        {"moved away between",
         {press(x, y), move(x + 9, y), move(x, y), press(x, y)},
         kTouch,
         0,
         1},
        {"a key between", {press(x, y), key('a'), press(x, y)}, kTouch, 0, 1},
        {"an exit button", {press(ox, oy), release(ox, oy), press(ox, oy)}, kOk, 0, 1},
    };
    for (const Case& c : cases) {
        queue_reset();
        for (const host::InputEvent& ev : c.input)
            input_defer(ev);
        const uint64_t start = host::clock::now_ms();
        EXPECT_EQ(run_form(-1), c.exit) << c.what;
        EXPECT_EQ(host::clock::now_ms() - start, c.waited_ms) << c.what;
        int presses = 0;
        while (input_pending())
            presses += input_next(std::nullopt)->kind == host::InputKind::Press;
        EXPECT_EQ(presses, c.presses_left) << c.what;
        tree[kOk].ob_state = NORMAL;
    }
}

TEST_F(Form, ClickOutsideBeepsAndDoesNothingElse) {
    queue({press(5, 5), release(5, 5), key(KEY_RETURN)});
    EXPECT_EQ(run_form(0), kOk);
    ASSERT_EQ(tones().size(), 1u);
    EXPECT_EQ(tones()[0].first, kBeep_hz);
}

TEST_F(Form, ClickOnAFieldPutsTheCursorAtItsEnd) {
    FormRun run = form_begin(tree.data(), 0);
    GRECT t = rect(kTime1);
    // form_handle is called directly with the press, so the matching release must already be in
    // the queue.
    queue({release(t.g_x + 1, t.g_y + 1)});
    EXPECT_EQ(form_handle(run, press(t.g_x + 1, t.g_y + 1)), kFormGoOn);
    EXPECT_EQ(run.field, kTime1);
    EXPECT_EQ(run.idx, 4);
    form_handle(run, key('9'));
    EXPECT_EQ(time1.typed(), " 809"); // the field is full: the new digit replaces the last
    form_end(run);
}

TEST_F(Form, RadioButtonsSelectAmongTheirSiblings) {
    // No field has the cursor here, so the click acts on the buttons alone. SetUp selected A, and
    // choosing B must therefore clear it.
    FormRun run = form_begin(tree.data(), -1);
    GRECT b = rect(kRadioB);
    queue({release(b.g_x + 1, b.g_y + 1)});
    form_handle(run, press(b.g_x + 1, b.g_y + 1));
    EXPECT_TRUE(tree[kRadioB].ob_state & SELECTED);
    EXPECT_FALSE(tree[kRadioA].ob_state & SELECTED);
}

TEST_F(Form, WithoutStartFieldKeysWaitForTab) {
    // Without a field "ab" is dropped. Tab then enters the first field, which is why the title
    // receives just "cd".
    queue_text("ab");
    queue({key(KEY_TAB)});
    queue_text("cd");
    queue({key(KEY_RETURN)});
    EXPECT_EQ(run_form(-1), kOk);
    EXPECT_EQ(title.typed(), "cd");
}

TEST_F(Form, PublishedDialogShowsFieldsAndButtons) {
    FormRun run = form_begin(tree.data(), kTime1);
    form_publish_dialog(run);
    const ModalInfo& m = modal_info();
    EXPECT_EQ(m.kind, ModalInfo::Kind::Dialog);
    EXPECT_EQ(m.rect.g_x, 97);
    EXPECT_EQ(m.rect.g_w, 350);
    // The disabled field is still listed, with the title and both times. A cursor of -1 marks a
    // field that is not being edited.
    ASSERT_EQ(m.fields.size(), 4u); // the hidden one is left out
    EXPECT_EQ(m.fields[0].object, kTitle);
    EXPECT_EQ(m.fields[0].cursor, -1);
    EXPECT_EQ(m.fields[1].object, kTime1);
    EXPECT_EQ(m.fields[1].text, " 800");
    EXPECT_EQ(m.fields[1].tmplt, " __:__");
    EXPECT_EQ(m.fields[1].cursor, 4);
    // The count matches the four G_BUTTON objects, radio buttons included; the touch-exit object
    // is a G_BOXCHAR.
    ASSERT_EQ(m.buttons.size(), 4u);
    EXPECT_EQ(m.buttons[0].object, kOk);
    EXPECT_EQ(m.buttons[0].text, " OK ");
    EXPECT_TRUE(m.buttons[0].is_default);
    EXPECT_FALSE(m.buttons[1].is_default);
    EXPECT_EQ(m.buttons[1].rect.g_x, rect(kCancel).g_x);
    form_end(run);
}

TEST_F(Form, AnOuterModalGetsItsRecordBack) {
    // The record is filled by hand as if an alert were open. form_do publishes its own dialog over
    // it and must put the old contents back when it ends.
    modal_info().kind = ModalInfo::Kind::Alert;
    modal_info().icon = 2;
    queue({key(KEY_RETURN)});
    run_form(0);
    EXPECT_EQ(modal_info().kind, ModalInfo::Kind::Alert);
    EXPECT_EQ(modal_info().icon, 2);
}

// form_do on the accessory's thread, as in a run: the host looks at the dialog while it waits.
OBJECT* running_tree = nullptr;
// The function handed to the baton takes no arguments, so tree and result pass through these
// globals; running_tree must be set before the start.
int16_t running_result = 0;
void run_dialog() {
    running_result = form_do(running_tree, 0);
}

TEST_F(Form, ModalInfoFollowsTheDialogWhileItRuns) {
    running_tree = tree.data();
    host::baton::start(run_dialog);
    EXPECT_EQ(modal_info().kind, ModalInfo::Kind::Dialog);
    // The resume comes back once the form has handled the key and waits again, so the record read
    // next already shows the new text and cursor.
    host::baton::resume({false, key('K')});
    ASSERT_EQ(modal_info().fields.size(), 4u);
    EXPECT_EQ(modal_info().fields[0].text, "K");
    EXPECT_EQ(modal_info().fields[0].cursor, 1);
    host::baton::resume({false, key(KEY_RETURN)});
    EXPECT_TRUE(host::baton::finished());
    EXPECT_EQ(running_result, kOk);
    EXPECT_FALSE(modal_open());
}

TEST_F(Form, CenterPlacesTheRootOnAByteBelowTheMenuBar) {
    int16_t x, y, w, h;
    form_center(tree.data(), &x, &y, &w, &h);
    EXPECT_EQ(tree[ROOT].ob_x, 144); // (640 - 344) / 2 = 148, down to a multiple of 8
    // The bar takes 19 of the 480 lines and leaves 461. Half of 301 is cut to 150, so the root
    // lands at 169 and the outline starts at 166.
    EXPECT_EQ(tree[ROOT].ob_y, 19 + (461 - 160) / 2);
    EXPECT_EQ(x, 141); // widened by the outline
    EXPECT_EQ(y, tree[ROOT].ob_y - 3);
    EXPECT_EQ(w, 350);
    EXPECT_EQ(h, 166);
    // Without the outline the returned rectangle is the root's own. Width 345 gives 147, again
    // lowered to 144, while the odd width itself is not rounded.
    tree[ROOT].ob_state = NORMAL;
    tree[ROOT].ob_width = 345;
    form_center(tree.data(), &x, &y, &w, &h);
    EXPECT_EQ(x, 144);
    EXPECT_EQ(w, 345);
}

TEST_F(Form, FinishRedrawsTheWindowsBelowAndStartDoesNothing) {
    int16_t handle = wind_create(NAME | MOVER, 0, 19, 640, 461);
    wind_open(handle, 50, 50, 300, 200);
    int16_t msg[8];
    // Messages caused by opening the window are removed first, so that whatever arrives later
    // comes from form_dial.
    while (msg_take(msg)) {
    }
    form_dial(FMD_START, 0, 0, 0, 0, 100, 100, 100, 50);
    EXPECT_FALSE(msg_pending());
    form_dial(FMD_FINISH, 0, 0, 0, 0, 100, 100, 100, 50);
    ASSERT_TRUE(msg_take(msg));
    EXPECT_EQ(msg[0], WM_REDRAW);
    EXPECT_EQ(msg[3], handle);
    // The window spans 50 to 350 across, so this area misses it. The check that follows also shows
    // that the earlier finish sent a single message.
    form_dial(FMD_FINISH, 0, 0, 0, 0, 500, 400, 50, 50); // beside the window
    EXPECT_FALSE(msg_pending());
}

} // namespace
