// ZoLanguageParser: a byte-at-a-time state machine, so pieces may split anywhere.
// Depends on: ZoSystem (log).
#include "core/ZoLanguageParser.h"

#include "core/ZoSystem.h"

#include <climits>

namespace {
bool isBlank(unsigned char c) { return c == ' ' || c == '\t'; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// In a text: a byte with no meaning of its own (not dropped, ending, escaping or counted).
bool isPlainTextByte(unsigned char c) {
    // These bytes must go through step(), which drops, counts, flags or interprets them; a byte
    // missing here would be stored as it is.
    return c != '}' && c != '\\' && c != '\n' && c != '\t' && c != '\r' && c != 0;
}
} // namespace

// All progress lives in members, so an entry may begin in one call and end in a later one. Once
// the callback has returned false, the rest of the piece is left unread and later calls read
// nothing.
bool ZoLanguageParser::feed(const char* data, size_t size) {
    for (size_t i = 0; i < size && !m_stopped;) {
        // After a backslash the next byte goes to step(), because "n", otherwise a plain byte,
        // then means a line break.
        if (m_state == EState::Text && !m_afterBackslash) {
            // A run of bytes that step() would only store goes in at once.
            size_t end = i;
            while (end < size && isPlainTextByte(static_cast<unsigned char>(data[end]))) ++end;
            if (end > i) {
                appendText(data + i, end - i);
                i = end;
                continue;
            }
        }
        step(static_cast<unsigned char>(data[i++]));
    }
    return !m_stopped;
}

void ZoLanguageParser::appendText(const char* run, size_t size) {
    // Cannot wrap below zero: both places that add to m_text stop at kMaxLength.
    const size_t room = static_cast<size_t>(ZoString::kMaxLength) - m_text.size();
    if (size > room) {
        m_tooLong = true;
        size = room;
    }
    m_text.append(run, size);
}

void ZoLanguageParser::finish() {
    if (m_stopped) return;
    // An entry counts only once its "}" is read, so a file ending in "12" or "12={abc" loses that
    // entry.
    if (m_state != EState::Between && m_state != EState::Comment && m_state != EState::SkipLine) {
        ++m_skipped;
        ZoSystem::log("zoLanguage: unfinished entry %lld at the end of the file dropped", m_number);
    }
    m_state = EState::Between;
}

void ZoLanguageParser::malformed(unsigned char c, const char* what) {
    ++m_skipped;
    // m_line still names the line of the offending byte, since step() counts a line break only
    // after this returns.
    ZoSystem::log("zoLanguage: line %d: %s; entry skipped", m_line, what);
    // The offending byte may itself end the line.
    m_state = c == '\n' ? EState::Between : EState::SkipLine;
}

void ZoLanguageParser::endText() {
    // Set before the checks, so that after a refused text parsing goes on right behind its "}".
    m_state = EState::Between;
    if (m_tooLong) {
        ++m_skipped;
        ZoSystem::log("zoLanguage: text %lld longer than %d bytes; entry skipped", m_number, ZoString::kMaxLength);
        return;
    }
    if (m_hasNul) {
        ++m_skipped;
        ZoSystem::log("zoLanguage: text %lld holds a zero byte; entry skipped", m_number);
        return;
    }
    // The cast loses nothing: numbers above INT_MAX were refused before their text began.
    if (!m_onEntry(static_cast<int>(m_number), ZoString(m_text))) m_stopped = true;
}

void ZoLanguageParser::step(unsigned char c) {
    switch (m_state) {
    case EState::Between:
        if (c == '\n' || c == '\r' || isBlank(c)) break;
        if (c == '#') {
            m_state = EState::Comment;
        } else if (isDigit(c)) {
            m_state = EState::Number;
            m_number = c - '0';
            m_digits = 1;
        } else {
            malformed(c, "a text number expected");
        }
        break;
    case EState::Comment:
    case EState::SkipLine:
        if (c == '\n') m_state = EState::Between;
        break;
    case EState::Number:
        if (isDigit(c)) {
            // Leading zeros count as digits too, so "007" is number 7 with three digits.
            if (++m_digits > kMaxDigits) {
                malformed(c, "a text number of more than 31 digits");
                break;
            }
            // Saturates above the int range; such a number is refused below.
            if (m_number <= INT_MAX) m_number = m_number * 10 + (c - '0');
            break;
        }
        if (m_number > INT_MAX) {
            malformed(c, "a text number beyond the int range");
            break;
        }
        if (isBlank(c)) {
            m_state = EState::BeforeEquals;
        } else if (c == '=') {
            m_state = EState::BeforeBrace;
        } else {
            malformed(c, "\"=\" expected");
        }
        break;
    case EState::BeforeEquals:
        if (c == '=') {
            m_state = EState::BeforeBrace;
        } else if (!isBlank(c)) {
            malformed(c, "\"=\" expected");
        }
        break;
    case EState::BeforeBrace:
        if (c == '{') {
            m_state = EState::Text;
            m_text.clear();
            m_afterBackslash = false;
            m_tooLong = false;
            m_hasNul = false;
        } else if (!isBlank(c)) {
            malformed(c, "\"{\" expected");
        }
        break;
    case EState::Text: {
        // Leaves m_afterBackslash set, so a backslash, a tab and "n" still give a line break.
        if (c == '\t' || c == '\r') break;
        // A brace after a backslash does not end the text; both bytes are stored.
        if (c == '}' && !m_afterBackslash) {
            endText();
            break;
        }
        if (c == '\n') ++m_line;
        if (c == 0) m_hasNul = true; // every user of a text reads it up to its first zero
        const bool pending = m_afterBackslash;
        m_afterBackslash = false;
        if (pending && c == 'n') {
            // If the backslash found no room, this overwrites another byte, but m_tooLong is then
            // set and endText() refuses the text.
            m_text.back() = '\n'; // the backslash already stored becomes the line break
            break;
        }
        if (m_text.size() >= static_cast<size_t>(ZoString::kMaxLength)) {
            m_tooLong = true;
        } else {
            m_text.push_back(static_cast<char>(c));
        }
        // Holds for a second backslash as well: two backslashes and "n" give one backslash and a
        // line break.
        m_afterBackslash = c == '\\';
        break;
    }
    }
    // Line breaks inside a text were counted above; counting them here too would make the logged
    // line numbers run ahead.
    if (c == '\n' && m_state != EState::Text) ++m_line;
}
