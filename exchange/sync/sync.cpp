// The cards' sync. Every step of the plan becomes at most one write in the vdir, one change
// of the set and one entry of the new state, all made at the end of the run in that order;
// the entries of cards the set change places wait for the records the set gives them.
#include "exchange/sync/sync.h"

#include "cardfile/storage.h"
#include "exchange/base/card_text.h"
#include "exchange/base/uuid.h"
#include "exchange/formats/vcard.h"
#include "exchange/formats/vcard_merge.h"
#include "exchange/set/card_identity.h"
#include "exchange/sync/sync_cards.h"
#include "exchange/sync/sync_files.h"
#include "exchange/sync/sync_plan.h"
#include "exchange/sync/sync_state.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <set>
#include <unordered_map>

namespace exchange {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConflictMark = "! conflict: the other version";
// The namespace of the UIDs of conflict copies.
constexpr const char* kConflictCopies = "5b0c3f7e-2d4a-4e91-9c61-8f3a7d2e1b40";

// ---- cards as vCards ----

std::string card_vcard(const Card& stored, const std::string& uid) {
    return vcard_of_card(cards_to_utf8({stored}).front(), uid, VcardVersion::V4);
}

// The stored form of a card (UTF-8), or nullopt with *why.
std::optional<Card> stored_card(const Card& card, std::string* why) {
    CardsResult stored = cards_from_utf8({card}, TextPolicy{});
    if (!stored.problems.empty()) {
        *why = stored.problems.front();
        return std::nullopt;
    }
    return stored.cards.front();
}

// The stored card a parsed vCard file gives, or nullopt with *why. A contact with more than its
// card holds comes with what fits: the card is written back into the file, which keeps the rest.
std::optional<Card> vcard_card(const VcardCard& parsed, std::string* why) {
    if (!parsed.error.empty()) {
        *why = parsed.error;
        return std::nullopt;
    }
    return stored_card(parsed.card.card, why);
}

// What a card shown in part leaves in its file, "" for a card that shows all of it.
std::string left_in_file(const VcardCard& parsed) {
    std::string text;
    for (const LeftOut& left : parsed.card.left_out)
        text += (text.empty() ? "" : "; ") + left.text;
    return text;
}

// REV of a vCard changed now: the time in UTC.
std::string rev_now() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[24];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// The other side's version of a conflict, marked in its text: in its first empty line, else
// before its title.
Card marked(Card card) {
    for (std::string& line : card.lines)
        if (line.empty()) {
            line = kConflictMark;
            return card;
        }
    card.title = ("!" + card.title).substr(0, kCardTextMax);
    return card;
}

// The card with both sides' changes when no line changed on both: the card of the last sync
// (whose hash is base) then has on each line ours or theirs, and that is found by trying them.
std::optional<Card> merged_lines(const Card& ours, const Card& theirs, const std::string& base) {
    if (ours.title != theirs.title)
        return std::nullopt;
    std::vector<int> differ;
    for (int i = 0; i < kCardLines; ++i)
        if (ours.lines[i] != theirs.lines[i])
            differ.push_back(i);
    for (unsigned mask = 0; mask < (1u << differ.size()); ++mask) {
        Card last = ours, both = theirs;
        for (size_t k = 0; k < differ.size(); ++k)
            if (mask & (1u << k)) {
                last.lines[differ[k]] = theirs.lines[differ[k]];
                both.lines[differ[k]] = ours.lines[differ[k]];
            }
        if (sync_hash(sync_card_text(last)) == base)
            return both;
    }
    return std::nullopt;
}

// Whether theirs has ours' title and each of its lines (as often as ours has it), in any places.
bool holds_every_line(const Card& theirs, const Card& ours) {
    std::multiset<std::string> lines(theirs.lines.begin(), theirs.lines.end());
    for (const std::string& line : ours.lines) {
        auto it = lines.find(line);
        if (line.empty())
            continue;
        if (it == lines.end())
            return false;
        lines.erase(it);
    }
    return theirs.title == ours.title;
}

std::string card_name(const Card& stored) {
    return "card '" + card_text_to_utf8(stored.title) + "'";
}

// ---- the run ----

struct Inputs {
    std::vector<SetCard> cards;
    std::vector<SyncFile> files;
    std::vector<std::optional<Card>> file_cards;
    std::vector<std::optional<std::string>> file_uids; // none for a file read as no vCard
    std::vector<std::string> file_left_in;             // as left_in_file
    std::vector<SyncEntry> state;
    std::vector<LocalItem> local;
    std::vector<RemoteItem> remote;
};

// The card, UID and remote item of file k from its bytes. Each file is parsed once: its card
// and its UID come from the one reading.
void parse_file(Inputs* in, size_t k) {
    const SyncFile& f = in->files[k];
    // A file that was not read has no hash: it is changed for every entry, so it is left
    // alone, never overwritten or taken for deleted.
    RemoteItem item{f.name, f.unread.empty() ? sync_hash(f.bytes) : "", std::nullopt, f.unread};
    VcardCard parsed = f.unread.empty() ? vcard_to_card(f.bytes) : VcardCard{};
    in->file_cards[k] = f.unread.empty() ? vcard_card(parsed, &item.why) : std::nullopt;
    in->file_uids[k] =
        f.unread.empty() && parsed.error.empty() ? std::optional(parsed.uid) : std::nullopt;
    in->file_left_in[k] = left_in_file(parsed);
    if (in->file_cards[k])
        item.local_hash = sync_hash(sync_card_text(*in->file_cards[k]));
    in->remote[k] = std::move(item);
}

// A file skipped for its stamp stands for its entry's hashes until something needs its bytes;
// then it is read and parsed as every other.
void read_skipped(const fs::path& dir, Inputs* in, size_t k) {
    if (!in->files[k].skipped)
        return;
    sync_file_read(dir, &in->files[k]);
    parse_file(in, k);
}

// Whether a file of these bytes gives what a run that skips it for its stamp takes it to give:
// a card of that title, the entry's UID, shown in part or whole as the entry says.
bool stands_for(const std::optional<Card>& held, const std::optional<std::string>& file_uid,
                const std::string& left_in, const std::string& uid, const Card& card,
                bool in_part) {
    return held && file_uid == uid && held->title == card.title && left_in.empty() == !in_part;
}

bool stands_for(const std::string& bytes, const std::string& uid, const Card& card, bool in_part) {
    VcardCard parsed = vcard_to_card(bytes);
    std::string why;
    std::optional<Card> held = vcard_card(parsed, &why);
    return stands_for(held, parsed.error.empty() ? std::optional(parsed.uid) : std::nullopt,
                      left_in_file(parsed), uid, card, in_part);
}

// A card keeps its title for as long as it has its record, so an entry whose file is unchanged
// and names another title than the card now in the entry's record names no card of the set:
// that card was deleted here (its file goes, unchanged), and the card in the record is new. A
// skipped file gave the title of its entry's card when its stamp was kept, so only a card
// changed since needs it read.
void take_apart_other_cards(const fs::path& dir, Inputs* in) {
    std::unordered_map<std::string, size_t> at_key;
    for (size_t k = 0; k < in->cards.size(); ++k)
        at_key.emplace(std::to_string(in->cards[k].record), k);
    std::unordered_map<std::string, size_t> file_at;
    for (size_t k = 0; k < in->files.size(); ++k)
        file_at.emplace(in->files[k].name, k);
    for (SyncEntry& e : in->state) {
        auto card = at_key.find(e.local_key);
        auto file = file_at.find(e.file);
        if (card == at_key.end() || file == file_at.end())
            continue;
        if (in->files[file->second].skipped) {
            if (in->local[card->second].hash == e.local_hash)
                continue;
            read_skipped(dir, in, file->second);
        }
        if (in->remote[file->second].hash != e.remote_hash || !in->file_cards[file->second])
            continue;
        if (in->file_cards[file->second]->title != in->cards[card->second].card.title)
            e.local_key.clear();
    }
}

// The stamps of the entries' files, for the files only one entry names.
std::unordered_map<std::string, std::string> stamps_known(const std::vector<SyncEntry>& state) {
    std::unordered_map<std::string, std::string> known;
    std::set<std::string> twice;
    for (const SyncEntry& e : state)
        if (!known.emplace(e.file, e.stamp).second)
            twice.insert(e.file);
    for (const std::string& name : twice)
        known.erase(name);
    return known;
}

std::string read_inputs(const CardSync& s, const std::string& pair, Inputs* in) {
    if (std::string error = sync_state_read(s.state, pair, &in->state); !error.empty())
        return error;
    if (std::string error =
            sync_files_read(s.contacts, ".vcf", &in->files, stamps_known(in->state));
        !error.empty())
        return error;
    if (std::string error = sync_cards_read(s.set, &in->cards); !error.empty())
        return error;
    for (const SetCard& c : in->cards)
        in->local.push_back({std::to_string(c.record), sync_hash(sync_card_text(c.card))});
    size_t n = in->files.size();
    in->file_cards.resize(n);
    in->file_uids.resize(n);
    in->file_left_in.resize(n);
    in->remote.resize(n);
    std::unordered_map<std::string, const SyncEntry*> entry_of;
    for (const SyncEntry& e : in->state)
        entry_of.emplace(e.file, &e);
    for (size_t k = 0; k < n; ++k) {
        if (!in->files[k].skipped) {
            parse_file(in, k);
            continue;
        }
        const SyncEntry& e = *entry_of.at(in->files[k].name);
        in->remote[k] = {e.file, e.remote_hash, e.local_hash, ""};
    }
    take_apart_other_cards(s.contacts, in);
    // A skipped file held its entry's UID when its stamp was kept.
    if (std::string error =
            sync_uids_match(in->state, in->files, [&](size_t k) { return in->file_uids[k]; });
        !error.empty())
        return s.state.string() + " " + error;
    return "";
}

// An entry whose record comes from the set's change: the rewrite or the addition it waits for.
struct Waiting {
    size_t entry;
    bool added;
    size_t index;
};

class CardRun {
  public:
    // room: the cards the set can take in this run, its deletions counted in.
    CardRun(CardSync& s, Inputs& in, SyncReport& report, size_t room)
        : s_(s), in_(in), report_(report), room_(room) {}

    void step(const SyncStep& st) {
        const SyncEntry* e = st.entry ? &in_.state[*st.entry] : nullptr;
        const SetCard* l = st.local ? &in_.cards[*st.local] : nullptr;
        const SyncFile* r = st.remote ? &in_.files[*st.remote] : nullptr;
        const std::optional<Card>* rc = st.remote ? &in_.file_cards[*st.remote] : nullptr;
        SyncCounts& n = report_.counts;
        switch (st.action) {
        case SyncAction::InStep:
            if (r->skipped)
                kept(*e);
            else
                keep(l->record, r->name, e ? e->uid : uid_of(*st.remote), l->card, r->bytes,
                     taken_in(*st.remote, e), st.remote);
            break;
        case SyncAction::ToRemote:
        case SyncAction::RemoteDeleted:
            to_remote(*l, e);
            if (st.action == SyncAction::ToRemote)
                n.to_remote++;
            else
                conflict(card_name(l->card) + " was changed here and deleted in the vdir; it " +
                         "goes back to the vdir");
            break;
        case SyncAction::ToLocal:
            if (to_local(**rc, *st.remote, l, e))
                n.to_local++;
            else
                set_full(r->name, e);
            break;
        case SyncAction::LocalDeleted:
            if (to_local(**rc, *st.remote, nullptr, e))
                conflict(card_name(**rc) + " was deleted here and changed in the vdir (" + r->name +
                         "); it comes back");
            else
                set_full(r->name, e);
            break;
        case SyncAction::DeleteRemote:
            remove_file(e->file);
            n.deleted_remote++;
            break;
        case SyncAction::DeleteLocal:
            changes_.remove.push_back(l->record);
            n.deleted_local++;
            break;
        case SyncAction::Forget:
            break;
        case SyncAction::BothChanged:
            changed_on_both(*l, *e, **rc, *st.remote);
            break;
        case SyncAction::CannotHold:
            if (e)
                carried(*e);
            report_.named.push_back(
                "left alone: " + r->name +
                (r->unread.empty() ? " cannot be held as a card: " : " is not read: ") +
                in_.remote[*st.remote].why);
            n.left_alone++;
            break;
        }
    }

    // Writes the vdir, then the set, then the state.
    void finish(const std::string& pair) {
        if (!report_.error.empty() || s_.dry_run || !change_vdir())
            return;
        std::vector<int16_t> rewritten, added;
        if (!changes_.remove.empty() || !changes_.rewrite.empty() || !changes_.add.empty()) {
            report_.error = sync_cards_apply(&s_.set, changes_, &rewritten, &added);
            if (!report_.error.empty())
                return;
        }
        for (const Waiting& w : waiting_)
            entries_[w.entry].local_key =
                std::to_string(w.added ? added[w.index] : rewritten[w.index]);
        stamp_entries();
        std::vector<SyncEntry> left = sync_entries_left(entries_, in_.state, meanwhile_);
        // The state holds these entries already: it is not even read again.
        if (!left.empty() && left == in_.state)
            return;
        report_.error = sync_state_write(s_.state, pair, left);
    }

  private:
    // read: the file of the vdir whose bytes these are, parsed already.
    void keep(int16_t record, const std::string& file, const std::string& uid, const Card& card,
              const std::string& bytes, bool in_part = false,
              std::optional<size_t> read = std::nullopt) {
        entries_.push_back({std::to_string(record), file, uid, sync_hash(sync_card_text(card)),
                            sync_hash(bytes), "", in_part});
        stampable_.push_back(read ? stands_for(in_.file_cards[*read], in_.file_uids[*read],
                                               in_.file_left_in[*read], uid, card, in_part)
                                  : stands_for(bytes, uid, card, in_part));
    }

    // The entry of a file skipped for its stamp, in step: as it was, stamp and all.
    void kept(const SyncEntry& e) {
        entries_.push_back(e);
        stampable_.push_back(true);
    }

    // The entry of a file left as it is for the next run to find again: read then.
    void carried(const SyncEntry& e) {
        entries_.push_back(e);
        stampable_.push_back(false);
    }

    // Each entry that may be taken by its stamp gets the stamp of its file as the run leaves
    // it: of the file the run put in place, else of the file as the run read it, when it
    // holds the bytes of the entry.
    void stamp_entries() {
        for (size_t k = 0; k < entries_.size(); ++k) {
            SyncEntry& e = entries_[k];
            std::string stamp;
            if (stampable_[k] && !vdir_.changed(e.file, e.remote_hash, &stamp))
                if (const SyncFile* f = file_named(e.file);
                    f &&
                    (f->skipped || (f->unread.empty() && sync_hash(f->bytes) == e.remote_hash)))
                    stamp = f->stamp;
            e.stamp = stampable_[k] ? stamp : "";
        }
    }

    const SyncFile* file_named(const std::string& name) const {
        auto it =
            std::lower_bound(in_.files.begin(), in_.files.end(), name,
                             [](const SyncFile& f, const std::string& n) { return f.name < n; });
        return it != in_.files.end() && it->name == name ? &*it : nullptr;
    }

    // Whether the card of file k shows part of it; said at the first sync that takes it so.
    bool taken_in(size_t k, const SyncEntry* e) {
        const std::string& left_in = in_.file_left_in[k];
        if (!left_in.empty() && !(e && e->in_part) && in_.file_cards[k])
            report_.named.push_back("in part: " + card_name(*in_.file_cards[k]) +
                                    " shows part of " + in_.files[k].name +
                                    ", whose rest stays in the vdir as it is (" + left_in + ")");
        return !left_in.empty();
    }

    void write_file(const std::string& name, const std::string& bytes) {
        vdir_.write(name, bytes, seen(name));
    }

    void remove_file(const std::string& name) { vdir_.remove(name, seen(name)); }

    // The file's bytes as the run read them (a skipped file is read now); nullptr when it was
    // not there.
    const std::string* seen(const std::string& name) {
        const SyncFile* f = file_named(name);
        if (!f)
            return nullptr;
        read_skipped(s_.contacts, &in_, static_cast<size_t>(f - in_.files.data()));
        return &f->bytes;
    }

    // The vdir's changes, before ours: a file someone else changed meanwhile is named and
    // keeps its entry of the last run.
    bool change_vdir() {
        report_.error = vdir_.apply(s_.contacts, &meanwhile_);
        sync_name_changed_meanwhile(meanwhile_, &report_);
        return report_.error.empty();
    }

    // A conflict only where the same line changed on both sides: a change there to what the
    // card does not show takes ours into it; lines changed on one side each go to the other;
    // a card there that holds every line of ours (as one written back, whose lines then moved
    // up into a line cleared here) is taken.
    void changed_on_both(const SetCard& l, const SyncEntry& e, const Card& theirs, size_t k) {
        SyncCounts& n = report_.counts;
        if (std::optional<Card> both = merged_lines(l.card, theirs, e.local_hash)) {
            to_remote(l, &e, &*both);
            n.to_remote++;
            n.to_local += in_.remote[k].local_hash != e.local_hash;
        } else if (holds_every_line(theirs, l.card)) {
            to_local(theirs, k, &l, &e);
            n.to_local++;
        } else {
            both_changed(l, e, theirs, in_.files[k]);
        }
    }

    // Into its file as the vdir holds it, when it is there, changing only what the card shows;
    // else as a vCard of its own. card: what goes there, when not l's own card; the set then
    // takes it too.
    void to_remote(const SetCard& l, const SyncEntry* e, const Card* card = nullptr) {
        std::string uid =
            e ? e->uid : card_uid(s_.installation, s_.set_scope, {l.record, l.card.title});
        std::string file = e ? e->file : sync_file_name(uid, ".vcf");
        const Card& out = card ? *card : l.card;
        const std::string* was = e ? seen(file) : nullptr;
        std::optional<VcardMerged> merged =
            was ? vcard_merge(*was, cards_to_utf8({out}).front(), rev_) : std::nullopt;
        if (!merged) {
            std::string bytes = card_vcard(out, uid);
            write_file(file, bytes);
            place(l, out, file, uid, bytes, false);
            return;
        }
        if (merged->text != *was)
            write_file(file, merged->text);
        // The card is the one its file gives: lines that move up into a line cleared here (a
        // contact larger than its card) come onto it now.
        std::string why;
        place(l, stored_card(merged->card, &why).value_or(out), file, uid, merged->text,
              merged->in_part);
    }

    // The card of l as it is to be, kept with its file: rewritten in the set when it changes.
    void place(const SetCard& l, const Card& card, const std::string& file, const std::string& uid,
               const std::string& bytes, bool in_part) {
        if (sync_card_text(card) != sync_card_text(l.card))
            add_to_set(card, file, uid, bytes, &l, in_part);
        else
            keep(l.record, file, uid, l.card, bytes, in_part);
    }

    // The card goes into the set, in place of the card of l when there is one; false when it
    // is a new card and the set has no room left for it. read: as for keep.
    bool add_to_set(const Card& card, const std::string& file, const std::string& uid,
                    const std::string& bytes, const SetCard* l, bool in_part = false,
                    std::optional<size_t> read = std::nullopt) {
        if (!l && room_ == 0)
            return false;
        keep(0, file, uid, card, bytes, in_part, read);
        if (l) {
            waiting_.push_back({entries_.size() - 1, false, changes_.rewrite.size()});
            changes_.rewrite.push_back({l->record, card});
        } else {
            waiting_.push_back({entries_.size() - 1, true, changes_.add.size()});
            changes_.add.push_back(card);
            room_--;
        }
        return true;
    }

    // The card of file k of the vdir into the set.
    bool to_local(const Card& card, size_t k, const SetCard* l, const SyncEntry* e) {
        const SyncFile& r = in_.files[k];
        if (!l && room_ == 0)
            return false;
        return add_to_set(card, r.name, uid_of(k), r.bytes, l, taken_in(k, e), k);
    }

    std::string uid_of(size_t file) const { return in_.file_uids[file].value_or(""); }

    // The file stays in the vdir as it is, its entry e (if any) as it was: the next sync finds
    // it again.
    void set_full(const std::string& file, const SyncEntry* e) {
        if (e)
            carried(*e);
        report_.named.push_back("left alone: " + file +
                                " cannot be held as a card: the set is full (" +
                                std::to_string(CARD_MAX_COUNT) + " cards)");
        report_.counts.left_alone++;
    }

    // Ours stays with the entry and goes to its file; theirs comes to both sides, marked, as
    // an item of its own, written before ours takes its file. The copy is named after the item
    // and the version it keeps: a run killed after writing it writes the same file again, or
    // finds it in the vdir as an item of its own step.
    void both_changed(const SetCard& l, const SyncEntry& e, const Card& theirs, const SyncFile& r) {
        Card copy = marked(theirs);
        std::string uid = uuid_from_name(kConflictCopies, s_.installation + "\n" + e.uid + "\n" +
                                                              sync_hash(r.bytes));
        std::string file = sync_file_name(uid, ".vcf");
        if (!in_vdir(file)) {
            std::string bytes = card_vcard(copy, uid);
            write_file(file, bytes);
            if (!add_to_set(copy, file, uid, bytes, nullptr))
                set_full(file, nullptr);
        }
        to_remote(l, &e);
        conflict(card_name(l.card) + " was changed on both sides; the vdir's version (" + r.name +
                 ") is kept beside it as " + card_name(copy) + ", marked \"" + kConflictMark +
                 "\"");
    }

    bool in_vdir(const std::string& name) const { return file_named(name) != nullptr; }

    void conflict(const std::string& text) {
        report_.named.push_back("conflict: " + text);
        report_.counts.conflicts++;
    }

    CardSync& s_;
    Inputs& in_;
    SyncReport& report_;
    CardChanges changes_;
    std::vector<SyncEntry> entries_;
    std::vector<bool> stampable_; // for each entry: whether its file may be taken by its stamp
    std::vector<Waiting> waiting_;
    VdirChanges vdir_;                // made at the end of the run
    std::set<std::string> meanwhile_; // files changed by someone else while the run went on
    size_t room_;
    std::string rev_ = rev_now(); // of every vCard the run changes
};

} // namespace

SyncReport sync_cards(CardSync& sync) {
    SyncReport report;
    std::string pair = "cards " + (sync.set.folder / sync.set.dos_names[0]).string() + " | " +
                       fs::absolute(sync.contacts).lexically_normal().string();
    Inputs in;
    if (report.error = read_inputs(sync, pair, &in); !report.error.empty())
        return report;
    std::vector<SyncStep> plan = sync_plan(in.state, in.local, in.remote);
    size_t room = static_cast<size_t>(CARD_MAX_COUNT) - in.cards.size();
    for (const SyncStep& step : plan)
        room += step.action == SyncAction::DeleteLocal;
    CardRun run(sync, in, report, room);
    for (const SyncStep& step : plan)
        run.step(step);
    run.finish(pair);
    return report;
}

void sync_name_changed_meanwhile(const std::set<std::string>& files, SyncReport* report) {
    for (const std::string& name : files) {
        report->named.push_back("left alone: " + name +
                                " was changed in the vdir while the sync ran; the next sync takes "
                                "it up");
        report->counts.left_alone++;
    }
}

std::string sync_summary(const std::string& what, const SyncCounts& c) {
    auto n = [](int count, const char* one, const char* many) {
        return std::to_string(count) + " " + (count == 1 ? one : many);
    };
    return what + ": " + std::to_string(c.to_remote) + " to the vdir, " +
           std::to_string(c.to_local) + " from it, " + std::to_string(c.deleted_remote) +
           " deleted there, " + std::to_string(c.deleted_local) + " deleted here, " +
           n(c.conflicts, "conflict", "conflicts") + ", " + std::to_string(c.left_alone) +
           " left alone";
}

} // namespace exchange
