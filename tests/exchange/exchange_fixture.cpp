// The shared fixture of the exchange tests.
#include "exchange_fixture.h"

#include "exchange/commands.h"
#include "tests/kit/drive.h"

namespace fx {

std::string word(int16_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string field(const std::string& text) {
    std::string f = text.substr(0, 31);
    f.resize(31, '\0');
    return f;
}

std::array<std::string, 7> lines(std::initializer_list<std::string> first) {
    std::array<std::string, 7> out;
    size_t i = 0;
    for (const std::string& s : first)
        out[i++] = s;
    return out;
}

void write_set(const fs::path& dta_path, const SetBytes& set) {
    std::string index =
        word(set.count.value_or(static_cast<int16_t>(set.cards.size()))) + std::string(31, '\0');
    for (const RawCard& c : set.cards)
        index += field(c.title) + word(c.record);
    kit::host_write(fs::path(dta_path).replace_extension(".NDX"), index + set.index_tail);
    std::string data;
    for (const auto& record : set.records)
        for (const std::string& line : record)
            data += field(line);
    kit::host_write(dta_path, data + set.data_tail);
    if (set.free) {
        std::string free;
        for (int16_t w : *set.free)
            free += word(w);
        kit::host_write(fs::path(dta_path).replace_extension(".FRE"), free);
    }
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

} // namespace fx
