// A vdir: a folder with one item per file (.vcf for contacts, .ics for calendars), as
// vdirsyncer and the clients that read its folders keep them. Files are written whole through
// a temporary file and a rename, so a reader never meets half an item.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

struct SyncFile {
    std::string name; // the file's name in the folder
    std::string bytes;
};

// Every file of the folder whose name ends in ext (".vcf"), sorted by name; hidden files are
// left out, and so are names that are no UTF-8. "" or what went wrong (the folder missing or
// unreadable).
std::string sync_files_read(const std::filesystem::path& dir, std::string_view ext,
                            std::vector<SyncFile>* files);

// Writes bytes to the file through a temporary file beside it that is renamed over it; the
// file and the folder reach the disk before it returns. "" or what went wrong.
std::string sync_file_write(const std::filesystem::path& file, std::string_view bytes);

// A file name for an item of that uid: the uid when it is a safe name, else a hash of it.
std::string sync_file_name(std::string_view uid, std::string_view ext);

// Whether the file holds just what a sync read of it: seen, its bytes then, or nullptr when
// it was not there.
bool sync_file_unchanged(const std::filesystem::path& file, const std::string* seen);

// A change of a sync in the vdir dir, made only while the file is still as the sync read it
// (seen, as for sync_file_unchanged): nothing in a dry run or once *error holds a failure,
// else the write or removal, its failure into *error. false when the file was changed by
// someone else in the meantime: it is left as it is.
bool sync_vdir_write(const std::filesystem::path& dir, const std::string& name,
                     std::string_view bytes, const std::string* seen, bool dry_run,
                     std::string* error);
bool sync_vdir_remove(const std::filesystem::path& dir, const std::string& name,
                      const std::string* seen, bool dry_run, std::string* error);

} // namespace exchange
