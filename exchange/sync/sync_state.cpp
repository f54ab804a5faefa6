// {"version": 1, "pairs": {PAIR: [{"key", "file", "uid", "local", "remote"}, ...]}}; an entry
// whose item our side shows in part has "part": true besides, and one that our side's merge
// needs has "shown", what our side showed of it (a state without them is one of an earlier
// version, which showed no item in part and merged nothing), and one whose file the run left
// as its entry says has "stamp", the file's stamp then (without it, the file is read).
#include "exchange/sync/sync_state.h"

#include "exchange/base/files.h"
#include "exchange/sync/sync_files.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_map>

namespace exchange {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kFields[] = {"key", "file", "uid", "local", "remote"};

// The form above, every field a text.
bool well_formed(const json& state) {
    if (!state.is_object() || !state.contains("version") || state["version"] != 1 ||
        !state.contains("pairs") || !state["pairs"].is_object())
        return false;
    for (const json& entries : state["pairs"]) {
        if (!entries.is_array())
            return false;
        for (const json& e : entries)
            if (!e.is_object() ||
                !std::all_of(std::begin(kFields), std::end(kFields),
                             [&](const char* f) { return e.contains(f) && e[f].is_string(); }) ||
                (e.contains("shown") && !e["shown"].is_string()) ||
                (e.contains("stamp") && !e["stamp"].is_string()) ||
                (e.contains("part") && !e["part"].is_boolean()))
                return false;
    }
    return true;
}

// A file of the vdir is named by its bare name: a path of any other form would take a write or
// a removal out of the folder.
bool bare_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

// "" when every entry names a file inside its vdir, else which one does not.
std::string names_outside(const json& state, const fs::path& file) {
    for (const auto& [pair, entries] : state["pairs"].items())
        for (size_t k = 0; k < entries.size(); ++k)
            if (std::string name = entries[k]["file"]; !bare_name(name))
                return file.string() + " is refused: its entry " + std::to_string(k + 1) + " of '" +
                       pair + "' names the file '" + name +
                       "', which is no name of a file inside the vdir; move it away to sync " +
                       "afresh (both sides' items are then kept and paired where they are the " +
                       "same)";
    return "";
}

// The whole file, or an empty state when there is none; "" or what is wrong with it.
std::string read_all(const fs::path& file, json* state) {
    *state = json{{"version", 1}, {"pairs", json::object()}};
    std::string text;
    if (int error = file_read(file, &text))
        return error == ENOENT ? "" : "cannot read " + file.string() + ": " + std::strerror(error);
    json read = json::parse(text, nullptr, false);
    if (read.is_discarded() || !well_formed(read))
        return file.string() + " is damaged; move it away to sync afresh (both sides' items " +
               "are then kept and paired where they are the same)";
    if (std::string error = names_outside(read, file); !error.empty())
        return error;
    *state = std::move(read);
    return "";
}

} // namespace

std::string sync_state_read(const fs::path& file, const std::string& pair,
                            std::vector<SyncEntry>* entries) {
    json state;
    if (std::string error = read_all(file, &state); !error.empty())
        return error;
    const json& pairs = state["pairs"];
    if (!pairs.contains(pair))
        return "";
    for (const json& e : pairs[pair])
        entries->push_back({e["key"], e["file"], e["uid"], e["local"], e["remote"],
                            e.value("shown", ""), e.value("part", false), e.value("stamp", "")});
    return "";
}

std::string sync_state_write(const fs::path& file, const std::string& pair,
                             const std::vector<SyncEntry>& entries) {
    json state;
    if (std::string error = read_all(file, &state); !error.empty())
        return error;
    // The pair's old entries go before the new are made: a large pair is not held twice.
    state["pairs"].erase(pair);
    json list = json::array();
    for (const SyncEntry& e : entries) {
        list.push_back({{"key", e.local_key},
                        {"file", e.file},
                        {"uid", e.uid},
                        {"local", e.local_hash},
                        {"remote", e.remote_hash}});
        if (!e.shown.empty())
            list.back()["shown"] = e.shown;
        if (e.in_part)
            list.back()["part"] = true;
        if (!e.stamp.empty())
            list.back()["stamp"] = e.stamp;
    }
    state["pairs"][pair] = std::move(list);
    // Names and keys are UTF-8; a UID that is not gets stand-ins for its bad bytes.
    std::string text = state.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
    // A run that changed nothing leaves the file as it was.
    std::string was;
    if (file_read(file, &was) == 0 && was == text)
        return "";
    return sync_file_write(file, text);
}

std::string sync_uids_match(const std::vector<SyncEntry>& entries,
                            const std::vector<SyncFile>& files,
                            const std::function<std::optional<std::string>(size_t)>& uid_of) {
    std::unordered_map<std::string, size_t> by_name;
    for (size_t k = 0; k < files.size(); ++k)
        by_name.emplace(files[k].name, k);
    for (const SyncEntry& e : entries) {
        auto it = by_name.find(e.file);
        if (it == by_name.end() || !files[it->second].unread.empty())
            continue;
        std::optional<std::string> uid = uid_of(it->second);
        if (uid && *uid != e.uid)
            return "does not fit the vdir: it pairs " + e.file + " with the UID '" + e.uid +
                   "', but the file holds '" + *uid +
                   "'; move it away to sync afresh (both sides' items are then kept and "
                   "paired where they are the same)";
    }
    return "";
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
