// The shared fixture of the exchange tests.
#include "exchange_fixture.h"

#include "exchange/cli/commands.h"
#include "tests/kit/drive.h"

#include <cctype>
#include <cstdlib>
#include <ctime>

namespace fx {

// Takes at most seven lines; those not given stay empty and are written as zero-filled fields.
std::array<std::string, 7> lines(std::initializer_list<std::string> first) {
    std::array<std::string, 7> out;
    size_t i = 0;
    for (const std::string& s : first)
        out[i++] = s;
    return out;
}

void write_set(const fs::path& dta_path, const SetBytes& set) {
    kit::host_write(fs::path(dta_path).replace_extension(".NDX"),
                    kit::index_bytes(set.cards, set.count) + set.index_tail);
    std::string data;
    for (const auto& record : set.records)
        data += kit::record_bytes({record.begin(), record.end()});
    kit::host_write(dta_path, data + set.data_tail);
    if (set.free)
        kit::host_write(fs::path(dta_path).replace_extension(".FRE"),
                        kit::free_bytes({set.free->begin(), set.free->end()}));
}

std::string case_name(std::string_view words) {
    std::string name;
    for (char c : words) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name;
}

std::array<std::string, 4> set_files(const fs::path& dta_path) {
    std::array<std::string, 4> files;
    const char* extensions[4] = {".DTA", ".NDX", ".TMP", ".FRE"};
    for (int i = 0; i < 4; ++i) {
        files[i] = kit::host_read(fs::path(dta_path).replace_extension(extensions[i]));
    }
    return files;
}

Run orva(const std::vector<std::string>& words) {
    // The pointers belong to the strings in words, which outlive the call.
    std::vector<const char*> argv{"orva"};
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = exchange::command_main(static_cast<int>(argv.size()), argv.data());
    std::fflush(stdout);
    Run run{status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
    return run;
}

std::vector<std::string> line_values(const std::string& text, const std::string& name) {
    std::vector<std::string> values;
    const std::string head = name + ":";
    for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        if (text.compare(at, head.size(), head) == 0)
            values.push_back(text.substr(at + head.size(), end - at - head.size()));
        at = text.find('\n', end);
        at = at == std::string::npos ? text.size() : at + 1;
    }
    return values;
}

Zone::Zone(const char* tz) {
    if (const char* old = std::getenv("TZ"))
        saved_ = old;
    if (tz)
        setenv("TZ", tz, 1);
    else
        unsetenv("TZ");
    tzset();
}

Zone::~Zone() {
    if (saved_)
        setenv("TZ", saved_->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace fx
