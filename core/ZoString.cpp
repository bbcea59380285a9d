// ZoString: buffer primitives, text operations and the character-level view.
// Depends on: core/ZoPoolAllocator.h, core/ZoEncodingChar.h, engine/Log.h.
#include "core/ZoString.h"

#include "core/ZoPoolAllocator.h"
#include "engine/core/Log.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static_assert(sizeof(ZoString) == sizeof(char*), "a ZoString is one pointer");
static_assert(sizeof(ZoString::SBufHeader) == 12, "the header the length limit is computed for");

// Every empty string points at this one zeroed block. Its reference count of 0 marks it as
// uncounted: increaseRef and decreaseRef leave it alone, so it is never freed, and no code may
// write text into it.
ZoString::SEmptyBlock ZoString::_emptyBuf = {};

namespace {
const char* const kTag = "ZoString";

inline unsigned char lowerAscii(unsigned char c) {
    // Only A to Z change, for example 'A' (65) to 'a' (97). Bytes from 128 up stay as they are, so
    // multi-byte UTF-8 characters survive.
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}
} // namespace

// ---- buffer primitives ----

bool ZoString::allocBuf(int n) {
    // The handle is overwritten without releasing what it held, so call this on a fresh string or
    // after decreaseRef. Zero or less selects the shared empty block and counts as success.
    if (n <= 0) {
        m_pText = _emptyBuf.text;
        return true;
    }
    // The two extra bytes hold the terminator: one zero byte ends 8-bit text, two end UTF-16. For
    // n = 5 the block is the header plus 7 bytes. The total is stored in 16 bits below, so callers
    // keep n within kMaxLength before they get here.
    const unsigned total = static_cast<unsigned>(kHeaderSize + n + 2);
    void* block = ZoPoolAllocator::allocate(total);
    if (!block) {
        ENG_WARN(kTag, "no memory for a text of %d bytes; the string stays empty", n);
        m_pText = _emptyBuf.text;
        return false;
    }
    SBufHeader* h = static_cast<SBufHeader*>(block);
    h->refCount = 1;
    // The length stays 0 until the caller has copied its text and sets it; n is only room.
    h->length = 0;
    h->blockSize = static_cast<uint16_t>(total);
    h->encoding = 0;
    m_pText = static_cast<char*>(block) + kHeaderSize;
    // Clears text and terminator alike. Later edits rely on everything behind the text being zero
    // and write no terminator of their own.
    std::memset(m_pText, 0, static_cast<size_t>(n) + 2);
    return true;
}


void ZoString::increaseRef() const {
    if (header()->refCount != 0) ++header()->refCount;
}

void ZoString::decreaseRef() {
    SBufHeader* h = header();
    if (h->refCount == 0) return;
    // freeBuf takes no argument, so it must run while m_pText still points at the block. After
    // that, or when other handles keep the buffer alive, this handle falls back to the empty
    // block; setEmpty needs nothing more.
    if (--h->refCount == 0) freeBuf();
    m_pText = _emptyBuf.text;
}

// Prepares for a full overwrite, so the old text is lost either way. A buffer owned alone and
// large enough is cleared and reused; otherwise this handle lets go of it and takes a new one. If
// that allocation fails the string ends up empty, whereas cloneBeforeWrite keeps its text on
// failure.
bool ZoString::beforeWrite(int n) {
    SBufHeader* h = header();
    if (h->refCount == 1 && n <= getCapacity()) {
        std::memset(m_pText, 0, static_cast<size_t>(getCapacity()) + 2);
        h->length = 0;
        return true;
    }
    decreaseRef();
    return allocBuf(n);
}

bool ZoString::cloneBeforeWrite() {
    SBufHeader* h = header();
    // For the empty block true does not mean writable. Callers must leave early on length 0, as
    // makeLower does, or move to a larger buffer first, as insert does.
    if (h->refCount <= 1) return true; // owned alone, or the empty buffer
    ZoString copy = copyUnshared();
    if (h->length > 0 && copy.isEmptyBuf()) return false; // no memory (logged)
    // The private copy becomes this string's buffer and the temporary takes over the shared one,
    // so the other holders never see the coming edit.
    swap(copy);
    return true;
}

void ZoString::setEmpty() {
    decreaseRef();
}

void ZoString::swap(ZoString& other) noexcept {
    char* t = m_pText;
    m_pText = other.m_pText;
    other.m_pText = t;
}

void ZoString::share(const ZoString& other) {
    // Needed for self-assignment too: without it decreaseRef below would reset m_pText, and with
    // it other.m_pText, and the text would be lost.
    if (m_pText == other.m_pText) return;
    if (other.header()->refCount >= kMaxSharers) {
        // NOTE: the 16-bit count is full; this handle gets a private copy instead of wrapping it.
        ZoString copy = other.copyUnshared();
        if (other.getLength() > 0 && copy.isEmptyBuf()) return; // no memory (logged)
        swap(copy);
        return;
    }
    other.increaseRef();
    decreaseRef();
    m_pText = other.m_pText;
}

bool ZoString::ownsPointer(const char* p) const {
    if (isEmptyBuf() || !p) return false;
    const char* begin = m_pText;
    // The range takes in the two terminator bytes, because a pointer to the end of the text also
    // lies in this buffer. std::less gives a defined order even for pointers into unrelated
    // memory, which a plain < does not.
    const char* end = m_pText + getCapacity() + 2;
    return std::less_equal<const char*>()(begin, p) && std::less<const char*>()(p, end);
}

// Overwrites the content with n bytes of 8-bit text.
bool ZoString::assignBytes(const char* bytes, size_t n) {
    if (n == 0) {
        setEmpty();
        return true;
    }
    // Refused before anything is touched, so the old text stays. Only a failed allocation in
    // beforeWrite leaves the string empty.
    if (n > static_cast<size_t>(kMaxLength)) {
        ENG_WARN(kTag, "refused a text of %zu bytes (at most %d fit a string)", n, kMaxLength);
        return false;
    }
    if (ownsPointer(bytes)) {
        // The source lives in the buffer that is about to be cleared.
        std::string keep(bytes, n);
        // Calls itself once more with the copy, whose bytes lie outside this buffer, so the second
        // call goes straight on to beforeWrite.
        return assignBytes(keep.data(), n);
    }
    if (!beforeWrite(static_cast<int>(n))) return false;
    std::memcpy(m_pText, bytes, n);
    header()->length = static_cast<uint16_t>(n);
    // The text written is 8-bit, whatever the reused buffer held before.
    header()->encoding = 0;
    return true;
}

void ZoString::initRefused(size_t n, bool tooLong) {
    // Only logs and leaves the string as it is; the flag picks which of the two reasons is
    // reported.
    if (tooLong)
        ENG_WARN(kTag, "refused a text of %zu bytes (at most %d fit a string)", n, kMaxLength);
    else
        ENG_WARN(kTag, "no memory for a text of %zu bytes; the string stays empty", n);
}

// Appends n bytes to the text up to its first zero byte (the result is 8-bit text).
bool ZoString::appendBytes(const char* bytes, size_t n) {
    // Measured with strlen, not taken from the stored length, so the new bytes land on the first
    // zero byte, where C functions see the text end.
    const size_t keep = std::strlen(m_pText);
    const size_t total = keep + n;
    if (total == 0) {
        setEmpty();
        return true;
    }
    if (total > static_cast<size_t>(kMaxLength)) {
        ENG_WARN(kTag, "refused to grow a string to %zu bytes (at most %d fit)", total, kMaxLength);
        return false;
    }
    SBufHeader* h = header();
    if (h->refCount == 1 && total <= static_cast<size_t>(getCapacity())) {
        // memmove because bytes may be this string's own text, as in s += s. With "ab" (keep = 2,
        // n = 2) it copies bytes 0-1 to 2-3 and gives "abab". The memset then restores the zero
        // tail from byte 4 to the end of the buffer.
        std::memmove(m_pText + keep, bytes, n);
        std::memset(m_pText + total, 0, static_cast<size_t>(getCapacity()) + 2 - total);
    } else {
        ZoString grown;
        if (!grown.allocBuf(static_cast<int>(total))) return false;
        // The old buffer stays in place until both parts are copied, so bytes may point into it
        // here as well. A failed allocation returns above with the text unchanged.
        std::memcpy(grown.m_pText, m_pText, keep);
        std::memcpy(grown.m_pText + keep, bytes, n);
        swap(grown);
    }
    header()->length = static_cast<uint16_t>(total);
    header()->encoding = 0;
    return true;
}

// ---- construction ----

ZoString::ZoString() : m_pText(_emptyBuf.text) {}

void ZoString::copyAtSharerLimit(const ZoString& other) {
    --header()->refCount; // the increment wrapped: the count is full again
    // This handle already points at other's buffer. It has to be moved away first, or share would
    // find equal pointers and return at once, leaving a handle that was never counted. With the
    // count back at its limit, share then makes a private copy.
    m_pText = _emptyBuf.text;
    share(other);
}

ZoString::ZoString(const std::string& text) : m_pText(_emptyBuf.text) {
    initBytes(text.data(), text.size());
}

// The initialiser is needed before format runs: the assignment beneath it reads the reference
// count through m_pText.
ZoString::ZoString(int number) : m_pText(_emptyBuf.text) {
    format("%d", number);
}

// The unnamed int only selects this overload; its value is never read.
ZoString::ZoString(int, const char* fmt, ...) : m_pText(_emptyBuf.text) {
    va_list args;
    va_start(args, fmt);
    formatV(fmt, args);
    va_end(args);
}

ZoString::ZoString(const unsigned short* units) : m_pText(_emptyBuf.text) {
    if (!units) return;
    size_t count = 0;
    while (units[count] != 0)
        ++count;
    if (count == 0) return;
    // Lengths are kept in bytes, so a UTF-16 text can have half as many units as an 8-bit text has
    // bytes. Three units give length 6, followed by the two zero bytes from allocBuf as the
    // closing unit.
    if (2 * count > static_cast<size_t>(kMaxLength)) {
        ENG_WARN(kTag, "refused a UTF-16 text of %zu units (at most %d fit a string)", count, kMaxLength / 2);
        return;
    }
    if (!allocBuf(static_cast<int>(2 * count))) return;
    std::memcpy(m_pText, units, 2 * count);
    header()->length = static_cast<uint16_t>(2 * count);
    header()->encoding = ZoEncodingChar::UTF16;
}

// ---- assignment, append ----

ZoString& ZoString::operator=(const ZoString& other) {
    share(other);
    return *this;
}

ZoString& ZoString::operator=(ZoString&& other) noexcept {
    if (this != &other) {
        // Drops the old buffer, then takes over the other's without touching its count, since the
        // number of holders stays the same. The source is left on the empty block and remains
        // usable.
        decreaseRef();
        m_pText = other.m_pText;
        other.m_pText = _emptyBuf.text;
    }
    return *this;
}

ZoString& ZoString::operator=(const char* text) {
    if (!text || !*text)
        setEmpty();
    else
        assignBytes(text, std::strlen(text));
    return *this;
}

ZoString& ZoString::operator=(const std::string& text) {
    assignBytes(text.data(), text.size());
    return *this;
}

ZoString& ZoString::operator+=(const ZoString& other) {
    appendBytes(other.m_pText, std::strlen(other.m_pText));
    return *this;
}

ZoString& ZoString::operator+=(const char* text) {
    if (text) appendBytes(text, std::strlen(text));
    return *this;
}

ZoString& ZoString::operator+=(int number) {
    // Enough for any 32-bit int: "-2147483648" takes 11 characters and the terminator.
    char digits[16];
    int n = std::snprintf(digits, sizeof digits, "%d", number);
    appendBytes(digits, static_cast<size_t>(n));
    return *this;
}

ZoString operator+(const ZoString& a, const ZoString& b) {
    ZoString r(a);
    // r may share a's buffer at this point. appendBytes writes in place only when the count is 1,
    // so a keeps its text. If the append is refused, the result is a's text alone.
    r += b;
    return r;
}
ZoString operator+(const ZoString& a, const char* b) {
    ZoString r(a);
    r += b;
    return r;
}
ZoString operator+(const char* a, const ZoString& b) {
    ZoString r(a);
    r += b;
    return r;
}
ZoString operator+(const std::string& a, const ZoString& b) {
    ZoString r(a);
    r += b;
    return r;
}

// ---- formatting ----

ZoString& ZoString::format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    formatV(fmt, args);
    va_end(args);
    return *this;
}

ZoString& ZoString::formatV(const char* fmt, va_list args) {
    if (!fmt) return *this;
    // Measure, then print: the text printed never runs past its buffer. Short results are
    // measured and printed in one pass through a local buffer.
    char local[512];
    va_list measure;
    // vsnprintf uses up the list it is given, so measuring runs on a copy and args stays fresh for
    // the second print.
    va_copy(measure, args);
    const int n = std::vsnprintf(local, sizeof local, fmt, measure);
    va_end(measure);
    // A formatting error (negative) and an empty result (0) both end as an empty string.
    if (n <= 0) {
        setEmpty();
        return *this;
    }
    if (n > kMaxLength) {
        ENG_WARN(kTag, "refused a formatted text of %d bytes (at most %d fit a string)", n, kMaxLength);
        return *this;
    }
    // vsnprintf reports the full length even when it had to cut the text. 511 characters and the
    // terminator fill the 512 bytes exactly; a result of 512 was cut and is printed again below.
    // Arguments pointing into this string do no harm here, as the text is complete in local before
    // assignBytes clears anything.
    if (static_cast<size_t>(n) < sizeof local) {
        assignBytes(local, static_cast<size_t>(n));
        return *this;
    }
    // Print into a fresh buffer: an argument may point into this string's own text.
    ZoString printed;
    if (!printed.allocBuf(n)) return *this;
    va_list print;
    va_copy(print, args);
    // Writes n characters and one zero, within the n + 2 bytes allocBuf provides.
    std::vsnprintf(printed.m_pText, static_cast<size_t>(n) + 1, fmt, print);
    va_end(print);
    printed.header()->length = static_cast<uint16_t>(n);
    if (header()->refCount == 1 && n <= getCapacity())
        assignBytes(printed.m_pText, static_cast<size_t>(n)); // keep the buffer owned alone
    else
        swap(printed);
    return *this;
}

// ---- search and comparison ----

int ZoString::find(const char* text, int start) const {
    if (!text) return -1;
    if (start < 0) start = 0;
    // A start equal to the length is allowed and looks at the terminator, where only an empty
    // search text matches. Positions are byte offsets, not character indexes.
    if (start > getLength()) return -1;
    const char* hit = std::strstr(m_pText + start, text);
    return hit ? static_cast<int>(hit - m_pText) : -1;
}

int ZoString::find(const std::string& text, int start) const {
    return find(text.c_str(), start);
}

int ZoString::reverseFind(char c) const {
    // Searches backwards over the stored length, so unlike find it does not stop at a zero byte
    // inside the text.
    const void* hit = memrchr(m_pText, c, static_cast<size_t>(getLength()));
    return hit ? static_cast<int>(static_cast<const char*>(hit) - m_pText) : -1;
}

bool ZoString::operator==(const char* text) const {
    return std::strcmp(m_pText, text ? text : "") == 0;
}
bool ZoString::operator==(const std::string& text) const {
    return std::strcmp(m_pText, text.c_str()) == 0;
}
bool ZoString::operator==(char c) const {
    // Compares the length first, so a zero character does not match an empty string.
    return getLength() == 1 && m_pText[0] == c;
}
bool ZoString::operator<(const ZoString& other) const {
    return std::strcmp(m_pText, other.m_pText) < 0;
}
int ZoString::compare(const char* text) const {
    return std::strcmp(m_pText, text ? text : "");
}

int ZoString::compareNoCase(const char* text) const {
    // strcmp of the two texts lowered as makeLower lowers them, without making the copies.
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_pText);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text ? text : "");
    for (;; ++a, ++b) {
        // Bytes are compared unsigned, so those from 128 up sort after ASCII, as in strcmp. "Ab"
        // against "aC" is equal at the first byte and gives 'b' - 'c' = -1 at the second. Testing
        // *a alone for the end is enough: when d is 0, both texts end together.
        const int d = lowerAscii(*a) - lowerAscii(*b);
        if (d != 0 || *a == 0) return d;
    }
}

bool operator==(const ZoString& a, const ZoString& b) {
    return std::strcmp(a, b) == 0;
}
bool operator!=(const ZoString& a, const ZoString& b) {
    return std::strcmp(a, b) != 0;
}
bool operator==(const char* a, const ZoString& b) {
    return b == a;
}
bool operator!=(const char* a, const ZoString& b) {
    return !(b == a);
}

// ---- editing ----

int ZoString::remove(int pos, int count) {
    const int len = getLength();
    if (count <= 0 || pos < 0) return 0;
    // A range running past the end is refused, not shortened: remove(1, 5) on "abc" returns 0. The
    // sum is taken in 64 bits so that large arguments cannot overflow.
    if (static_cast<int64_t>(pos) + count > len) return 0;
    // Removing everything only lets go of the buffer, which spares a shared string the copy made
    // below.
    if (pos == 0 && count == len) {
        setEmpty();
        return count;
    }
    if (!cloneBeforeWrite()) return 0;
    // For remove(1, 2) on "abcdef", "def" moves to offset 1, bytes 4 and 5 are cleared and the
    // length becomes 4, giving "adef".
    std::memmove(m_pText + pos, m_pText + pos + count, static_cast<size_t>(len - pos - count));
    // The vacated bytes join the zero tail.
    std::memset(m_pText + len - count, 0, static_cast<size_t>(count));
    header()->length = static_cast<uint16_t>(len - count);
    return count;
}

int ZoString::remove(const char* text) {
    if (!text || !*text) return 0;
    const std::string what(text); // the text may lie in this buffer
    const int before = getLength();
    const int n = static_cast<int>(what.size());
    // Each search starts again at 0, so a match formed by an earlier removal goes as well: taking
    // "ab" out of "aabb" leaves "ab", then nothing, and the result is 4. The return value counts
    // bytes, not matches.
    for (int at = find(what.c_str(), 0); at >= 0; at = find(what.c_str(), 0)) {
        if (remove(at, n) == 0) break;
    }
    return before - getLength();
}

int ZoString::insert(int pos, const char* text) {
    const int len = getLength();
    if (!text || !*text) return len;
    const size_t n = std::strlen(text);
    if (len + n > static_cast<size_t>(kMaxLength)) {
        ENG_WARN(kTag, "refused to grow a string to %zu bytes (at most %d fit)", len + n, kMaxLength);
        return len;
    }
    // Must come before the buffer is changed: the memmove below would shift the inserted text
    // while it is still being read.
    if (ownsPointer(text)) {
        const std::string keep(text, n);
        return insert(pos, keep.c_str());
    }
    if (!cloneBeforeWrite()) return len;
    // A position outside the text is moved to the nearest end, so insert prepends or appends where
    // remove would refuse. The return value is the resulting length, or the old one when nothing
    // was inserted.
    if (pos < 0) pos = 0;
    if (pos > len) pos = len;
    const int newLen = len + static_cast<int>(n);
    if (newLen > getCapacity()) {
        ZoString grown;
        if (!grown.allocBuf(newLen)) return len;
        std::memcpy(grown.m_pText, m_pText, static_cast<size_t>(len));
        grown.header()->encoding = header()->encoding;
        swap(grown);
    }
    // For insert(2, "cd") on "abef", "ef" moves from offset 2 to 4 and "cd" fills the gap. The
    // bytes after the new end are already zero, so no terminator is written.
    std::memmove(m_pText + pos + n, m_pText + pos, static_cast<size_t>(len - pos));
    std::memcpy(m_pText + pos, text, n);
    header()->length = static_cast<uint16_t>(newLen);
    return newLen;
}

int ZoString::replace(const char* from, const char* to) {
    // An empty replacement is turned down as well; to delete a text use remove(const char*).
    if (!from || !*from || !to || !*to) return 0;
    const size_t fromLen = std::strlen(from);
    std::string work;
    int replaced = 0;
    size_t cursor = 0;
    const size_t len = static_cast<size_t>(getLength());
    while (cursor <= len) {
        const char* hit = std::strstr(m_pText + cursor, from);
        if (!hit) break;
        const size_t at = static_cast<size_t>(hit - m_pText);
        work.append(m_pText + cursor, at - cursor);
        work.append(to);
        // The search resumes behind the match in the source, so inserted text is never searched
        // and replacing "a" with "aa" ends. "a.b.c" with "." to "--" becomes "a--b--c" and returns
        // 2.
        cursor = at + fromLen;
        ++replaced;
    }
    if (replaced == 0) return 0;
    work.append(m_pText + cursor, len - cursor);
    // The result was built apart in work, so from and to may point into this string. When
    // assignBytes fails, the count reported is 0.
    return assignBytes(work.data(), work.size()) ? replaced : 0;
}

int ZoString::trimLeft(char c) {
    const int len = getLength();
    if (len == 0 || m_pText[0] != c) return 0;
    int n = 0;
    while (n < len && m_pText[n] == c)
        ++n;
    // Counting first and removing once moves the remaining text a single time, however many
    // characters go.
    return remove(0, n);
}

int ZoString::trimRight(char c) {
    const int len = getLength();
    int n = 0;
    while (n < len && m_pText[len - 1 - n] == c)
        ++n;
    return n == 0 ? 0 : remove(len - n, n);
}

int ZoString::trimLeft(const char* text) {
    if (!text || !*text) return 0;
    const int len = getLength();
    const int n = static_cast<int>(std::strlen(text));
    if (n >= len) return 0;
    int k = 0;
    while (k + n <= len && std::memcmp(m_pText + k, text, static_cast<size_t>(n)) == 0)
        k += n;
    return k == 0 ? 0 : remove(0, k);
}

int ZoString::trimRight(const char* text) {
    if (!text || !*text) return 0;
    const int len = getLength();
    const int n = static_cast<int>(std::strlen(text));
    if (n > len) return 0;
    int k = 0;
    // Whole copies are matched from the end. "abxyxy" trimmed by "xy" reaches k = 2, then 4, then
    // meets "ab" and stops, and remove(2, 4) leaves "ab".
    while (k + n <= len && std::memcmp(m_pText + len - k - n, text, static_cast<size_t>(n)) == 0)
        k += n;
    return k == 0 ? 0 : remove(len - k, k);
}

void ZoString::makeLower() {
    // An empty string leaves before the loop, since it may sit on the shared empty block; other
    // text is copied first if it has more holders.
    if (getLength() == 0 || !cloneBeforeWrite()) return;
    for (int i = 0; i < getLength(); ++i)
        m_pText[i] = static_cast<char>(lowerAscii(static_cast<unsigned char>(m_pText[i])));
}

// ---- substrings and numbers ----

ZoString ZoString::mid(int start, int count) const {
    const int len = getLength();
    if (count < 0) count = 0;
    if (start < 0) start = 0;
    if (start > len) return ZoString();
    // A count past the end is shortened: mid(7, 5) on ten bytes gives the last three. The 64-bit
    // sum cannot overflow.
    if (static_cast<int64_t>(start) + count > len) count = len - start;
    // The whole text is returned as a copy of this string, without going through allocBuf and
    // memcpy here.
    if (start == 0 && count == len) return *this;
    ZoString r;
    if (count == 0) return r;
    // Two bytes of room beyond the text, as the substring's buffer has always had.
    const int capacity = count + 2 <= kMaxLength ? count + 2 : kMaxLength;
    if (!r.allocBuf(capacity)) return r;
    std::memcpy(r.m_pText, m_pText + start, static_cast<size_t>(count));
    r.header()->length = static_cast<uint16_t>(count);
    r.header()->encoding = header()->encoding;
    return r;
}

ZoString ZoString::copyUnshared() const {
    ZoString copy;
    const int len = getLength();
    // An empty result stands both for an empty source and for failed memory, so callers compare it
    // with the source's length.
    if (len == 0 || !copy.allocBuf(len)) return copy;
    std::memcpy(copy.m_pText, m_pText, static_cast<size_t>(len));
    copy.header()->length = header()->length;
    copy.header()->encoding = header()->encoding;
    return copy;
}

ZoString ZoString::right(int count) const {
    // A start beyond the int range lies beyond the text all the same.
    const int64_t start = static_cast<int64_t>(getLength()) - count;
    // right(2) on five bytes starts at 3. right(9) starts at -4, which mid raises to 0 before it
    // cuts the count to 5, so the whole text comes back. A negative count starts beyond the end
    // and gives an empty string.
    return mid(start > INT_MAX ? INT_MAX : static_cast<int>(start), count);
}

namespace {
// Accepts digits, any number of points, and a minus in first place only. A plus sign, blanks and
// exponents fail. An empty text passes, so asInt and asFloat return 0 for it and not the default.
bool isNumberText(const char* p, int len) {
    for (int i = 0; i < len; ++i) {
        const char c = p[i];
        if ((c >= '0' && c <= '9') || c == '.') continue;
        if (c == '-' && i == 0) continue;
        return false;
    }
    return true;
}
} // namespace

int ZoString::asInt(bool throwOnInvalid, int defaultValue) const {
    if (!isNumberText(m_pText, getLength())) {
        if (throwOnInvalid) throw int(0);
        return defaultValue;
    }
    // Reading stops at the first point, so "3.7" gives 3.
    return std::atoi(m_pText);
}

float ZoString::asFloat(bool throwOnInvalid, float defaultValue) const {
    if (!isNumberText(m_pText, getLength())) {
        if (throwOnInvalid) throw float(0);
        return defaultValue;
    }
    return static_cast<float>(std::strtod(m_pText, nullptr));
}

// ---- character-level view ----

int ZoString::getEncodingCharCount() const {
    const int len = getLength();
    switch (getEncoding()) {
    case ZoEncodingChar::UTF8: {
        // NOTE: a step never reads past the text, even when its last character is cut short.
        int count = 0;
        for (int i = 0; i < len && m_pText[i] != 0;
             i += ZoEncodingChar::getUTF8CharNumber(static_cast<unsigned char>(m_pText[i])))
            ++count;
        return count;
    }
    case ZoEncodingChar::UTF16:
        // The length is in bytes, two to a unit, so a surrogate pair counts as two.
        return len / 2;
    default:
        return 0;
    }
}

const char* ZoString::getEncodingPointer(int index) const {
    if (index < 0) return nullptr;
    const int len = getLength();
    switch (getEncoding()) {
    case ZoEncodingChar::UTF8: {
        int i = 0;
        // UTF-8 characters differ in length, so the index is found by walking from the start and
        // the cost grows with it. To visit all characters use foreachEncodingChar, which walks the
        // text once.
        for (int k = 0; i < len && m_pText[i] != 0; ++k) {
            if (k == index) return m_pText + i;
            i += ZoEncodingChar::getUTF8CharNumber(static_cast<unsigned char>(m_pText[i]));
        }
        return nullptr;
    }
    case ZoEncodingChar::UTF16:
        // Up to the terminating zero unit; nothing beyond the buffer.
        return index <= len / 2 ? m_pText + 2 * index : nullptr;
    default:
        return nullptr;
    }
}

int ZoString::getEncodingCharMemoryIndex(int index) const {
    // Null covers a negative index, one past the end and any other encoding; all become -1.
    const char* p = getEncodingPointer(index);
    return p ? static_cast<int>(p - m_pText) : -1;
}

ZoEncodingChar ZoString::getEncodingAt(int index) const {
    ZoEncodingChar c;
    const int len = getLength();
    if (getEncoding() == ZoEncodingChar::UTF16) {
        // Stricter than getEncodingPointer, which also accepts the terminating unit: here that
        // index gives an unfilled character.
        if (index < 0 || index >= len / 2) return c;
        unsigned short unit;
        // memcpy because m_pText is a byte pointer with no promise of alignment for a 16-bit read.
        std::memcpy(&unit, m_pText + 2 * index, sizeof unit);
        return ZoEncodingChar::fromUnit(unit);
    }
    if (getEncoding() != ZoEncodingChar::UTF8) return c;
    const char* p = getEncodingPointer(index);
    if (!p) return c;
    int n = ZoEncodingChar::getUTF8CharNumber(static_cast<unsigned char>(*p));
    const int room = len - static_cast<int>(p - m_pText);
    // A character cut short at the end of the text yields only the bytes that are there.
    if (n > room) n = room;
    std::memcpy(c.character, p, static_cast<size_t>(n));
    return c;
}

void ZoString::foreachEncodingChar(const std::function<bool(const ZoEncodingChar&)>& fn) const {
    // The length is read once, so the callback must not change this string while the walk runs.
    // Returning false ends the walk.
    const int len = getLength();
    if (len == 0 || !fn) return;
    if (getEncoding() == ZoEncodingChar::UTF8) {
        for (int i = 0; i < len && m_pText[i] != 0;) {
            int n = ZoEncodingChar::getUTF8CharNumber(static_cast<unsigned char>(m_pText[i]));
            if (n > len - i) n = len - i;
            ZoEncodingChar c;
            std::memcpy(c.character, m_pText + i, static_cast<size_t>(n));
            if (!fn(c)) return;
            i += n;
        }
    } else if (getEncoding() == ZoEncodingChar::UTF16) {
        // The test on i + 1 keeps a single odd byte at the end from being read as half a unit.
        for (int i = 0; i + 1 < len; i += 2) {
            unsigned short unit;
            std::memcpy(&unit, m_pText + i, sizeof unit);
            if (unit == 0) return;
            if (!fn(ZoEncodingChar::fromUnit(unit))) return;
        }
    }
}
