// The card file's writes, with a fault at each of their calls in turn: a new card, deleting the
// card in front (each also over a set with a free record between the cards, and one with two
// above them), writing the seven lines of the card in front, Open File creating a new set (also
// where a deleted one left its index), and File / Delete of a set. After a power cut before any
// call, or a failed call, each set is the old or the new one, whole, lines and all, or none where
// none is meant; the user is warned of a lost change; the accessory's count of cards is the file's.
#include "tests/kit/card_set.h"
#include "tests/kit/walk.h"

#include "cardfile/commands.h"
#include "cardfile/display.h"
#include "cardfile/edit.h"
#include "cardfile/index.h"
#include "cardfile/storage.h"
#include "host/front/loop/keys.h"
#include "support/dos/dos.h"

#include <cstring>

#include <gtest/gtest.h>

namespace kit {
namespace {

using host::aes::ModalInfo;

const std::string kStandard = "PLANOX/CARDFILE/STANDARD";
const std::string kNewSet = "PLANOX/CARDFILE/NEW";
constexpr host::dos::DosClock kClock{1986, 9, 1, 9, 0, 0};

const Card kAnna{"Anna", {"Main Street 1", "Berlin"}};
const Card kBert{"Bert", {"Old Road 7", "", "call on Mondays"}};
const Card kCarl{"Carl", {"Carl's lines"}};
const Lines kDeletedLines{"a deleted card's line", "", "", "", "", "", "its last line"};

// Three cards and, in the free list, the record of a card deleted before.
Files three_cards() {
    return card_set_files(kStandard, {kAnna, kBert, kCarl}, {kDeletedLines});
}

// What the open set holds for the accessory; a closed set is opened afresh before its next use.
// A set as creating it leaves it: an empty data file, an index of no cards, no free list.
Files empty_set() {
    Files files = card_set_files(kStandard, {});
    files.erase(kStandard + ".FRE");
    return files;
}

std::string standard_count() {
    return card_set_open() ? std::to_string(card_count) + " cards" : kClaimNone;
}

std::string standard_count_of(const Files& files) {
    return std::to_string(card_set_read(files, kStandard).cards.size()) + " cards";
}

void open_standard() {
    card_open_set(0);
}

// The card in front is the second one, Bert.
void open_at_second() {
    card_open_set(0);
    card_pos = 2;
    card_display();
}

void reopen_standard() {
    card_open_set(0);
    card_close_set();
}

// Every line of the card in front, each new from its first character.
const Lines kNewLines{"New Street 2", "Hamburg",    "call on Fridays", "Tel 0815",
                      "Fax 0816",     "since 1986", "last line"};

// The person retypes all seven lines of the card in front: the edit started by Return, each
// line cleared by Esc and typed, Return to the next.
void type_on_front_card() {
    open_at_second();
    card_key(KEY_RETURN);
    for (const std::string& line : kNewLines) {
        card_key(static_cast<int16_t>(KEY_ESC));
        for (char c : line)
            card_key(static_cast<int16_t>(host::front::key_for_char(static_cast<uint8_t>(c))));
        card_key(static_cast<int16_t>(KEY_RETURN));
    }
}

std::vector<Step> alerts_by_return(const ModalInfo& modal) {
    if (modal.kind == ModalInfo::Kind::Alert)
        return {key_step(KEY_RETURN)};
    return {};
}

// The dialog gets a title and Return (OK is its default); alerts get Return.
Answer title_typed(std::string title) {
    return [title](const ModalInfo& modal) {
        if (modal.kind != ModalInfo::Kind::Dialog)
            return alerts_by_return(modal);
        std::vector<Step> steps = type_steps(title);
        steps.push_back(key_step(KEY_RETURN));
        return steps;
    };
}

// The delete dialog has Cancel for its default: OK is clicked.
std::vector<Step> ok_clicked(const ModalInfo& modal) {
    if (modal.kind == ModalInfo::Kind::Dialog)
        return {button_step("OK")};
    return alerts_by_return(modal);
}

// The selector gets the new set's name; the Create alert is answered with its default.
std::vector<Step> new_set_chosen(const ModalInfo& modal) {
    if (modal.kind == ModalInfo::Kind::Fsel)
        return {choose_step("C:\\PLANOX\\CARDFILE\\NEW.DTA")};
    return alerts_by_return(modal);
}

Watched standard_becomes(const std::vector<Card>& cards) {
    Watched w = watch_card_set(kStandard);
    w.expect_new = card_list_text(cards);
    return w;
}

WalkCase card_case(std::string name, Files initial, void (*setup)(), void (*action)(),
                   Answer answer, std::vector<Card> expected) {
    WalkCase c;
    c.name = std::move(name);
    c.initial = std::move(initial);
    c.clock = kClock;
    c.setup = setup;
    c.action = action;
    c.finish = card_close_set;
    c.reopen = reopen_standard;
    c.answer = std::move(answer);
    c.watched = {standard_becomes(expected)};
    c.claim = standard_count;
    c.claim_of = standard_count_of;
    return c;
}

// Opening the set after an insert was interrupted between the deletion of the old index and the
// renaming of the new one: the whole temporary index is the set, before and after.
Files insert_interrupted_before_renaming() {
    Files files = card_set_files(kStandard, {kAnna, Card{"Baker", {}}, kBert, kCarl});
    files[kStandard + ".TMP"] = files.at(kStandard + ".NDX");
    files.erase(kStandard + ".NDX");
    return files;
}

// The set as the card file takes it: a temporary index without the index is the index.
Watched standard_with_temp_as_index() {
    Watched plain = watch_card_set(kStandard);
    Watched w = plain;
    w.read = [plain](const Files& files) {
        Files taken = files;
        auto temp = taken.find(kStandard + ".TMP");
        if (temp != taken.end() && !taken.contains(kStandard + ".NDX")) {
            taken[kStandard + ".NDX"] = temp->second;
            taken.erase(temp);
        }
        return plain.read(taken);
    };
    w.expect_new = card_list_text({kAnna, Card{"Baker", {}}, kBert, kCarl});
    return w;
}

// Whatever call of the taking over fails or meets a power cut (opening the temporary index, reading
// it, opening the index, the renaming), the whole temporary index stays the set: an open set counts
// its cards, and the next start leaves it as an index of them, with no temporary index.
WalkCase opening_after_interrupted_insert() {
    WalkCase c = card_case("OpenAfterInterruptedInsert", insert_interrupted_before_renaming(),
                           nullptr, open_standard, alerts_by_return, {});
    c.watched = {standard_with_temp_as_index()};
    c.check_start = [](const Files& files) -> std::vector<std::string> {
        CardSetRead set = card_set_read(files, kStandard);
        if (set.problem.empty())
            return {};
        return {"the card set " + kStandard + " not whole: " + set.problem};
    };
    return c;
}

WalkCase open_file_creating() {
    WalkCase c = card_case("OpenFileCreate", three_cards(), open_standard, card_cmd_open_file,
                           new_set_chosen, {kAnna, kBert, kCarl});
    Watched created = watch_card_set(kNewSet);
    created.expect_new = card_list_text({});
    c.watched.push_back(created);
    c.claim = nullptr;
    c.claim_of = nullptr;
    return c;
}

const std::string kOther = "PLANOX/CARDFILE/OTHER";
const char kOtherPath[] = "C:\\PLANOX\\CARDFILE\\OTHER.DTA";

void open_other() {
    std::strcpy(card_path, kOtherPath);
    card_open_set(0);
}

// The next opening of the other set, as the card window makes it: only a data file that opens
// is a set (else the file selector would be offered).
void reopen_other() {
    int16_t handle = sys_open(kOtherPath, 0);
    if (sys_error)
        return;
    sys_close(handle);
    open_other();
    card_close_set();
}

// The warning is answered OK; Standard then opens the standard set, which is there.
std::vector<Step> deletion_confirmed(const ModalInfo& modal) {
    if (modal.kind == ModalInfo::Kind::Alert && !modal.lines.empty() &&
        modal.lines[0].find("A T T E N T I O N") != std::string::npos)
        return {button_step("OK")};
    return alerts_by_return(modal);
}

// File / Delete of a set that is not the standard one: the other set is the old one or none.
WalkCase deleting_a_set() {
    Files initial = card_set_files(kStandard, {kCarl});
    initial.merge(card_set_files(kOther, {kAnna, kBert, kCarl}, {kDeletedLines}));
    WalkCase c =
        card_case("DeleteSet", initial, open_other, card_cmd_delete_file, deletion_confirmed, {});
    c.reopen = reopen_other;
    Watched other = watch_card_set(kOther);
    other.expect_new = "no set";
    c.watched = {other};
    c.claim = nullptr;
    c.claim_of = nullptr;
    return c;
}

// Open File / Create where a set of the name was deleted with its index and free list left: the
// new set is empty and consistent.
WalkCase creating_over_what_a_deletion_left() {
    Files initial = three_cards();
    Files left = card_set_files(kNewSet, {kAnna}, {kDeletedLines});
    left.erase(kNewSet + ".DTA");
    initial.merge(left);
    WalkCase c = open_file_creating();
    c.name = "OpenFileCreateOverLeftFiles";
    c.initial = initial;
    return c;
}

// ---- an insert and a delete over two more start sets ----

// Anna, Bert and Carl in records 0, 2 and 3; record 1, between them, free and still holding the
// lines of the card deleted from it.
Files free_between_cards() {
    return card_set_laid_down(kStandard, {kAnna, kDeletedLines, kBert, kCarl});
}

// Anna, Bert and Carl in records 0, 1 and 2; records 4 and then 3 given up. The record an insert
// takes (the top of the list, 3) lies below another free one, so a record lost from the list must
// be found below the highest free one as well.
Files free_above_cards() {
    const Lines old3{"old 3"}, old4{"old 4"};
    return card_set_laid_down(kStandard, {kAnna, kBert, kCarl, old3, old4}, {4, 3});
}

// The next start looks at the set as its opening leaves it, the set still open.
void reopen_leaving_open() {
    card_open_set(0);
}

// The bytes of the set's file with the extension given; empty when there is none.
std::string set_file(const Files& files, const char* extension) {
    auto it = files.find(kStandard + "." + extension);
    return it == files.end() ? std::string() : it->second;
}

// The alert form_error shows for a disk full.
const std::string kDiskFullAlert =
    "alert: The disk is full. | Delete what you do not need | or use another disk. [OK]";

// An operation of more than ten calls: fewer would say it never reached the set's files.
std::vector<std::string> enough_calls(const WalkRun& run) {
    if (!run.failure && run.disks.size() <= 12)
        return {"the operation makes only " + std::to_string(run.disks.size() - 2) + " calls"};
    return {};
}

// A disk full at a call that writes into the new index (its temporary file grows) is shown once,
// and the old index and its three cards stay, no temporary file left.
std::vector<std::string> disk_full_while_writing_the_new_index(const WalkRun& run) {
    std::vector<std::string> wrong = enough_calls(run);
    auto writes_temp = [&](uint32_t n) {
        return set_file(run.disks[n + 1], "TMP").size() > set_file(run.disks[n], "TMP").size();
    };
    if (!run.failure) {
        bool any = false;
        for (uint32_t n = 1; n + 1 < run.disks.size(); ++n)
            any = any || writes_temp(n);
        if (!any)
            wrong.push_back("no call writes into the new index");
        return wrong;
    }
    if (run.failure->error != DOS_DISK_FULL || !writes_temp(run.call))
        return wrong;
    if (run.after.contains(kStandard + ".TMP"))
        wrong.push_back("the new index is left");
    if (set_file(run.after, "NDX") != set_file(run.disks[1], "NDX"))
        wrong.push_back("the index is not the old one");
    std::vector<std::string> alerts;
    for (const std::string& modal : run.modals)
        if (modal.starts_with("alert:"))
            alerts.push_back(modal);
    if (alerts != std::vector<std::string>{kDiskFullAlert})
        wrong.push_back("the alerts are not the disk full alert once (" +
                        std::to_string(alerts.size()) + " alerts)");
    if (run.claim != "3 cards")
        wrong.push_back("the accessory goes on with " + run.claim.value_or("no claim"));
    return wrong;
}

// Each start set with an insert of Baker and a delete of the card in front, Bert. Besides the
// usual failures, the disk is full after 40 bytes, at every call: a slot and more of a write
// reach the file.
std::vector<WalkCase> start_set_cases() {
    struct StartSet {
        const char* name;
        Files (*files)();
    };
    std::vector<WalkCase> cases;
    for (StartSet set : {StartSet{"FreeBetweenCards", free_between_cards},
                         StartSet{"FreeAboveCards", free_above_cards}}) {
        WalkCase insert =
            card_case(std::string("Insert") + set.name, set.files(), open_at_second, card_insert,
                      title_typed("Baker"), {kAnna, Card{"Baker", {}}, kBert, kCarl});
        insert.check = disk_full_while_writing_the_new_index;
        WalkCase remove = card_case(std::string("Delete") + set.name, set.files(), open_at_second,
                                    card_delete, ok_clicked, {kAnna, kCarl});
        remove.check = enough_calls;
        for (WalkCase* c : {&insert, &remove}) {
            c->reopen = reopen_leaving_open;
            c->more_failures = {{DOS_DISK_FULL, 40, "disk full after 40 bytes", true}};
            cases.push_back(std::move(*c));
        }
    }
    return cases;
}

std::vector<WalkCase> card_cases() {
    Card baker{"Baker", {}};
    std::vector<WalkCase> cases{
        card_case("InsertReusingARecord", three_cards(), open_standard, card_insert,
                  title_typed("Baker"), {kAnna, baker, kBert, kCarl}),
        card_case("InsertFirstCard", empty_set(), open_standard, card_insert, title_typed("Baker"),
                  {baker}),
        card_case("DeleteFrontCard", three_cards(), open_at_second, card_delete, ok_clicked,
                  {kAnna, kCarl}),
        card_case("WriteFrontCardLines", three_cards(), type_on_front_card, card_edit_end,
                  alerts_by_return, {kAnna, Card{"Bert", kNewLines}, kCarl}),
        open_file_creating(),
        creating_over_what_a_deletion_left(),
        deleting_a_set(),
        opening_after_interrupted_insert(),
    };
    for (WalkCase& c : start_set_cases())
        cases.push_back(std::move(c));
    return cases;
}

class CardFaults : public ::testing::TestWithParam<WalkCase> {};

TEST_P(CardFaults, APowerCutOrFailureAtAnyCallLeavesTheOldOrTheNewSet) {
    for (const std::string& finding : walk_check(GetParam()))
        ADD_FAILURE() << finding;
}

INSTANTIATE_TEST_SUITE_P(Operations, CardFaults, ::testing::ValuesIn(card_cases()),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace kit
