// ZoLanguageParser: the streaming reader of language files. Entries are
//   <number> [blanks] = [blanks] { <text> }
// with blanks, line breaks and "#" comments between them. In a text, tabs and carriage
// returns are dropped, a backslash and "n" become a line break, and a "}" right after a
// backslash stays in the text with its backslash. Bytes from 0x80 up pass unchanged (every
// byte of a multi-byte UTF-8 character is one, so no cut sequence can hide a brace).
// Depends on: core/ZoString.h.
//
// NOTE: the file is outside input. A malformed entry (a number of more than 31 digits or
// above the int range, anything but blanks where "=" or "{" belongs, a text too long for a
// ZoString, a text holding a zero byte) is skipped with one log line: the reader resumes
// on the next line, or after the closing brace of a text it refused.
#pragma once

#include "core/ZoString.h"

#include <cstddef>
#include <functional>
#include <string>

class ZoLanguageParser {
public:
    // Called with each complete entry; returning false stops the reading.
    using EntryFunc = std::function<bool(int number, const ZoString& text)>;
    static constexpr int kMaxDigits = 31;

    explicit ZoLanguageParser(EntryFunc onEntry) : m_onEntry(std::move(onEntry)) {}

    // Any split of the stream into pieces gives the same entries. False once the entry
    // function has asked to stop (later pieces are then ignored).
    bool feed(const char* data, size_t size);
    // End of the stream: an unfinished entry is dropped with one log line.
    void finish();

    bool isStopped() const { return m_stopped; }
    int getSkippedCount() const { return m_skipped; }

private:
    enum class EState { Between, Comment, Number, BeforeEquals, BeforeBrace, Text, SkipLine };

    void step(unsigned char c);
    void malformed(unsigned char c, const char* what);
    void endText();
    // Stores a run of plain text bytes, as far as a string holds.
    void appendText(const char* run, size_t size);

    EntryFunc m_onEntry;
    EState m_state = EState::Between;
    bool m_stopped = false;
    int m_skipped = 0;
    int m_line = 1;
    int m_digits = 0;
    long long m_number = 0;
    std::string m_text;
    bool m_afterBackslash = false;
    bool m_tooLong = false;
    bool m_hasNul = false;
};
