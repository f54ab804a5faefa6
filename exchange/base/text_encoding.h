// The encodings an imported file may be in: UTF-8, and the two single-byte ones address books
// and phones write (Latin-1, and Windows' code page 1252, Latin-1 with printable characters
// where Latin-1 has its C1 controls). Every text is UTF-8 once read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace exchange {

enum class TextEncoding { Utf8, Latin1, Cp1252 };

// "utf-8", "latin1", "cp1252" and the usual other spellings of these (case ignored:
// "UTF8", "ISO-8859-1", "windows-1252", "US-ASCII" as UTF-8's subset); nullopt otherwise.
std::optional<TextEncoding> text_encoding_named(std::string_view name);

// bytes as UTF-8; nullopt when bytes are not valid in the encoding (only UTF-8 can fail, and
// the bytes of code page 1252 that are no character), with *bad_offset the first bad byte.
// Throws std::runtime_error when the C library has no conversion for the code page.
std::optional<std::string> text_to_utf8(std::string_view bytes, TextEncoding encoding,
                                        size_t* bad_offset);

// Whether text is valid UTF-8 (no overlong forms or surrogates); *bad_offset as above.
bool text_is_utf8(std::string_view text, size_t* bad_offset);

// s with its ASCII letters in lower (upper) case, every other byte as it is.
std::string text_lower(std::string_view s);
std::string text_upper(std::string_view s);

// The number of characters of a UTF-8 text (an invalid byte counts as one).
size_t text_characters(std::string_view utf8);

// The first count characters of a UTF-8 text.
std::string text_first_characters(std::string_view utf8, size_t count);

// A text of the input in single quotes, on one line of a message: line breaks, tabs and other
// control characters as \n, \r, \t or \xNN, and at most 60 characters of it, "..." for more.
std::string text_quoted(std::string_view utf8);

// The encoding bytes are plainly in when it is one that cannot be read here: "UTF-16" (by its
// byte order mark, or by the zero bytes of its ASCII characters) or "Shift-JIS" (not UTF-8,
// but pairs of bytes as Shift-JIS writes Japanese); "" otherwise.
std::string text_unreadable_encoding(std::string_view bytes);

} // namespace exchange
