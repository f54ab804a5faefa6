// The fuzz targets' disk: one temporary folder per process, made at first use and removed at
// exit. Its "root" folder holds drive C: and drive D:; beside it, "outside" holds a canary
// file that no DOS path may reach. Drive C: also holds two symbolic links, LINK to "outside"
// (which the path mapping must refuse) and INLINK to its own \PLANOX (which it may follow).
#pragma once

#include <filesystem>
#include <string>

namespace fuzz {

// Empties both drives, puts the links back and configures the DOS services on them, C: current
// with \PLANOX\CARDFILE and \PLANOX\TIMFILE made, the DOS clock at 1987-03-14 09:00:00 on the
// virtual host clock at 0. Aborts when the services refuse.
void drive_reset();

// The host folder of a drive letter ('C' or 'D').
std::filesystem::path drive_folder(char letter);

// Writes a host file below drive C:, making its folders when they are missing.
void drive_write(const std::string& relative, const std::string& bytes);

// Aborts, naming what changed, when anything beside the two drive folders appeared, went or
// changed: the temporary folder holds only "root" and "outside", "root" only the two drives,
// "outside" only the canary with its own content.
void drive_check_confined();

} // namespace fuzz
