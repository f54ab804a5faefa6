// The copy of the day files' folder lies beside it, named so that DOS never lists it; the day
// files in it are hard links to the real ones (the accessory never changes a file in place,
// it replaces it), so the copy costs little, and only the changed pages are written. The
// folders change places with one rename (RENAME_EXCHANGE), then the old one goes.
#include "exchange/days/days_import.h"

#include "exchange/base/files.h"

#include "exchange/days/day_events.h"
#include "exchange/days/days.h"
#include "exchange/days/ical.h"
#include "exchange/set/set_files.h"
#include "host/dos/names.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace exchange {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWorkPrefix = ".orva-days-";

std::string reason() {
    return std::strerror(errno);
}

// The copies left by interrupted imports: before their folder took the real one's
// place they hold a part of the new pages, after it the old folder.
void remove_left_work(const fs::path& parent) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(parent, ec))
        if (e.path().filename().string().starts_with(kWorkPrefix))
            fs::remove_all(e.path(), ec);
}

struct WorkFolder {
    fs::path path;
    explicit WorkFolder(const fs::path& parent) {
        std::string pattern = (parent / (std::string(kWorkPrefix) + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()))
            path = pattern;
    }
    ~WorkFolder() {
        std::error_code ec;
        if (!path.empty())
            fs::remove_all(path, ec);
    }
};

// Every file of folder into copy, a day file under its DOS name.
std::string link_all(const fs::path& folder, const fs::path& copy) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        std::string name = e.path().filename().string();
        if (!e.is_regular_file(ec))
            return "the day files' folder holds " + name + ", which is no file";
        fs::path to = copy / host::dos::dos_name(name).value_or(name);
        fs::create_hard_link(e.path(), to, ec);
        if (ec) {
            ec.clear();
            std::string why = host_file_copy(e.path(), to);
            if (why.empty() && !flush_to_disk(to))
                why = reason();
            if (!why.empty())
                return "cannot copy " + e.path().string() + ": " + why;
        }
    }
    return ec ? "cannot list " + folder.string() + ": " + ec.message() : "";
}

std::string store(const std::vector<DayPage>& pages, const fs::path& timfile) {
    fs::path parent = timfile.parent_path();
    remove_left_work(parent);
    WorkFolder work(parent);
    if (work.path.empty())
        return "cannot make a folder in " + parent.string() + ": " + reason();
    fs::path copy = work.path / "TIMFILE";
    std::error_code ec;
    fs::create_directory(copy, ec);
    if (ec)
        return "cannot make a folder in " + work.path.string() + ": " + ec.message();
    if (std::string error = link_all(timfile, copy); !error.empty())
        return error;
    if (std::string error = days_store_all(pages, copy, "a day import"); !error.empty())
        return error;
    for (const DayPage& page : pages) {
        fs::path file = copy / fs::path(day_file_name(page.date));
        if (fs::exists(file, ec) && !flush_to_disk(file))
            return "cannot write " + file.string() + " to the disk: " + reason();
    }
    if (!flush_to_disk(copy))
        return "cannot write " + copy.string() + " to the disk: " + reason();
    if (::renameat2(AT_FDCWD, copy.c_str(), AT_FDCWD, timfile.c_str(), RENAME_EXCHANGE) != 0)
        return "cannot put the new day files in place of " + timfile.string() + ": " + reason();
    flush_to_disk(parent);
    return "";
}

// The notices in the order of the file; one said of several times of a repeating event (the
// same line and the same words) is said once.
std::vector<DayNotice> in_file_order(std::vector<DayNotice> notices) {
    std::stable_sort(notices.begin(), notices.end(),
                     [](const DayNotice& a, const DayNotice& b) { return a.line < b.line; });
    std::vector<DayNotice> out;
    std::map<std::pair<size_t, std::string>, std::pair<size_t, int>> seen; // its place, repeats
    for (DayNotice& n : notices) {
        auto key = std::make_pair(n.line, n.what);
        if (n.line != 0 && seen.count(key)) {
            seen[key].second++;
            continue;
        }
        seen[key] = {out.size(), 0};
        out.push_back(std::move(n));
    }
    for (const auto& [key, place] : seen)
        if (place.second > 0)
            out[place.first].what += " (and " + std::to_string(place.second) + " more " +
                                     (place.second == 1 ? "time)" : "times)");
    return out;
}

} // namespace

DaysImportResult days_import(const std::string& text, const DaysImportOptions& options) {
    DaysImportResult result;
    IcalReadOptions read;
    read.today = days_today();
    read.completed = options.completed;
    read.partial = options.partial;
    IcalItems items = ical_read(text, read);
    if (!items.error.empty()) {
        result.error = items.error;
        return result;
    }
    std::vector<DayNotice> notices = items.problems;
    notices.insert(notices.end(), items.not_kept.begin(), items.not_kept.end());
    result.left_out = items.left_out;
    std::map<DayDate, std::pair<std::vector<DayEvent>, std::vector<DayTodo>>> by_day;
    for (DayEvent& e : items.events)
        by_day[e.date].first.push_back(std::move(e));
    for (DayTodo& t : items.todos)
        by_day[t.date].second.push_back(std::move(t));
    std::vector<DayDate> dates;
    for (const auto& [date, day] : by_day)
        dates.push_back(date);
    std::vector<DayPage> pages;
    if ((result.error = days_read_all(dates, &pages)).empty()) {
        PlaceOptions place{options.skip_existing, true};
        std::vector<DayPage> changed;
        for (DayPage& page : pages) {
            const auto& [events, todos] = by_day[page.date];
            int placed = place_on_page(&page, events, todos, place, &notices, &result.existing);
            result.items += placed;
            result.left_out += static_cast<int>(events.size() + todos.size()) - placed;
            if (placed > 0)
                changed.push_back(page);
        }
        pages = std::move(changed);
    }
    result.notices = in_file_order(std::move(notices));
    if (!result.error.empty())
        return result;
    if (options.strict && !result.notices.empty()) {
        result.error = "not everything fits the day pages; nothing was imported";
        return result;
    }
    result.days = static_cast<int>(pages.size());
    if (pages.empty())
        return result;
    fs::path timfile;
    if ((result.error = days_folder(&timfile)).empty())
        result.error = store(pages, timfile);
    if (!result.error.empty())
        result.items = result.days = 0;
    return result;
}

} // namespace exchange
