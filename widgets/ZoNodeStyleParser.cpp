// ZoNodeStyleParser: the key table, the lexical steps and the value readers of the node
// style language. Depends on: core/ZoString, core/ZoStringList, engine Log.
#include "widgets/ZoNodeStyleParser.h"

#include "core/ZoStringList.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

using Key = EZoNodeStyleKeyType;

// What a key accepts; several kinds share one stored value type.
enum class Kind { None, Number, Integer, Flag, Point, Size, Rect, Dock, Orientation, AlignH, AlignV, Text, ByteColor, FloatColor };

// One row ties a key's spelling to its enum value and to the reader its text goes through:
// getKeyType searches by name, findKey by key, and getValueData switches on the kind. A new style
// key needs a row at its sorted place, and a new Kind needs a case in both getValueKind and
// getValueData.
struct KeyEntry {
    const char* name;
    Key key;
    Kind kind;
};

// NOTE: sorted by name in byte order; getKeyType bisects it (checked below at compile time).
constexpr KeyEntry kKeys[] = {
    {"aligment-h", Key::AligmentH, Kind::AlignH},
    {"aligment-v", Key::AligmentV, Kind::AlignV},
    {"anchor", Key::Anchor, Kind::Point},
    {"anchor-on", Key::AnchorOn, Kind::Flag},
    {"bm-width", Key::BmWidth, Kind::Number},
    {"button-alig", Key::ButtonAlig, Kind::Orientation},
    {"button-on", Key::ButtonOn, Kind::Flag},
    {"color", Key::Color, Kind::ByteColor},
    {"container-size", Key::ContainerSize, Kind::Size},
    {"content-size", Key::ContentSize, Kind::Size},
    {"dimension", Key::Dimension, Kind::Size},
    {"dock", Key::Dock, Kind::Dock},
    {"dock-inside-on", Key::DockInsideOn, Kind::Flag},
    {"dock-offset", Key::DockOffset, Kind::Point},
    {"dock-screen", Key::DockScreen, Kind::Dock},
    {"dock-screen-inside-on", Key::DockScreenInsideOn, Kind::None},
    {"flip-x-on", Key::FlipXOn, Kind::Flag},
    {"flip-y-on", Key::FlipYOn, Kind::Flag},
    {"font-name", Key::FontName, Kind::Text},
    {"font-size", Key::FontSize, Kind::Number},
    {"image", Key::Image, Kind::Text},
    {"keypad-on", Key::KeypadOn, Kind::Flag},
    {"label", Key::Label, Kind::Text},
    {"opacity", Key::Opacity, Kind::Number},
    {"pad", Key::Pad, Kind::Number},
    {"percentage", Key::Percentage, Kind::Number},
    {"press-mask-on", Key::PressMaskOn, Kind::Flag},
    {"rotation", Key::Rotation, Kind::Number},
    {"rotation-x", Key::RotationX, Kind::Number},
    {"rotation-y", Key::RotationY, Kind::Number},
    {"sb-bkg-color", Key::SbBkgColor, Kind::FloatColor},
    {"sb-thumb-color", Key::SbThumbColor, Kind::FloatColor},
    {"sb-thumb-width", Key::SbThumbWidth, Kind::Number},
    {"sb-visible-on", Key::SbVisibleOn, Kind::Flag},
    {"scale", Key::Scale, Kind::Number},
    {"scale-x", Key::ScaleX, Kind::Number},
    {"scale-y", Key::ScaleY, Kind::Number},
    {"skew", Key::Skew, Kind::Number},
    {"skew-x", Key::SkewX, Kind::Number},
    {"skew-y", Key::SkewY, Kind::Number},
    {"tag", Key::Tag, Kind::Integer},
    {"texture-rect", Key::TextureRect, Kind::Rect},
    {"touch-on", Key::TouchOn, Kind::Flag},
    {"view-size", Key::ViewSize, Kind::Size},
    {"visible-on", Key::VisibleOn, Kind::Flag},
    {"x", Key::X, Kind::Number},
    {"x-t", Key::XT, Kind::Number},
    {"x-world", Key::XWorld, Kind::Number},
    {"xy", Key::XY, Kind::Point},
    {"xy-t", Key::XYT, Kind::Point},
    {"xy-t-world", Key::XYTWorld, Kind::Point},
    {"xy-world", Key::XYWorld, Kind::Point},
    {"y", Key::Y, Kind::Number},
    {"y-t", Key::YT, Kind::Number},
    {"y-world", Key::YWorld, Kind::Number},
    {"z-order", Key::ZOrder, Kind::Integer},
};
constexpr int kKeyCount = int(sizeof kKeys / sizeof kKeys[0]);

// Orders like strcmp but can also run at compile time, so the table check and the search share one
// order. A name that begins another comes first: "x" against "x-t" compares the ending zero with
// "-" and gives a negative result.
constexpr int byteCompare(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    // The casts make bytes above 127 sort after ASCII whether or not plain char is signed.
    return int(static_cast<unsigned char>(*a)) - int(static_cast<unsigned char>(*b));
}

constexpr bool keysSorted() {
    // Equal neighbours fail too, so a name entered twice stops the build.
    for (int i = 1; i < kKeyCount; ++i)
        if (byteCompare(kKeys[i - 1].name, kKeys[i].name) >= 0) return false;
    return true;
}
static_assert(keysSorted(), "the key table must stay sorted for the bisection");

// The names are compared with lower-cased text, so an upper-case letter in one could never match.
// There is no alpha here; parseColorBytes adds 255.
struct NamedColor {
    const char* name;
    unsigned char r, g, b;
};
constexpr NamedColor kNamedColors[] = {
    {"black", 0, 0, 0},         {"blue", 0, 0, 255},    {"gray", 166, 166, 166},
    {"green", 0, 255, 0},       {"magenta", 255, 0, 255}, {"orange", 255, 127, 0},
    {"red", 255, 0, 0},         {"white", 255, 255, 255}, {"yellow", 255, 255, 0},
};

struct NamedValue {
    const char* name;
    int32_t value;
};
// A corner is the sum of its sides: top 1 + right 4 = 5, bottom 2 + left 8 = 10. parseDockType
// casts these numbers straight to EZoPositionDockType, so they must agree with that enum.
constexpr NamedValue kDocks[] = {
    {"top", 1}, {"bottom", 2}, {"right", 4}, {"left", 8},
    {"top-right", 5}, {"bottom-right", 6}, {"top-left", 9}, {"bottom-left", 10},
};
constexpr NamedValue kAlignH[] = {{"left", -1}, {"center", 0}, {"right", 1}};
constexpr NamedValue kAlignV[] = {{"top", 1}, {"center", 0}, {"bottom", -1}};
constexpr NamedValue kOrientation[] = {{"h", 1}, {"horizontal", 1}, {"v", 0}, {"vertical", 0}};
constexpr NamedValue kBoolWords[] = {{"false", 0}, {"no", 0}, {"true", 1}, {"yes", 1}};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The text as a lower-cased copy, or false when it holds a zero byte (no table word does,
// and the C-string comparisons below would stop at it).
bool lowerCopy(const ZoString& text, ZoString& lower) {
    // A text of "x", a zero byte and "y" has length 3 but strlen 1; without this test it would
    // pass for the key "x".
    if (std::strlen(text) != size_t(text.getLength())) return false;
    lower = text;
    lower.makeLower();
    return true;
}

// Finds a whole word, ignoring case. The value is written only on a match, so parseBool can go on
// to try a number after a miss. Quotes aren't removed here; a caller that accepts them strips them
// first.
template <size_t N> bool lookUp(const NamedValue (&table)[N], const ZoString& text, int32_t& value) {
    ZoString lower;
    if (!lowerCopy(text, lower)) return false;
    for (const NamedValue& entry : table)
        if (lower == entry.name) {
            value = entry.value;
            return true;
        }
    return false;
}

// Decimal digits and points, an optional leading minus sign, and at least one digit.
bool isStrictNumber(const ZoString& text) {
    // strtod alone would also take exponents, hexadecimal, "inf", "nan" and leading spaces. This
    // test keeps them out: "1e5", "+5" and " 5" fail, while "-.5" and "5." pass. The digit flag
    // refuses an empty text, "-" and ".".
    bool digit = false;
    for (int i = 0; i < text.getLength(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '.' && !(c == '-' && i == 0))
            return false;
    }
    return digit;
}

bool isQuote(char c) { return c == '\'' || c == '"'; }

ZoString stripQuotes(const ZoString& text) {
    // Removes a whole run of either quote from each end. The second loop stops at start, so a text
    // made of quotes alone gives an empty result, not a negative length.
    int start = 0, end = text.getLength();
    while (start < end && isQuote(text[start])) ++start;
    while (end > start && isQuote(text[end - 1])) --end;
    return text.mid(start, end - start);
}

// The fields of `text` between commas; false unless there are exactly `count`.
bool splitFields(const ZoString& text, int count, ZoStringList& fields) {
    return fields.split(text, ",") == count;
}

// count must be at most 4, the size of the local array. The strict test on the raw field comes
// before parseNumber because parseNumber strips quotes, and quoted fields are refused in a list.
bool parseNumbers(const ZoString& text, int count, float* out) {
    ZoStringList fields;
    if (!splitFields(text, count, fields)) return false;
    float values[4];
    for (int i = 0; i < count; ++i)
        if (!isStrictNumber(fields[i]) || !ZoNodeStyleParser::parseNumber(fields[i], values[i])) return false;
    // Copied only once all fields have passed, so a refused list leaves out as it was.
    for (int i = 0; i < count; ++i) out[i] = values[i];
    return true;
}

// Strict integers 0..255.
bool parseByteList(const ZoString& text, int count, int* out) {
    ZoStringList fields;
    if (!splitFields(text, count, fields)) return false;
    int values[4];
    for (int i = 0; i < count; ++i) {
        int32_t v = 0;
        // Testing the bounds on the full integer makes -1 and 256 fail here instead of wrapping
        // when parseColor narrows the result to a byte.
        if (!isStrictNumber(fields[i]) || !ZoNodeStyleParser::parseInteger(fields[i], v) || v < 0 || v > 255)
            return false;
        values[i] = v;
    }
    for (int i = 0; i < count; ++i) out[i] = values[i];
    return true;
}

// Strict numbers 0..1, each times 255 cut to a whole number.
bool parseUnitList(const ZoString& text, int count, int* out) {
    float numbers[4];
    if (!parseNumbers(text, count, numbers)) return false;
    for (int i = 0; i < count; ++i) {
        // 0.5 becomes 127.5 and is stored as 127; 1 becomes 255. The range is tested before the
        // cast, so a negative or large number is refused. Earlier components may already be in out
        // when a later one fails, and the callers drop the array then.
        const float scaled = numbers[i] * 255;
        if (!(scaled >= 0 && scaled < 256)) return false;
        out[i] = int(scaled);
    }
    return true;
}

// Upper-case digits give -1, so the text must be lower-cased first, as parseColorBytes does.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// `count` lower-case hexadecimal digits from `p` as one number.
bool readHex(const char* p, int count, uint32_t& value) {
    // Each digit shifts the earlier ones up four bits: "1f" gives 1, then 16 + 15 = 31. Eight
    // digits fill the 32 bits and are the most hexColor asks for. The caller must make sure that
    // count characters exist.
    uint32_t v = 0;
    for (int i = 0; i < count; ++i) {
        const int d = hexDigit(p[i]);
        if (d < 0) return false;
        v = (v << 4) | uint32_t(d);
    }
    value = v;
    return true;
}

// The inside of "(...)" or "{...}" (after `prefix` bytes), when `lower` has that form and is
// longer than `minLength`.
bool bracketed(const ZoString& lower, int prefix, int minLength, ZoString& inside) {
    const int n = lower.getLength();
    // This test comes first so that the indexes prefix and n - 1 exist. The shortest list of
    // three, "(0,0,0)", has 7 characters, which is why the caller passes 6 for it.
    if (n <= minLength) return false;
    const char open = lower[prefix], close = lower[n - 1];
    if (!((open == '(' && close == ')') || (open == '{' && close == '}'))) return false;
    // "f(1,0,0)" has n = 8 and prefix 1, so the 5 characters from index 2 are taken: "1,0,0".
    inside = lower.mid(prefix + 1, n - prefix - 2);
    return true;
}

// The pointer leads into the constant table, so nobody frees it; null tells parseColorBytes to try
// the next form.
const NamedColor* namedColor(const ZoString& lower) {
    for (const NamedColor& c : kNamedColors)
        if (lower == c.name) return &c;
    return nullptr;
}

// Hash and 0x forms: bytes of the digits after "#" (first digits first) or of the number
// after "0x" (lowest byte first). `skip` leading bytes of the "#" form are dropped.
bool hexColor(const ZoString& lower, int bytes, int skip, unsigned char* out) {
    const int n = lower.getLength();
    uint32_t v = 0;
    // The exact length is tested before any character is read. "#ff8000" has 7 characters, and
    // shifts of 16, 8 and 0 give 255, 128, 0. With skip 1, "#80ff8000" gives the same three bytes,
    // since no shift reaches the top one.
    if (n == 1 + 2 * (bytes + skip) && lower[0] == '#' && readHex(static_cast<const char*>(lower) + 1, 2 * (bytes + skip), v)) {
        for (int i = 0; i < bytes; ++i) out[i] = (v >> (8 * (bytes - 1 - i))) & 0xff;
        return true;
    }
    // The first component sits in the lowest byte here, so red is "0x0000ff" in this form but
    // "#ff0000" in the one above. With four bytes the alpha is the highest: "0x800000ff" is red
    // with alpha 128.
    if (n == 2 + 2 * bytes && lower[0] == '0' && lower[1] == 'x' && readHex(static_cast<const char*>(lower) + 2, 2 * bytes, v)) {
        for (int i = 0; i < bytes; ++i) out[i] = (v >> (8 * i)) & 0xff;
        return true;
    }
    return false;
}

// The colour forms shared by both kinds, for `count` components; false when none matches.
bool parseColorBytes(const ZoString& text, int count, int* out) {
    ZoString lower;
    if (!lowerCopy(text, lower)) return false;
    if (const NamedColor* c = namedColor(lower)) {
        // Alpha is written even when count is 3, so out must have room for four integers; both
        // parseColor overloads pass such an array.
        out[0] = c->r, out[1] = c->g, out[2] = c->b, out[3] = 255;
        return true;
    }
    unsigned char hex[4];
    // A byte colour's "#" form also takes eight digits and ignores the first two.
    if (hexColor(lower, count, 0, hex) || (count == 3 && hexColor(lower, 3, 1, hex))) {
        for (int i = 0; i < count; ++i) out[i] = hex[i];
        return true;
    }
    ZoString inside;
    // Once the brackets match, the list decides the result and no other form is tried. Plain
    // brackets hold bytes, as in "(255,0,0)"; a leading "f" means fractions, as in "f(1,0,0)".
    if (bracketed(lower, 0, 2 * count, inside)) return parseByteList(inside, count, out);
    if (lower[0] == 'f' && bracketed(lower, 1, 2 * count + 1, inside)) return parseUnitList(inside, count, out);
    return false;
}

// Walks the whole table because it is sorted by name, not by key. Null covers Key::None and any
// other key without a row.
const KeyEntry* findKey(Key key) {
    for (const KeyEntry& entry : kKeys)
        if (entry.key == key) return &entry;
    return nullptr;
}

} // namespace

// --- lexical steps -------------------------------------------------------------------------

void ZoNodeStyleParser::skipSpaces(const ZoString& text, int& pos) {
    while (pos < text.getLength() && isSpace(text[pos])) ++pos;
}

// Reads a name and its "=", and leaves pos just after the sign. On failure pos may have moved over
// spaces and key characters, but not over a ";", so parse can still find the end of the bad pair.
bool ZoNodeStyleParser::readKey(const ZoString& text, int& pos, ZoString& key) {
    skipSpaces(text, pos);
    const int start = pos;
    while (pos < text.getLength() && isKeyChar(text[pos])) ++pos;
    const int length = pos - start;
    skipSpaces(text, pos);
    if (length == 0 || length > kMaxKeyLength || pos >= text.getLength() || text[pos] != '=') return false;
    key = text.mid(start, length);
    key.makeLower();
    ++pos;
    return true;
}

// Takes the text up to the next ";", which ends the value even inside quotes, and steps past it.
// Without a ";" the pair is refused, so "x=1;y=2" yields x alone. On failure pos stays at the
// start of the value, from where nextSemicolon can skip the pair.
bool ZoNodeStyleParser::readValue(const ZoString& text, int& pos, ZoString& value) {
    skipSpaces(text, pos);
    const int start = pos;
    int semicolon = start;
    while (semicolon < text.getLength() && text[semicolon] != ';') ++semicolon;
    if (semicolon >= text.getLength()) return false; // the last pair has no ";"
    int end = semicolon;
    while (end > start && text[end - 1] == ' ') --end;
    const int length = end - start;
    if (length == 0 || length > kMaxValueLength) return false;
    value = text.mid(start, length);
    pos = semicolon + 1;
    return true;
}

// Ends just past a ";" or at the end of the text. This is what keeps the loop in parse moving
// after a pair that can't be read.
void ZoNodeStyleParser::nextSemicolon(const ZoString& text, int& pos) {
    while (pos < text.getLength() && text[pos] != ';') ++pos;
    if (pos < text.getLength()) ++pos;
}

// --- the text --------------------------------------------------------------------------------

bool ZoNodeStyleParser::parse(const ZoString& style, ZoNodeStyleMap& map) {
    // Old entries go first, so the map holds only what this text gives. A repeated key keeps its
    // last accepted value: "x=1;x=2;" ends with 2, while "x=1;x=a;" keeps 1.
    map.clear();
    int pos = 0;
    skipSpaces(style, pos);
    while (pos < style.getLength()) {
        ZoString key, value;
        Key type = Key::None;
        // The order matters, as each step moves pos for the next one. In "foo=1;x=2;" the key foo
        // isn't in the table, so pos still stands before "1" and the skip below lands on "x".
        if (!readKey(style, pos, key) || (type = getKeyType(key)) == Key::None || !readValue(style, pos, value)) {
            nextSemicolon(style, pos);
        } else {
            // The value's ";" is already consumed: a value its key refuses skips only itself.
            SZoNodeStyleParseData data;
            if (getValueData(type, value, data)) map[type] = data;
        }
        skipSpaces(style, pos);
    }
    return true;
}

// Parses the whole style, then keeps the position keys, the other keys or all of them. False means
// that nothing is left and map is empty, whether the style was empty, unreadable or held only keys
// of the other group.
bool ZoNodeStyleParser::parseForOption(const ZoString& style, EZoNodeStyleOptionType option, ZoNodeStyleMap& map) {
    map.clear();
    if (style.getLength() == 0) return false;
    ZoNodeStyleMap all;
    parse(style, all);
    switch (option) {
    case EZoNodeStyleOptionType::PositionOnly: map = removeStyleExceptPosition(all); break;
    case EZoNodeStyleOptionType::ExceptPosition: map = removePositionStyle(all); break;
    default: map.swap(all); break;
    }
    return !map.empty();
}

// Halves the sorted table around the lower-cased name, so "Scale-X" finds "scale-x". Each miss
// also drops the middle row, so the range shrinks until low passes high and the name is unknown.
EZoNodeStyleKeyType ZoNodeStyleParser::getKeyType(const ZoString& name) {
    ZoString lower;
    if (name.getLength() == 0 || !lowerCopy(name, lower)) return Key::None;
    int low = 0, high = kKeyCount - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int c = byteCompare(lower, kKeys[mid].name);
        if (c == 0) return kKeys[mid].key;
        if (c < 0)
            high = mid - 1;
        else
            low = mid + 1;
    }
    return Key::None;
}

// Tells which stored type getValueData gives for a key, without parsing anything. The two switches
// must agree, or a caller would pick the wrong accessor: docks and alignments are stored as
// integers, an orientation as a flag.
EZoNodeStyleValueType ZoNodeStyleParser::getValueKind(EZoNodeStyleKeyType key) {
    const KeyEntry* entry = findKey(key);
    switch (entry ? entry->kind : Kind::None) {
    case Kind::Number: return EZoNodeStyleValueType::Number;
    case Kind::Integer:
    case Kind::Dock:
    case Kind::AlignH:
    case Kind::AlignV: return EZoNodeStyleValueType::Integer;
    case Kind::Flag:
    case Kind::Orientation: return EZoNodeStyleValueType::Flag;
    case Kind::Point: return EZoNodeStyleValueType::Point;
    case Kind::Size: return EZoNodeStyleValueType::Size;
    case Kind::Rect: return EZoNodeStyleValueType::Rect;
    case Kind::Text: return EZoNodeStyleValueType::Text;
    case Kind::ByteColor: return EZoNodeStyleValueType::ByteColor;
    case Kind::FloatColor: return EZoNodeStyleValueType::FloatColor;
    case Kind::None: break;
    }
    return EZoNodeStyleValueType::None;
}

// Picks the reader by the key's kind and stores the result through the setter that also marks its
// value type. data is written only after the reader succeeds, so false leaves it untouched.
// Kind::None is refused just like a key without a row.
bool ZoNodeStyleParser::getValueData(EZoNodeStyleKeyType key, const ZoString& valueText, SZoNodeStyleParseData& data) {
    const KeyEntry* entry = findKey(key);
    if (!entry) return false;
    switch (entry->kind) {
    case Kind::Number: {
        float n = 0;
        if (!parseNumber(valueText, n)) return false;
        data.setNumber(n);
        return true;
    }
    case Kind::Integer: {
        int32_t n = 0;
        if (!parseInteger(valueText, n)) return false;
        data.setInteger(n);
        return true;
    }
    case Kind::Flag: {
        bool f = false;
        if (!parseBool(valueText, f)) return false;
        data.setFlag(f);
        return true;
    }
    case Kind::Orientation: {
        bool horizontal = false;
        if (!parseOrientation(valueText, horizontal)) return false;
        data.setFlag(horizontal);
        return true;
    }
    case Kind::Point: {
        eng::Vec2 p;
        if (!parsePoint(valueText, p)) return false;
        data.setPoint(p);
        return true;
    }
    case Kind::Size: {
        eng::Size s;
        if (!parseSize(valueText, s)) return false;
        data.setSize(s);
        return true;
    }
    case Kind::Rect: {
        eng::Rect r;
        if (!parseRect(valueText, r)) return false;
        data.setRect(r);
        return true;
    }
    case Kind::Dock: {
        // Only a starting value: a failed read returns before it could be stored.
        EZoPositionDockType dock = EZoPositionDockType::Top;
        if (!parseDockType(valueText, dock)) return false;
        data.setInteger(static_cast<int32_t>(dock));
        return true;
    }
    case Kind::AlignH:
    case Kind::AlignV: {
        int32_t a = 0;
        // The two kinds share the storage but not the words: "top" is refused for a horizontal
        // alignment, and "center" is 0 for both.
        if (!(entry->kind == Kind::AlignH ? parseAlignmentH(valueText, a) : parseAlignmentV(valueText, a))) return false;
        data.setInteger(a);
        return true;
    }
    case Kind::Text: {
        ZoString inner;
        if (!parseQuotedText(valueText, inner)) return false;
        data.setText(inner);
        return true;
    }
    case Kind::ByteColor: {
        eng::Color3B c;
        if (!parseColor(valueText, c)) return false;
        data.setByteColor(c);
        return true;
    }
    case Kind::FloatColor: {
        SZoColor4F c;
        if (!parseColor(valueText, c)) return false;
        data.setFloatColor(c);
        return true;
    }
    case Kind::None: break;
    }
    return false;
}

// --- position keys ---------------------------------------------------------------------------

bool ZoNodeStyleParser::isPositionKey(EZoNodeStyleKeyType key) {
    // The range rests on the numbers in EZoNodeStyleKeyType, so giving another key a number from 1
    // to 18 makes it a position key, and parseForOption then sorts it differently. ZOrder is
    // tested by name.
    const int n = static_cast<int>(key);
    return (n >= 1 && n <= 18) || key == Key::ZOrder;
}

// Leaves its input unchanged. With removeStyleExceptPosition it splits a map in two: an entry
// lands in exactly one of the two results.
ZoNodeStyleMap ZoNodeStyleParser::removePositionStyle(const ZoNodeStyleMap& map) {
    ZoNodeStyleMap out;
    for (const auto& entry : map)
        if (!isPositionKey(entry.first)) out.insert(out.end(), entry);
    return out;
}

ZoNodeStyleMap ZoNodeStyleParser::removeStyleExceptPosition(const ZoNodeStyleMap& map) {
    ZoNodeStyleMap out;
    for (const auto& entry : map)
        if (isPositionKey(entry.first)) out.insert(out.end(), entry);
    return out;
}

// --- value readers ---------------------------------------------------------------------------

bool ZoNodeStyleParser::parseNumber(const ZoString& text, float& number) {
    const ZoString t = stripQuotes(text);
    if (!isStrictNumber(t)) return false;
    // Read as a double first, so that a number too large for a float is seen before the cast. 1
    // followed by 39 zeros is finite here but above FLT_MAX; if strtod itself overflows, its
    // infinity fails the same test.
    const double d = std::strtod(t, nullptr);
    if (!(std::fabs(d) <= double(FLT_MAX))) return false; // would be infinite as a float
    number = static_cast<float>(d);
    return true;
}

bool ZoNodeStyleParser::parseInteger(const ZoString& text, int32_t& number) {
    const ZoString t = stripQuotes(text);
    if (!isStrictNumber(t)) return false;
    // strtoll sets errno on overflow but doesn't clear it, so an ERANGE left by an earlier call
    // would refuse a good number.
    errno = 0;
    // "12.9" gives 12, and ".5" gives 0 because no digit comes before the point.
    const long long n = std::strtoll(t, nullptr, 10); // stops at the point
    // errno catches what a long long can't hold; the bounds catch what only an int32_t can't, such
    // as 2147483648.
    if (errno == ERANGE || n < INT32_MIN || n > INT32_MAX) return false;
    number = static_cast<int32_t>(n);
    return true;
}

bool ZoNodeStyleParser::parseBool(const ZoString& text, bool& flag) {
    const ZoString t = stripQuotes(text);
    int32_t n = 0;
    // Words are tried first, then whole numbers, where anything but 0 is true: "2" and "-1" are,
    // while "0.9" is cut to 0 and gives false. lookUp returns whether the word was found, so "no"
    // succeeds with n = 0.
    if (!lookUp(kBoolWords, t, n) && !parseInteger(t, n)) return false;
    flag = n != 0;
    return true;
}

namespace {
// The text without leading "{" then "(" and trailing "}" then ")".
ZoString unwrap(const ZoString& text) {
    // The order fixes which nesting works: "{(1,2)}" comes out as "1,2", but "({1,2})" keeps its
    // braces and then fails the strict number test. A bare "1,2" passes through unchanged.
    ZoString t = text;
    t.trimLeft('{');
    t.trimLeft('(');
    t.trimRight('}');
    t.trimRight(')');
    return t;
}
} // namespace

// Accepts "1,2", "(1,2)" or "{1,2}", x before y. The point is assigned only when both numbers are
// read.
bool ZoNodeStyleParser::parsePoint(const ZoString& text, eng::Vec2& point) {
    float v[2];
    if (!parseNumbers(unwrap(text), 2, v)) return false;
    point = eng::Vec2(v[0], v[1]);
    return true;
}

bool ZoNodeStyleParser::parseSize(const ZoString& text, eng::Size& size) {
    float v[2];
    if (!parseNumbers(unwrap(text), 2, v)) return false;
    size = eng::Size(v[0], v[1]);
    return true;
}

// Needs exactly four numbers in one flat list, in the order x, y, width, height: "{0,0,64,32}".
bool ZoNodeStyleParser::parseRect(const ZoString& text, eng::Rect& rect) {
    float v[4];
    if (!parseNumbers(unwrap(text), 4, v)) return false;
    rect = eng::Rect(v[0], v[1], v[2], v[3]);
    return true;
}

// The word must match a table row whole, in either case: "Top-Left" gives 9, but "left-top" is
// refused. Quotes aren't stripped, unlike in parseBool.
bool ZoNodeStyleParser::parseDockType(const ZoString& text, EZoPositionDockType& dock) {
    int32_t v = 0;
    if (!lookUp(kDocks, text, v)) return false;
    dock = static_cast<EZoPositionDockType>(v);
    return true;
}

// "h" and "horizontal" give true, "v" and "vertical" false; the result of lookUp says only whether
// the word is known.
bool ZoNodeStyleParser::parseOrientation(const ZoString& text, bool& horizontal) {
    int32_t v = 0;
    if (!lookUp(kOrientation, text, v)) return false;
    horizontal = v != 0;
    return true;
}

// Gives -1 for left, 0 for center and 1 for right, and leaves alignment alone for other words.
bool ZoNodeStyleParser::parseAlignmentH(const ZoString& text, int32_t& alignment) {
    return lookUp(kAlignH, text, alignment);
}

// Here top is 1 and bottom is -1.
bool ZoNodeStyleParser::parseAlignmentV(const ZoString& text, int32_t& alignment) {
    return lookUp(kAlignV, text, alignment);
}

bool ZoNodeStyleParser::parseQuotedText(const ZoString& text, ZoString& inner) {
    const int n = text.getLength();
    // The length test keeps a lone quote from serving as both ends; "''" passes and gives an empty
    // text. Just the outer pair is removed, so inner quotes and letter case survive.
    if (n < 2 || text[0] != '\'' || text[n - 1] != '\'') return false;
    inner = text.mid(1, n - 2);
    return true;
}

// The casts lose nothing, since parseColorBytes gives components from 0 to 255.
bool ZoNodeStyleParser::parseColor(const ZoString& text, eng::Color3B& color) {
    int c[4];
    if (!parseColorBytes(text, 3, c)) return false;
    color = eng::Color3B(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]));
    return true;
}

// Fractions pass through whole bytes too, so 0.5 becomes 127 and comes back as 127 / 255, about
// 0.498. A named colour gets alpha 1.
bool ZoNodeStyleParser::parseColor(const ZoString& text, SZoColor4F& color) {
    int c[4];
    if (!parseColorBytes(text, 4, c)) return false;
    color = SZoColor4F{c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
    return true;
}
