// ZoLanguage: the table of translated texts of the current language, read from the
// resource file "zoLanguage_<code>.txt". A text may include others with "<string<n>>".
// Also names the language folder of the image search. One instance, shareLanguage().
// Depends on: core/ZoString.h, ZoSTLAllocator, ZoLanguageParser, ZoFile, ZoGlobalFun,
// ZoMessagePost, ZoSystem; the engine's file utilities.
//
// NOTE: engine thread only.
// NOTE: references nest at most kMaxNesting deep and one lookup resolves at most
// kMaxReferences of them (texts referring to each other in a cycle, or fanning out, would
// otherwise never end); past either limit a reference gives the empty string, and the
// lookup writes one log line.
// NOTE: references are put in in one pass over a text; what is put in is not scanned again,
// so a marker made of pieces put in stays as it is. A result longer than a string holds is
// cut on a whole character.
#pragma once

#include "core/ZoSTLAllocator.h"
#include "core/ZoString.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>

class ZoLanguage {
public:
    enum ELanguage : int {
        kEnglish = 0, kChinese, kFrench, kItalian, kGerman, kSpanish, kDutch, kRussian,
        kKorean, kJapanese, kHungarian, kPortuguese, kArabic, kNorwegian, kPolish,
    };
    using TextMap = std::map<int, ZoString, std::less<int>, ZoSTLAllocator<std::pair<const int, ZoString>>>;
    static constexpr int kMaxNesting = 16;
    static constexpr int kMaxReferences = 1024;

    static ZoLanguage* shareLanguage();

    ZoString getLanguageShortName(int language) const;
    ZoString getCurrentLanguageShortName() const { return getLanguageShortName(m_nCurrentLanguage); }
    int getCurrentLanguage() const { return m_nCurrentLanguage; }
    // A new language empties the texts, reads the whole file when the cache is on and
    // posts message 66 with the language. Always true.
    bool setCurrentLanguage(int language);

    // Empties the texts and reads the file up to the text `wanted` (-1: all of it).
    // False when the file is missing or cannot be read.
    bool loadLanguageText(int language, int wanted);
    bool loadCache() { return loadLanguageText(m_nCurrentLanguage, -1); }
    // On: reads the whole file. Off: empties the texts; each outermost lookup then reads
    // the file up to its text and forgets everything afterwards.
    void setCacheEnable(bool enable);
    bool isCacheEnable() const { return m_bCacheEnable; }
    void purgeCache();

    // Keeps the first text of a number; false when `number` is the wanted one.
    bool foundKeyValue(int number, const ZoString& text, int wanted);
    // The text with its references resolved; "" for a number that is not in the file.
    ZoString getString(int number);

    // From now on the image search tries the language folder first.
    void enableLanguageImageSearchPath();

    // Put in front of the file name with a "/" when not empty.
    void setFolder(const ZoString& folder) { m_folder = folder; }
    const ZoString& getFolder() const { return m_folder; }
    ZoString getLanguageFileName(int language) const;

    const TextMap& getTexts() const { return m_texts; }
    int getNestingCount() const { return m_nNestingCount; }

private:
    ZoLanguage() = default;
    // The stored text of `number`, read from the file when missing; null when not there.
    const ZoString* findText(int number);
    // Appends text `number` with its references put in; false once `out` is full.
    bool appendResolved(int number, std::string& out);
    // Appends as much of the piece as fits in a string, cut on a whole character; false
    // when it did not all fit.
    bool appendPiece(std::string& out, const char* piece, size_t size);

    bool m_bCacheEnable = true;
    int m_nCurrentLanguage = kEnglish;
    TextMap m_texts;
    ZoString m_folder;
    int m_nNestingCount = 0;
    // The texts hold the whole file of the current language.
    bool m_bWholeFileRead = false;
    // Per outermost lookup: references resolved so far, whether a limit was logged, whether
    // the text was cut, and where each number's resolved text lies in the result.
    int m_nReferences = 0;
    bool m_bLimitLogged = false;
    bool m_bCut = false;
    std::map<int, std::pair<size_t, size_t>> m_resolved;
};
