// Folding counts octets, not characters: a line of umlauts folds sooner than one of ASCII.
#include "exchange/base/content_line.h"

#include "host/vdi/cp437.h"

namespace exchange {
namespace {

constexpr size_t kFoldOctets = 75;

// The octets of the whole characters that fit in limit (line is longer).
size_t whole_characters(std::string_view line, size_t limit) {
    size_t end = 0;
    for (;;) {
        size_t next = end + host::cp437::utf8_at(line, end).length;
        if (next > limit)
            return end;
        end = next;
    }
}

} // namespace

size_t content_line_value_colon(std::string_view line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return std::string_view::npos;
}

std::string content_line_fold(std::string_view line, std::string_view eol) {
    std::string out;
    size_t limit = kFoldOctets;
    while (line.size() > limit) {
        size_t fold_at = whole_characters(line, limit);
        out.append(line.substr(0, fold_at));
        out.append(eol);
        out += ' ';
        line.remove_prefix(fold_at);
        limit = kFoldOctets - 1; // the leading blank counts
    }
    out.append(line);
    out.append(eol);
    return out;
}

} // namespace exchange
