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
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Every occurrence, left to right, inserted text not scanned again. Unlike
// ZoString::replace it also replaces with the empty text (a reference to a missing
// number disappears).
// Replaces every `from` in `text` by `to`, keeping at most `cap` bytes: the result is cut to a
// string's length anyway, and references that form new markers as they are put in would
// otherwise double the text with every round.
void replaceAll(std::string& text, const std::string& from, const std::string& to, size_t cap) {
    std::string out;
    size_t cursor = 0;
    for (size_t hit; (hit = text.find(from, cursor)) != std::string::npos; cursor = hit + from.size()) {
        out.append(text, cursor, hit - cursor);
        out.append(to);
        if (out.size() >= cap) break;
    }
    if (cursor == 0) return;
    if (out.size() < cap) out.append(text, cursor, std::string::npos);
    if (out.size() > cap) out.resize(cap);
    text.swap(out);
}

// Far above a string's length, so only a text that is cut in any case is cut earlier.
constexpr size_t kExpansionCap = 16 * static_cast<size_t>(ZoString::kMaxLength);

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
    m_texts.clear();
    if (m_bCacheEnable) loadCache();
    ZoMessagePost::post(ZoMessagePost::kLanguageChanged, reinterpret_cast<void*>(static_cast<intptr_t>(language)),
                        nullptr);
    return true;
}

bool ZoLanguage::loadLanguageText(int language, int wanted) {
    m_texts.clear();
    const ZoString file = getLanguageFileName(language);
    if (!eng::FileUtils::getInstance()->isFileExist(static_cast<const char*>(file))) return false;
    ZoLanguageParser parser(
        [this, wanted](int number, const ZoString& text) { return foundKeyValue(number, text, wanted); });
    const bool ok = ZoFile::readFile(file, [&parser](const char* data, size_t size) { return parser.feed(data, size); });
    parser.finish();
    return ok;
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
    if (m_nNestingCount == 0) {
        m_nReferences = 0;
        m_bLimitLogged = false;
    }
    ++m_nNestingCount;
    ZoString result = resolve(number);
    --m_nNestingCount;
    if (m_nNestingCount == 0 && !m_bCacheEnable) m_texts.clear();
    return result;
}

ZoString ZoLanguage::resolve(int number) {
    auto it = m_texts.find(number);
    if (it == m_texts.end()) {
        loadLanguageText(m_nCurrentLanguage, number);
        it = m_texts.find(number);
        if (it == m_texts.end()) return ZoString();
    }
    std::string text = static_cast<const char*>(it->second);
    static const char kMarker[] = "<string";
    const size_t markerLength = std::strlen(kMarker);

    std::vector<std::pair<int, ZoString>> found;
    for (size_t from = 0;;) {
        const size_t at = text.find(kMarker, from);
        if (at == std::string::npos) break;
        const size_t close = text.find('>', at);
        if (close == std::string::npos || close == 0) break;
        const ZoString digits(text.substr(at + markerLength, close - at - markerLength));
        const int ref = digits.asInt(false, 0);
        if (ref > 0) {
            if (m_nNestingCount >= kMaxNesting || m_nReferences >= kMaxReferences) {
                if (!m_bLimitLogged) {
                    m_bLimitLogged = true;
                    ZoSystem::log("zoLanguage: text %d: references nested more than %d deep or more than %d "
                                  "in all; the rest are left empty",
                                  number, kMaxNesting, kMaxReferences);
                }
                found.emplace_back(ref, ZoString());
            } else {
                ++m_nReferences;
                found.emplace_back(ref, getString(ref));
            }
        }
        from = close + 1;
    }
    for (const auto& ref : found) {
        char marker[32];
        std::snprintf(marker, sizeof marker, "<string%d>", ref.first);
        replaceAll(text, marker, static_cast<const char*>(ref.second), kExpansionCap);
    }
    if (text.size() > static_cast<size_t>(ZoString::kMaxLength)) {
        ZoSystem::log("zoLanguage: text %d too long once its references are put in; cut", number);
        size_t cut = static_cast<size_t>(ZoString::kMaxLength);
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut; // whole characters
        text.resize(cut);
    }
    return ZoString(text);
}

void ZoLanguage::enableLanguageImageSearchPath() {
    ZoGlobalFun::setGlobalState(kZoGlobalStateLanguageImages, true);
}
