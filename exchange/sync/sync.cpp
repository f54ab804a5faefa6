// The cards' sync. Every step of the plan becomes at most one write in the vdir, one change
// of the set and one entry of the new state, all made at the end of the run in that order;
// the entries of cards the set change places wait for the records the set gives them.
#include "exchange/sync/sync.h"

#include "cardfile/storage.h"
#include "exchange/base/card_text.h"
#include "exchange/base/uuid.h"
#include "exchange/formats/vcard.h"
#include "exchange/set/card_identity.h"
#include "exchange/sync/sync_cards.h"
#include "exchange/sync/sync_files.h"
#include "exchange/sync/sync_plan.h"
#include "exchange/sync/sync_state.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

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

// The stored card a parsed vCard file gives, or nullopt with *why; a contact with more than
// its card can hold is left alone, since writing the card back would drop the rest.
std::optional<Card> vcard_card(const VcardCard& parsed, std::string* why) {
    if (!parsed.error.empty() || !parsed.card.left_out.empty()) {
        *why = parsed.error.empty() ? parsed.card.left_out.front().text : parsed.error;
        return std::nullopt;
    }
    CardsResult stored = cards_from_utf8({parsed.card.card}, TextPolicy{});
    if (!stored.problems.empty()) {
        *why = stored.problems.front();
        return std::nullopt;
    }
    return stored.cards.front();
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

std::string card_name(const Card& stored) {
    return "card '" + card_text_to_utf8(stored.title) + "'";
}

// ---- the run ----

struct Inputs {
    std::vector<SetCard> cards;
    std::vector<SyncFile> files;
    std::vector<std::optional<Card>> file_cards;
    std::vector<std::optional<std::string>> file_uids; // none for a file read as no vCard
    std::vector<SyncEntry> state;
    std::vector<LocalItem> local;
    std::vector<RemoteItem> remote;
};

// A card keeps its title for as long as it has its record, so an entry whose file is unchanged
// and names another title than the card now in the entry's record names no card of the set:
// that card was deleted here (its file goes, unchanged), and the card in the record is new.
void take_apart_other_cards(Inputs* in) {
    std::map<std::string, const SetCard*> at_key;
    for (const SetCard& c : in->cards)
        at_key.emplace(std::to_string(c.record), &c);
    std::map<std::string, size_t> file_at;
    for (size_t k = 0; k < in->files.size(); ++k)
        file_at.emplace(in->files[k].name, k);
    for (SyncEntry& e : in->state) {
        auto card = at_key.find(e.local_key);
        auto file = file_at.find(e.file);
        if (card == at_key.end() || file == file_at.end() ||
            in->remote[file->second].hash != e.remote_hash || !in->file_cards[file->second])
            continue;
        if (in->file_cards[file->second]->title != card->second->card.title)
            e.local_key.clear();
    }
}

std::string read_inputs(const CardSync& s, const std::string& pair, Inputs* in) {
    if (std::string error = sync_state_read(s.state, pair, &in->state); !error.empty())
        return error;
    if (std::string error = sync_files_read(s.contacts, ".vcf", &in->files); !error.empty())
        return error;
    if (std::string error = sync_cards_read(s.set, &in->cards); !error.empty())
        return error;
    for (const SetCard& c : in->cards)
        in->local.push_back({std::to_string(c.record), sync_hash(sync_card_text(c.card))});
    for (const SyncFile& f : in->files) {
        // A file that was not read has no hash: it is changed for every entry, so it is left
        // alone, never overwritten or taken for deleted.
        RemoteItem item{f.name, f.unread.empty() ? sync_hash(f.bytes) : "", std::nullopt, f.unread};
        // Each file is parsed once: its card and its UID come from the one reading.
        VcardCard parsed = f.unread.empty() ? vcard_to_card(f.bytes) : VcardCard{};
        in->file_cards.push_back(f.unread.empty() ? vcard_card(parsed, &item.why) : std::nullopt);
        in->file_uids.push_back(f.unread.empty() && parsed.error.empty() ? std::optional(parsed.uid)
                                                                         : std::nullopt);
        if (in->file_cards.back())
            item.local_hash = sync_hash(sync_card_text(*in->file_cards.back()));
        in->remote.push_back(std::move(item));
    }
    if (std::string error =
            sync_uids_match(in->state, in->files, [&](size_t k) { return in->file_uids[k]; });
        !error.empty())
        return s.state.string() + " " + error;
    take_apart_other_cards(in);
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
            keep(l->record, r->name, e ? e->uid : uid_of(*st.remote), l->card, r->bytes);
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
            if (to_local(**rc, *st.remote, l))
                n.to_local++;
            else
                set_full(r->name, e);
            break;
        case SyncAction::LocalDeleted:
            if (to_local(**rc, *st.remote, nullptr))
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
            both_changed(*l, *e, **rc, *r);
            break;
        case SyncAction::CannotHold:
            if (e)
                entries_.push_back(*e);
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
        report_.error =
            sync_state_write(s_.state, pair, sync_entries_left(entries_, in_.state, meanwhile_));
    }

  private:
    void keep(int16_t record, const std::string& file, const std::string& uid, const Card& card,
              const std::string& bytes) {
        entries_.push_back(
            {std::to_string(record), file, uid, sync_hash(sync_card_text(card)), sync_hash(bytes)});
    }

    void write_file(const std::string& name, const std::string& bytes) {
        vdir_.write(name, bytes, seen(name));
    }

    void remove_file(const std::string& name) { vdir_.remove(name, seen(name)); }

    // The file's bytes as the run read them; nullptr when it was not there.
    const std::string* seen(const std::string& name) const {
        auto it =
            std::lower_bound(in_.files.begin(), in_.files.end(), name,
                             [](const SyncFile& f, const std::string& n) { return f.name < n; });
        return it != in_.files.end() && it->name == name ? &it->bytes : nullptr;
    }

    // The vdir's changes, before ours: a file someone else changed meanwhile is named and
    // keeps its entry of the last run.
    bool change_vdir() {
        report_.error = vdir_.apply(s_.contacts, &meanwhile_);
        sync_name_changed_meanwhile(meanwhile_, &report_);
        return report_.error.empty();
    }

    void to_remote(const SetCard& l, const SyncEntry* e) {
        std::string uid =
            e ? e->uid : card_uid(s_.installation, s_.set_scope, {l.record, l.card.title});
        std::string file = e ? e->file : sync_file_name(uid, ".vcf");
        std::string bytes = card_vcard(l.card, uid);
        write_file(file, bytes);
        keep(l.record, file, uid, l.card, bytes);
    }

    // The card goes into the set, in place of the card of l when there is one; false when it
    // is a new card and the set has no room left for it.
    bool add_to_set(const Card& card, const std::string& file, const std::string& uid,
                    const std::string& bytes, const SetCard* l) {
        if (!l && room_ == 0)
            return false;
        keep(0, file, uid, card, bytes);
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
    bool to_local(const Card& card, size_t k, const SetCard* l) {
        const SyncFile& r = in_.files[k];
        return add_to_set(card, r.name, uid_of(k), r.bytes, l);
    }

    std::string uid_of(size_t file) const { return in_.file_uids[file].value_or(""); }

    // The file stays in the vdir as it is, its entry e (if any) as it was: the next sync finds
    // it again.
    void set_full(const std::string& file, const SyncEntry* e) {
        if (e)
            entries_.push_back(*e);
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

    bool in_vdir(const std::string& name) const { return seen(name) != nullptr; }

    void conflict(const std::string& text) {
        report_.named.push_back("conflict: " + text);
        report_.counts.conflicts++;
    }

    CardSync& s_;
    Inputs& in_;
    SyncReport& report_;
    CardChanges changes_;
    std::vector<SyncEntry> entries_;
    std::vector<Waiting> waiting_;
    VdirChanges vdir_;                // made at the end of the run
    std::set<std::string> meanwhile_; // files changed by someone else while the run went on
    size_t room_;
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
