// {"version": 1, "pairs": {PAIR: [{"key", "file", "uid", "local", "remote"}, ...]}}
#include "exchange/sync_state.h"

#include "exchange/sync_files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace exchange {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Keeps what each pair held after its last sync as one JSON document with a list of entries per
// pair. Reading and writing both begin with read_all, which loads and checks the whole document,
// so a file of another shape ends either call with an error before entries are handed out or the
// file is replaced. A write swaps one pair's list in the loaded document and passes the full text
// to sync_file_write.
constexpr const char* kFields[] = {"key", "file", "uid", "local", "remote"};

// The form above, every field a text.
bool well_formed(const json& state) {
    // The order matters: operator[] on a const json needs the key to be there, so contains comes
    // before each lookup.
    if (!state.is_object() || !state.contains("version") || state["version"] != 1 ||
        !state.contains("pairs") || !state["pairs"].is_object())
        return false;
    for (const json& entries : state["pairs"]) {
        if (!entries.is_array())
            return false;
        for (const json& e : entries)
            if (!e.is_object() ||
                !std::all_of(std::begin(kFields), std::end(kFields),
                             [&](const char* f) { return e.contains(f) && e[f].is_string(); }))
                return false;
    }
    return true;
}

// The whole file, or an empty state when there is none; "" or what is wrong with it.
std::string read_all(const fs::path& file, json* state) {
    *state = json{{"version", 1}, {"pairs", json::object()}};
    std::error_code ec;
    if (!fs::exists(file, ec))
        return "";
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in)
        return "cannot read " + file.string();
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next test
    // catches along with a wrong shape.
    json read = json::parse(text.str(), nullptr, false);
    if (read.is_discarded() || !well_formed(read))
        return file.string() + " is damaged; move it away to sync afresh (both sides' items " +
               "are then kept and paired where they are the same)";
    *state = std::move(read);
    return "";
}

} // namespace

std::string sync_state_read(const fs::path& file, const std::string& pair,
                            std::vector<SyncEntry>* entries) {
    json state;
    if (std::string error = read_all(file, &state); !error.empty())
        return error;
    // Const, so that a lookup cannot add a missing pair to the document.
    const json& pairs = state["pairs"];
    if (!pairs.contains(pair))
        return "";
    // Entries are appended; what the caller's vector already holds stays in front of them.
    for (const json& e : pairs[pair])
        entries->push_back({e["key"], e["file"], e["uid"], e["local"], e["remote"]});
    return "";
}

std::string sync_state_write(const fs::path& file, const std::string& pair,
                             const std::vector<SyncEntry>& entries) {
    json state;
    if (std::string error = read_all(file, &state); !error.empty())
        return error;
    json list = json::array();
    for (const SyncEntry& e : entries)
        list.push_back({{"key", e.local_key},
                        {"file", e.file},
                        {"uid", e.uid},
                        {"local", e.local_hash},
                        {"remote", e.remote_hash}});
    // Adds the pair or replaces its whole list. Empty entries leave the pair with an empty list.
    state["pairs"][pair] = std::move(list);
    // Names and keys are UTF-8; a UID that is not gets stand-ins for its bad bytes.
    return sync_file_write(file, state.dump(1, ' ', false, json::error_handler_t::replace) + "\n");
}

std::vector<SyncEntry> sync_entries_left(const std::vector<SyncEntry>& made,
                                         const std::vector<SyncEntry>& last,
                                         const std::set<std::string>& changed_meanwhile) {
    std::vector<SyncEntry> left;
    for (const SyncEntry& e : made)
        if (!changed_meanwhile.count(e.file))
            left.push_back(e);
    for (const SyncEntry& e : last)
        if (changed_meanwhile.count(e.file))
            left.push_back(e);
    return left;
}

} // namespace exchange
