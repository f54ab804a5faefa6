// What the command line of a subcommand says once its option rows have read it: the one record
// the option table fills in and the command's run reads.
#pragma once

#include "app/options.h"
#include "exchange/base/text_encoding.h"
#include "exchange/days/days.h"
#include "exchange/formats/card_formats.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace exchange {

struct CommandLine {
    bool help = false, version = false;
    std::vector<std::string> operands;
    std::optional<CardFormat> format;
    std::string output;
    bool truncate = false;
    std::optional<uint8_t> replacement;
    TextEncoding encoding = TextEncoding::Utf8;
    std::string data; // the data folder of the card commands
    std::optional<DayDate> from, to;
    std::string cards, contacts, calendar; // orva sync's sides
    bool dry_run = false, vdirsyncer = false;
    bool floating = false, strict = false, skip_existing = false;
    bool completed = false, partial = false; // of orva days import
    app::Options host; // the drive options of orva days, read by the program's own rows
};

} // namespace exchange
