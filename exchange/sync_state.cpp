// {"version": 1, "pairs": {PAIR: [{"key", "file", "uid", "local", "remote"}, ...]}}
#include "exchange/sync_state.h"

#include "exchange/sync_files.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace exchange {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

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
    json read = json::parse(text.str(), nullptr, false);
    if (read.is_discarded() || !read.is_object() || read.value("version", 0) != 1 ||
        !read.contains("pairs") || !read["pairs"].is_object())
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
    const json& pairs = state["pairs"];
    if (!pairs.contains(pair))
        return "";
    if (!pairs[pair].is_array())
        return file.string() + " is damaged; move it away to sync afresh";
    for (const json& e : pairs[pair]) {
        if (!e.is_object())
            return file.string() + " is damaged; move it away to sync afresh";
        entries->push_back({e.value("key", ""), e.value("file", ""), e.value("uid", ""),
                            e.value("local", ""), e.value("remote", "")});
    }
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
    state["pairs"][pair] = std::move(list);
    // Names and keys are UTF-8; a UID that is not gets stand-ins for its bad bytes.
    return sync_file_write(file, state.dump(1, ' ', false, json::error_handler_t::replace) + "\n");
}

} // namespace exchange
