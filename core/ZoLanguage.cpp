// ZoLanguage: the language codes, reading through the streaming parser, and lookups with
// nested references. Depends on: ZoLanguageParser, ZoFile, ZoGlobalFun, ZoMessagePost,
// ZoSystem; engine FileUtils.
#include "core/ZoLanguage.h"

#include "core/ZoFile.h"
#include "core/ZoGlobalFun.h"
#include "core/ZoLanguageParser.h"
#include "core/ZoMessagePost.h"
#include "core/ZoSystem.h"
#include "engine/core/FileUtils.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr char kMarker[] = "<string";
constexpr size_t kMarkerLength = sizeof kMarker - 1;
constexpr size_t kMaxBytes = static_cast<size_t>(ZoString::kMaxLength);

// The number of a marker's digits, when they are the number written plainly (what "%d" gives
// for it); 0 otherwise, and such a marker stays as it is written.
int markerNumber(const char* digits, size_t length) {
    if (length == 0 || length > 10 || digits[0] < '1' || digits[0] > '9') return 0;
    long long value = 0;
    for (size_t i = 0; i < length; ++i) {
        if (digits[i] < '0' || digits[i] > '9') return 0;
        value = value * 10 + (digits[i] - '0');
    }
    return value <= INT32_MAX ? static_cast<int>(value) : 0;
}

} // namespace

ZoLanguage* ZoLanguage::shareLanguage() {
    static ZoLanguage* const instance = new ZoLanguage();
    return instance;
}

ZoString ZoLanguage::getLanguageShortName(int language) const {
    static const char* const kCodes[] = {"ENU", "CHN", "FRA", "ITA", "DEU", "ESP", "",    "RUS",
                                         "KOR", "JPN", "HUN", "PRT", "SAU", "NOR", "POL"};
    if (language < 0 || language >= static_cast<int>(sizeof kCodes / sizeof kCodes[0])) return ZoString();
    return ZoString(kCodes[language]);
}

ZoString ZoLanguage::getLanguageFileName(int language) const {
    ZoString name = ZoString("zoLanguage_") + getLanguageShortName(language) + ".txt";
    return m_folder.getLength() > 0 ? m_folder + "/" + name : name;
}

bool ZoLanguage::setCurrentLanguage(int language) {
    if (language == m_nCurrentLanguage) return true;
    m_nCurrentLanguage = language;
    purgeCache();
    if (m_bCacheEnable) loadCache();
    ZoMessagePost::post(ZoMessagePost::kLanguageChanged, reinterpret_cast<void*>(static_cast<intptr_t>(language)),
                        nullptr);
    return true;
}

bool ZoLanguage::loadLanguageText(int language, int wanted) {
    m_texts.clear();
    m_bWholeFileRead = false;
    const ZoString file = getLanguageFileName(language);
    if (!eng::FileUtils::getInstance()->isFileExist(static_cast<const char*>(file))) return false;
    bool stopped = false;
    ZoLanguageParser parser([this, wanted, &stopped](int number, const ZoString& text) {
        stopped = !foundKeyValue(number, text, wanted);
        return !stopped;
    });
    const bool ok = ZoFile::readFile(file, [&parser](const char* data, size_t size) { return parser.feed(data, size); });
    parser.finish();
    m_bWholeFileRead = ok && !stopped && language == m_nCurrentLanguage;
    return ok;
}

void ZoLanguage::purgeCache() {
    m_texts.clear();
    m_bWholeFileRead = false;
}

void ZoLanguage::setCacheEnable(bool enable) {
    m_bCacheEnable = enable;
    if (enable)
        loadCache();
    else
        purgeCache();
}

bool ZoLanguage::foundKeyValue(int number, const ZoString& text, int wanted) {
    m_texts.emplace(number, text); // the first text of a number wins
    return number != wanted;
}

ZoString ZoLanguage::getString(int number) {
    m_nReferences = 0;
    m_bLimitLogged = false;
    m_bCut = false;
    m_resolved.clear();
    std::string out;
    // Every piece is put in within this room, so a span of it can be copied again in place.
    out.reserve(kMaxBytes + 1);
    ++m_nNestingCount;
    appendResolved(number, out);
    --m_nNestingCount;
    m_resolved.clear();
    if (m_bCut) ZoSystem::log("zoLanguage: text %d too long once its references are put in; cut", number);
    if (!m_bCacheEnable) purgeCache();
    return ZoString(out);
}

const ZoString* ZoLanguage::findText(int number) {
    auto it = m_texts.find(number);
    if (it != m_texts.end()) return &it->second;
    // The texts hold the whole file: it has no such number.
    if (m_bWholeFileRead) return nullptr;
    // A lookup reads up to its number; a reference that is still missing reads the rest once.
    loadLanguageText(m_nCurrentLanguage, m_nNestingCount > 1 ? -1 : number);
    it = m_texts.find(number);
    return it != m_texts.end() ? &it->second : nullptr;
}

bool ZoLanguage::appendPiece(std::string& out, const char* piece, size_t size) {
    const size_t room = kMaxBytes - out.size();
    if (size <= room) {
        out.append(piece, size);
        return true;
    }
    size_t take = room;
    while (take > 0 && (static_cast<unsigned char>(piece[take]) & 0xC0) == 0x80) --take; // whole characters
    out.append(piece, take);
    m_bCut = true;
    return false;
}

// NOTE: one pass over the text: each marker is replaced by its number's text, and what is put
// in is not scanned again, so no marker is made of pieces put in. A number is resolved once
// per lookup; later references to it copy that span. Both keep a lookup's work within a few
// times its text's length however the texts refer to each other.
bool ZoLanguage::appendResolved(int number, std::string& out) {
    auto done = m_resolved.find(number);
    if (done != m_resolved.end()) return appendPiece(out, out.data() + done->second.first, done->second.second);
    const ZoString* stored = findText(number);
    if (!stored) return true;
    const ZoString keep = *stored; // the texts may be read again while its references resolve
    const std::string_view text(static_cast<const char*>(keep), static_cast<size_t>(keep.getLength()));
    const size_t start = out.size();
    size_t from = 0; // the text before this is in `out`
    for (size_t scan = 0;;) {
        const size_t at = text.find(kMarker, scan);
        if (at == std::string_view::npos) break;
        const size_t close = text.find('>', at);
        if (close == std::string_view::npos) break;
        scan = close + 1;
        const size_t digits = at + kMarkerLength;
        const int ref = markerNumber(text.data() + digits, close - digits);
        if (ref <= 0) continue;
        if (!appendPiece(out, text.data() + from, at - from)) return false;
        from = close + 1;
        if (m_nNestingCount >= kMaxNesting || m_nReferences >= kMaxReferences) {
            if (!m_bLimitLogged) {
                m_bLimitLogged = true;
                ZoSystem::log("zoLanguage: text %d: references nested more than %d deep or more than %d "
                              "in all; the rest are left empty",
                              number, kMaxNesting, kMaxReferences);
            }
            continue;
        }
        ++m_nReferences;
        ++m_nNestingCount;
        const bool more = appendResolved(ref, out);
        --m_nNestingCount;
        if (!more) return false;
    }
    if (!appendPiece(out, text.data() + from, text.size() - from)) return false;
    m_resolved[number] = {start, out.size() - start};
    return true;
}

void ZoLanguage::enableLanguageImageSearchPath() {
    ZoGlobalFun::setGlobalState(kZoGlobalStateLanguageImages, true);
}
