// A card file set on the host: the folder and base name a command line names it by, its four
// files there, temporary copies to work on, and the replacement of the set by such a copy.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// The four files by the accessory's kinds (CARD_EXT_DTA, _NDX, _TMP, _FRE).
constexpr int kSetFiles = 4;

struct CardSet {
    std::filesystem::path folder;                 // absolute
    std::array<std::string, kSetFiles> dos_names; // "STANDARD.DTA", "STANDARD.NDX", ...
    std::array<std::string, kSetFiles> present;   // the host name of each file, "" when missing
};

// The set that argument names by any of its files or its base name ("…/STANDARD.DTA",
// "…/standard.ndx", "…/STANDARD"), named as the accessory names it: the extension replaced
// by each kind's. "" or what is wrong (no such folder, a name DOS cannot hold).
std::string card_set_locate(const std::string& argument, CardSet* set);
// Reads the folder again for the files present.
void card_set_refresh(CardSet* set);
// A set is there when its data file is: the card file deletes it first and creates it last, so
// an index, free list or temporary index without it are left-overs of no set.
bool card_set_exists(const CardSet& set);

// A folder of our own that goes with its owner: made fresh (".orva-XXXXXX"), removed with all
// it holds. It is locked while its owner lives, so that a later run can tell the work folder
// of a run that was killed, which it may remove, from one still in use; it names the run that
// made it ("a sync") for the message of that removal.
struct TempFolder {
    std::filesystem::path path; // empty when it could not be made
    std::string error;          // then why not
    explicit TempFolder(const std::filesystem::path& parent,
                        std::string_view run = "an import or repair");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

  private:
    int lock_fd_ = -1;
};

// "" when the set's folder and files may change, else why not: a folder or file without write
// permission for its owner is read-only, as the DOS services take it, for root as for anyone.
std::string card_set_writable(const CardSet& set);

// The folder for temporary copies, TMPDIR's or the system's; "" or what is wrong with it.
std::string temp_folder_parent(std::filesystem::path* parent);

// Removes the work folders that killed runs left in parent (the temporary folder, the day
// files' parent), one note each naming the run; folders still in use are left alone.
void work_folders_clear(const std::filesystem::path& parent, std::vector<std::string>* notes);
// The same in the temporary folder, when it is there, without a note: that folder is shared by
// every run (of other data folders too), and what killed runs left there is only copies.
void temp_work_clear();

// Before an import or a repair: the work folders that killed runs left beside the set are
// removed, and originals that a killed repair had not yet put in place beside the set are put
// there; what was done goes into notes, one line each. "" or what is wrong: another import or
// repair is working in the folder now.
std::string card_set_clear_work(const CardSet& set, std::vector<std::string>* notes);

// Copies the file from to the new file to, with its permissions; "" or the system's reason
// ("No space left on device"). A failed copy leaves no file to.
std::string host_file_copy(const std::filesystem::path& from, const std::filesystem::path& to);

// Copies the set's files present into folder under their DOS names; "" or what went wrong.
std::string card_set_copy(const CardSet& set, const std::filesystem::path& folder);

// Maps folder as drive S: and makes it current: the accessory's card path is then
// "S:\" + a DOS name. Every file the DOS services hold open is closed and every other drive
// forgotten first.
constexpr char kSetDrive = 'S';
void card_set_map_drive(const std::filesystem::path& folder);
std::string card_set_dos_path(const CardSet& set); // "S:\STANDARD.DTA"

// Keeps a copy of each file of the set, under its name with the last character of the
// extension made '~' ("STANDARD.DTA" → "STANDARD.DT~"), names the accessory never opens: beside
// the set when all those names are free, else in a new folder NAME.~1, NAME.~2, ... beside it,
// so a repair can always run again and never overwrites what an earlier one kept. The copies
// are made whole in work first and then moved into place. kept gets their paths relative to
// the set's folder. "" or what went wrong.
std::string card_set_keep_originals(const CardSet& set, const std::filesystem::path& work,
                                    std::vector<std::string>* kept);

// Puts the files of work (a folder beside the set, on the same file system) in the set's
// place, one rename each, in the order that keeps the set whole for the accessory at every
// moment: the data file (which only gained records), the new index as the set's TMP, the free
// list, and the TMP renamed to the index. An opening that finds the TMP beside the old index
// drops it and repairs the free list against the old index; one that finds the TMP without an
// index takes it as the index. Every file is flushed to the disk before it is renamed.
std::string card_set_replace(CardSet* set, const std::filesystem::path& work);

} // namespace exchange
