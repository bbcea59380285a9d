// ZoNodeStyleParser: turns a node style text ("xy={10,20}; scale=2;") into a map from key to
// parsed value. A text is a list of pairs: a key, "=", a value and ";". Keys are matched
// without regard to case; a pair whose key is unknown, whose "=" or ";" is missing, whose
// value is empty or longer than 64 bytes, or whose value its key does not accept is skipped
// and the other pairs are still read. A key given twice keeps the later value.
// Depends on: core/ZoString.h, core/ZoStringList.h, SZoNodeStyleParseData.h.
#pragma once

#include "core/ZoString.h"
#include "engine/core/Types.h"
#include "widgets/SZoNodeStyleParseData.h"
#include "widgets/ZoNodeStyleTypes.h"

#include <cstdint>

class ZoNodeStyleParser {
public:
    static constexpr int kMaxKeyLength = 64;
    static constexpr int kMaxValueLength = 64;

    // Clears `map` and fills it from `style`; always true.
    static bool parse(const ZoString& style, ZoNodeStyleMap& map);
    // Parses `style` and keeps the part `option` names; false when nothing is left.
    static bool parseForOption(const ZoString& style, EZoNodeStyleOptionType option, ZoNodeStyleMap& map);

    // The key's number, None when the name is not a key.
    static EZoNodeStyleKeyType getKeyType(const ZoString& name);
    // The kind of value a key takes; None for a key that accepts no value.
    static EZoNodeStyleValueType getValueKind(EZoNodeStyleKeyType key);
    // Parses one value for one key; false (and `data` unspecified) when the key does not
    // accept the text.
    static bool getValueData(EZoNodeStyleKeyType key, const ZoString& valueText, SZoNodeStyleParseData& data);

    static bool isPositionKey(EZoNodeStyleKeyType key);
    // A copy without the position keys, and a copy with only them.
    static ZoNodeStyleMap removePositionStyle(const ZoNodeStyleMap& map);
    static ZoNodeStyleMap removeStyleExceptPosition(const ZoNodeStyleMap& map);

    // Value readers; each returns false for text it does not accept and then leaves the
    // output alone. A number is decimal digits and points with an optional leading minus
    // sign, at least one digit, within a float's range; an integer is the part of such a
    // number before its point, within 32 bits.
    static bool parseNumber(const ZoString& text, float& number);
    static bool parseInteger(const ZoString& text, int32_t& number);
    static bool parseBool(const ZoString& text, bool& flag);
    static bool parsePoint(const ZoString& text, eng::Vec2& point);
    static bool parseSize(const ZoString& text, eng::Size& size);
    static bool parseRect(const ZoString& text, eng::Rect& rect);
    static bool parseDockType(const ZoString& text, EZoPositionDockType& dock);
    // 1 horizontal, 0 vertical.
    static bool parseOrientation(const ZoString& text, bool& horizontal);
    // -1 left, 0 centre, 1 right.
    static bool parseAlignmentH(const ZoString& text, int32_t& alignment);
    // 1 top, 0 centre, -1 bottom.
    static bool parseAlignmentV(const ZoString& text, int32_t& alignment);
    // 'text' in single quotes.
    static bool parseQuotedText(const ZoString& text, ZoString& inner);
    // Byte colour: a name, #rrggbb, #xxrrggbb, 0xbbggrr, (r,g,b) or {r,g,b} with 0..255,
    // f(r,g,b) or f{r,g,b} with 0..1.
    static bool parseColor(const ZoString& text, eng::Color3B& color);
    // Float colour: a name, #rrggbbaa, 0xaabbggrr, (r,g,b,a) or {r,g,b,a} with 0..255,
    // f(r,g,b,a) or f{r,g,b,a} with 0..1.
    static bool parseColor(const ZoString& text, SZoColor4F& color);

    // Lexical steps over `text` from `pos`, which they move on.
    static void skipSpaces(const ZoString& text, int& pos);
    // A run of letters, digits, "-" and "_" of 1 to 64 bytes followed by "=" (white space
    // around the run is skipped); gives it lower-cased and consumes the "=". On failure
    // `pos` is left where the run ended.
    static bool readKey(const ZoString& text, int& pos, ZoString& key);
    // The text up to the next ";" (which is consumed), without leading white space or
    // trailing spaces, 1 to 64 bytes. On failure `pos` is left at the start of the value.
    static bool readValue(const ZoString& text, int& pos, ZoString& value);
    // Moves past the next ";", or to the end of the text.
    static void nextSemicolon(const ZoString& text, int& pos);
};
