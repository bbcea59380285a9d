// ZoString: the framework's one string type. A single pointer to the text of
// a pooled, reference-counted, copy-on-write buffer; the header (count,
// length, block size, encoding tag) lies just before the text, and two zero
// bytes always follow it.
// Depends on: core/ZoPoolAllocator.h, core/ZoEncodingChar.h, engine/Log.h.
//
// NOTE: buffers are not thread-safe. A string is handed to another thread,
// never used on two threads at once.
// NOTE: index with an int; another integer type makes s[i] ambiguous with the
// built-in subscript through the const char* conversion.
#pragma once

#include "core/ZoEncodingChar.h"
#include "core/ZoPoolAllocator.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

class ZoString {
public:
    struct SBufHeader {
        uint16_t refCount;  // 0 only in the shared empty buffer
        uint16_t length;    // text bytes, without the terminator
        uint16_t blockSize; // bytes of the whole pool block
        int32_t encoding;   // 0 = 8-bit text, 1 = UTF-16 units
    };
    static constexpr int kHeaderSize = static_cast<int>(sizeof(SBufHeader));
    // The most text one buffer can hold: a block of 65535 bytes minus header and terminator.
    // A longer text is refused with one log line and the string is left as it was.
    static constexpr int kMaxLength = 0xFFFF - kHeaderSize - 2;
    // The most handles on one buffer; one more copy gets a buffer of its own.
    static constexpr int kMaxSharers = 0xFFFF;

    ZoString();
    // Copy and destruction are inline: one pointer copy and one count change. The empty buffer
    // is told by its address and the full count by the increment wrapping to 0, so the count
    // is changed in place without being read first: the processor then need not wait for the
    // previous change of the same count to reach memory.
    ZoString(const ZoString& other) : m_pText(other.m_pText) {
        if (isEmptyBuf()) return;
        if (++header()->refCount == 0) copyAtSharerLimit(other);
    }
    ZoString(ZoString&& other) noexcept : m_pText(other.m_pText) { other.m_pText = _emptyBuf.text; }
    ZoString(const char* text) : m_pText(_emptyBuf.text) {
        if (text) initBytes(text, std::strlen(text));
    }
    ZoString(const std::string& text);
    explicit ZoString(int number);
    // printf-style; the leading int only selects this overload.
    ZoString(int, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // 16-bit units up to the first zero unit, tagged UTF-16.
    explicit ZoString(const unsigned short* units);
    ~ZoString() {
        if (!isEmptyBuf() && --header()->refCount == 0) freeBuf();
    }

    ZoString& operator=(const ZoString& other);
    ZoString& operator=(ZoString&& other) noexcept;
    ZoString& operator=(const char* text);
    ZoString& operator=(const std::string& text);
    ZoString& operator+=(const ZoString& other);
    ZoString& operator+=(const char* text);
    // NOTE: a char argument promotes to int: s += 'c' appends "99"; append "c" instead.
    ZoString& operator+=(int number);

    // Replaces the content; a null format leaves the string unchanged.
    ZoString& format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    ZoString& formatV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));

    int getLength() const { return header()->length; }
    int getEncoding() const { return header()->encoding; }
    // Bookkeeping of the buffer, for diagnostics and tests.
    int getRefCount() const { return header()->refCount; }
    int getCapacity() const { return isEmptyBuf() ? 0 : header()->blockSize - kHeaderSize - 2; }

    operator const char*() const { return m_pText; }
    char operator[](int pos) const { return m_pText[pos]; }
    // NOTE: does not unshare; read through it, never write into a shared buffer.
    char& operator[](int pos) { return m_pText[pos]; }
    char getAt(int pos) const { return m_pText[pos]; }

    int find(const char* text, int start = 0) const;
    int find(const std::string& text, int start = 0) const;
    int reverseFind(char c) const;

    bool operator==(const char* text) const;
    bool operator==(const std::string& text) const;
    bool operator==(char c) const;
    bool operator!=(const char* text) const { return !(*this == text); }
    bool operator<(const ZoString& other) const;
    int compare(const char* text) const;
    int compareNoCase(const char* text) const;

    int remove(int pos, int count);
    int remove(const char* text);
    int insert(int pos, const char* text);
    // Returns the number of replacements made.
    int replace(const char* from, const char* to);
    int trimLeft(char c);
    int trimRight(char c);
    int trimLeft(const char* text);
    int trimRight(const char* text);
    void makeLower();

    // The same text and encoding in a buffer of its own (count 1): a string to hand to
    // another thread, sharing no count with this one.
    ZoString copyUnshared() const;

    ZoString mid(int start, int count) const;
    ZoString left(int count) const { return mid(0, count); }
    // mid(length - count, count), the start computed without overflow for any count.
    ZoString right(int count) const;

    // Throw (when asked) an int 0 / a float 0 on text that is not a number.
    int asInt(bool throwOnInvalid = false, int defaultValue = 0) const;
    float asFloat(bool throwOnInvalid = false, float defaultValue = 0.0f) const;

    // Character-level view, by the buffer's encoding tag.
    int getEncodingCharCount() const;
    const char* getEncodingPointer(int index) const;
    int getEncodingCharMemoryIndex(int index) const;
    ZoEncodingChar getEncodingAt(int index) const;
    void foreachEncodingChar(const std::function<bool(const ZoEncodingChar&)>& fn) const;

private:
    struct SEmptyBlock {
        SBufHeader header;
        char text[4];
    };
    static SEmptyBlock _emptyBuf;

    SBufHeader* header() const { return reinterpret_cast<SBufHeader*>(m_pText - kHeaderSize); }
    bool isEmptyBuf() const { return m_pText == _emptyBuf.text; }

    bool allocBuf(int n);
    void freeBuf() { ZoPoolAllocator::deallocate(header(), header()->blockSize); }
    void increaseRef() const;
    void decreaseRef();
    bool beforeWrite(int n);
    bool cloneBeforeWrite();
    void setEmpty();

    void share(const ZoString& other);
    void copyAtSharerLimit(const ZoString& other);
    bool assignBytes(const char* bytes, size_t n);
    // A new handle (on the empty buffer) takes n bytes of 8-bit text: a buffer of exactly n
    // bytes is made and filled in one pass, the bytes that allocBuf's zeroing and the copy
    // would leave. Inline, as building strings from text is common.
    void initBytes(const char* bytes, size_t n) {
        if (n == 0) return;
        if (n > static_cast<size_t>(kMaxLength)) return initRefused(n, true);
        const unsigned total = static_cast<unsigned>(kHeaderSize + n + 2);
        void* block = ZoPoolAllocator::allocate(total);
        if (!block) return initRefused(n, false);
        SBufHeader* h = static_cast<SBufHeader*>(block);
        h->refCount = 1;
        h->length = static_cast<uint16_t>(n);
        h->blockSize = static_cast<uint16_t>(total);
        h->encoding = 0;
        char* text = static_cast<char*>(block) + kHeaderSize;
        copyBytes(text, bytes, n);
        text[n] = 0;
        text[n + 1] = 0;
        m_pText = text;
    }
    static void initRefused(size_t n, bool tooLong);
    // memcpy for the short texts that most strings are, without a call.
    static void copyBytes(char* to, const char* from, size_t n) {
        if (n > 16) {
            std::memcpy(to, from, n);
        } else if (n >= 8) {
            uint64_t a, b;
            std::memcpy(&a, from, 8);
            std::memcpy(&b, from + n - 8, 8);
            std::memcpy(to, &a, 8);
            std::memcpy(to + n - 8, &b, 8);
        } else if (n >= 4) {
            uint32_t a, b;
            std::memcpy(&a, from, 4);
            std::memcpy(&b, from + n - 4, 4);
            std::memcpy(to, &a, 4);
            std::memcpy(to + n - 4, &b, 4);
        } else {
            for (size_t i = 0; i < n; ++i)
                to[i] = from[i];
        }
    }
    bool appendBytes(const char* bytes, size_t n);
    bool ownsPointer(const char* p) const;
    void swap(ZoString& other) noexcept;

    char* m_pText;
};

ZoString operator+(const ZoString& a, const ZoString& b);
ZoString operator+(const ZoString& a, const char* b);
ZoString operator+(const char* a, const ZoString& b);
ZoString operator+(const std::string& a, const ZoString& b);

// Text comparison from either side (without these, "x" == s would compare pointers).
bool operator==(const ZoString& a, const ZoString& b);
bool operator!=(const ZoString& a, const ZoString& b);
bool operator==(const char* a, const ZoString& b);
bool operator!=(const char* a, const ZoString& b);
