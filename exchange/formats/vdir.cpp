// A file is ours when it is named NAME.vcf and holds our mark; only such files are removed.
// Temporary files are named ".NAME.vcf.tmp": a leading dot and the ending keep the readers
// of the folder from taking them for vCards.
#include "exchange/formats/vdir.h"

#include "exchange/base/files.h"
#include "exchange/formats/vcard.h"

#include <fcntl.h>
#include <set>
#include <system_error>
#include <unistd.h>

namespace exchange {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> read_file(const fs::path& path) {
    std::string bytes;
    return file_read(path, &bytes) == 0 ? std::optional(std::move(bytes)) : std::nullopt;
}

std::string reason(int error) {
    return std::generic_category().message(error);
}

std::string write_file(const fs::path& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return "cannot write " + path.string() + ": " + reason(errno);
    ssize_t done = ::write(fd, text.data(), text.size());
    int error = errno;
    if (::close(fd) != 0 && done == static_cast<ssize_t>(text.size()))
        return "cannot write " + path.string() + ": " + reason(errno);
    if (done != static_cast<ssize_t>(text.size()))
        return "cannot write " + path.string() + ": " + reason(done < 0 ? error : ENOSPC);
    return "";
}

} // namespace

VdirResult vdir_write(const fs::path& folder, const std::vector<VdirFile>& files) {
    VdirResult result;
    std::error_code ec;
    if (!fs::is_directory(folder, ec) && !fs::create_directory(folder, ec) && ec) {
        result.error = "cannot make the folder " + folder.string() + ": " + ec.message();
        return result;
    }
    std::set<std::string> names;
    std::vector<std::pair<fs::path, fs::path>> renames; // temporary, final
    auto undo = [&] {
        for (const auto& [temp, final_path] : renames)
            fs::remove(temp, ec);
    };
    for (const VdirFile& f : files) {
        std::string name = f.name + ".vcf";
        names.insert(name);
        fs::path path = folder / name;
        // A FIFO would hold the reading, and a link or a device would be replaced by a file.
        fs::file_status status = fs::symlink_status(path, ec);
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            undo();
            result.error = "cannot write " + path.string() + ": it is no regular file";
            return result;
        }
        if (read_file(path) == f.text) {
            result.unchanged++;
            continue;
        }
        fs::path temp = folder / ("." + name + ".tmp");
        if (std::string error = write_file(temp, f.text); !error.empty()) {
            fs::remove(temp, ec);
            undo();
            result.error = error;
            return result;
        }
        renames.emplace_back(temp, path);
    }
    if (!renames.empty() && !flush_file_system(folder)) {
        undo();
        result.error = "cannot write " + folder.string() + ": " + reason(errno);
        return result;
    }
    for (const auto& [temp, path] : renames) {
        fs::rename(temp, path, ec);
        if (ec) {
            undo();
            result.error = "cannot write " + path.string() + ": " + ec.message();
            return result;
        }
        result.written++;
    }
    std::vector<fs::path> gone;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        std::string name = e.path().filename().string();
        if (name.ends_with(".vcf") && !names.count(name) && e.is_regular_file(ec))
            gone.push_back(e.path());
    }
    for (const fs::path& path : gone) {
        std::optional<std::string> text = read_file(path);
        if (text && text->find(std::string(kVcardOwnProdid) + "\r\n") != std::string::npos &&
            fs::remove(path, ec))
            result.removed++;
    }
    if (result.written + result.removed > 0)
        flush_file_system(folder);
    return result;
}

} // namespace exchange
