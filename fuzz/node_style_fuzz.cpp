// Fuzz target for the node style parser. Beyond not crashing it checks that every parsed
// key is a named key holding the value type its key takes, that values stay within their
// type's bounds, that the lexical steps keep to their 64-byte limits, that parsing is
// deterministic, and that splitting a style into its position part and the rest loses
// nothing. The map is then applied to a plain node in a parent, for the sanitizers.
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "widgets/ZoNodeStyleParser.h"
#include "widgets/ZoNodeStyleT.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "node_style_fuzz: broken invariant: %s\n", what);
    std::abort();
}

// Stays active in builds that define NDEBUG, unlike assert, and aborts through fail() so that
// libFuzzer keeps the input.
void check(bool ok, const char* what) {
    if (!ok) fail(what);
}

bool finite(float f) { return std::isfinite(f); }

// A NaN fails both comparisons, so the colour check needs no separate finite test.
bool unit(float f) { return f >= 0 && f <= 1; }

// Accepts 1, 2, 4 and 8 alone, or one of 1 and 2 added to one of 4 and 8: 5 = 1 + 4, 10 = 2 + 8.
// Hence 0, 3 (1 + 2) and 12 (4 + 8) are refused.
bool isDock(int32_t v) { return v == 1 || v == 2 || v == 4 || v == 8 || v == 5 || v == 6 || v == 9 || v == 10; }

// Compares the whole value array byte for byte, so bytes that a value type leaves unused must also
// come out the same in both parses.
bool sameValue(const SZoNodeStyleParseData& a, const SZoNodeStyleParseData& b) {
    return a.valueType == b.valueType && std::memcmp(a.value, b.value, sizeof a.value) == 0 && a.text == b.text;
}

// The key decides which value type is allowed, and that is checked first; the switch can then read
// the value through the getter for its type. Dock and alignment keys share the Integer type, so
// their ranges are chosen by key.
void checkValue(EZoNodeStyleKeyType key, const SZoNodeStyleParseData& d) {
    using K = EZoNodeStyleKeyType;
    using V = EZoNodeStyleValueType;
    check(key != K::None && key != K::DockScreenInsideOn, "a key that takes no value was stored");
    check(d.getValueType() == ZoNodeStyleParser::getValueKind(key), "the value type is not the key's");
    switch (d.getValueType()) {
    case V::Number: check(finite(d.getNumber()), "a number is not finite"); break;
    case V::Flag: check(d.value[0] == 0 || d.value[0] == 1, "a flag is not 0 or 1"); break;
    case V::Integer:
        if (key == K::Dock || key == K::DockScreen) check(isDock(d.getInteger()), "a dock outside the dock table");
        if (key == K::AligmentH || key == K::AligmentV)
            check(d.getInteger() >= -1 && d.getInteger() <= 1, "an alignment outside -1..1");
        break;
    case V::Point:
    case V::Size: check(finite(d.getPoint().x) && finite(d.getPoint().y), "a point is not finite"); break;
    case V::Rect: {
        const eng::Rect r = d.getRect();
        check(finite(r.origin.x) && finite(r.origin.y) && finite(r.size.width) && finite(r.size.height),
              "a rectangle is not finite");
        break;
    }
    case V::FloatColor: {
        const SZoColor4F c = d.getFloatColor();
        check(unit(c.r) && unit(c.g) && unit(c.b) && unit(c.a), "a float colour outside 0..1");
        break;
    }
    case V::Text:
        // The value limit counts both quotes, which the stored text no longer has: 64 bytes of
        // value leave at most 62 of text.
        check(d.text.getLength() <= ZoNodeStyleParser::kMaxValueLength - 2, "a quoted text beyond its value's limit");
        break;
    case V::ByteColor: break;
    default: fail("an unknown value type");
    }
    if (d.getValueType() != V::Text) check(d.text.getLength() == 0, "a text on a value that is not one");
}

// Walks the text with the lexical steps alone and checks their limits.
void checkLexer(const ZoString& text) {
    int pos = 0;
    while (pos < text.getLength()) {
        // The position at the start of this round; each round has to move past it or reach the end
        // of the text, or the loop would never finish.
        const int before = pos;
        ZoString key, value;
        if (ZoNodeStyleParser::readKey(text, pos, key)) {
            check(key.getLength() >= 1 && key.getLength() <= ZoNodeStyleParser::kMaxKeyLength, "key length");
            for (int i = 0; i < key.getLength(); ++i) check(!(key[i] >= 'A' && key[i] <= 'Z'), "an upper-case key");
            if (ZoNodeStyleParser::readValue(text, pos, value)) {
                check(value.getLength() >= 1 && value.getLength() <= ZoNodeStyleParser::kMaxValueLength, "value length");
                check(value[value.getLength() - 1] != ' ', "a value kept its trailing space");
                // pos > before is tested first and makes pos at least 1, so the index pos - 1 is
                // valid.
                check(pos > before && text[pos - 1] == ';', "a value did not end at its ';'");
                continue;
            }
        }
        // Reached when either the key or the value was refused. Skipping to the next semicolon
        // resumes from wherever the failed step left pos.
        ZoNodeStyleParser::nextSemicolon(text, pos);
        check(pos > before || pos >= text.getLength(), "no progress");
    }
}

void quiet(eng::LogPriority, const char*, const char*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::setLogHook(&quiet); // the skipped keys' log lines would only slow the run
    // Cut before the string is built, so a longer input is tested by its leading kMaxLength bytes.
    if (size > size_t(ZoString::kMaxLength)) size = size_t(ZoString::kMaxLength);
    const ZoString style(std::string(reinterpret_cast<const char*>(data), size));

    ZoNodeStyleMap map, again;
    // No input may make parse fail as a whole: a bad key is skipped and the map holds what
    // remains, possibly nothing.
    check(ZoNodeStyleParser::parse(style, map), "parse returned false");
    for (const auto& entry : map) checkValue(entry.first, entry.second);

    // The equal sizes matter to the loop below, which tests only the first map's end while it
    // advances both iterators.
    check(ZoNodeStyleParser::parse(style, again) && again.size() == map.size(), "parsing twice differs in size");
    for (auto a = map.begin(), b = again.begin(); a != map.end(); ++a, ++b)
        check(a->first == b->first && sameValue(a->second, b->second), "parsing twice differs");

    const ZoNodeStyleMap position = ZoNodeStyleParser::removeStyleExceptPosition(map);
    const ZoNodeStyleMap rest = ZoNodeStyleParser::removePositionStyle(map);
    // The sum and the two loops work together: with 5 entries of which 2 are position keys, the
    // parts must hold 2 and 3. The sum alone would miss an entry put in the wrong part.
    check(position.size() + rest.size() == map.size(), "the two parts do not add up");
    for (const auto& entry : position) check(ZoNodeStyleParser::isPositionKey(entry.first), "a non-position key in the position part");
    for (const auto& entry : rest) check(!ZoNodeStyleParser::isPositionKey(entry.first), "a position key in the rest");

    checkLexer(style);

    eng::Node* parent = eng::Node::create();
    eng::Node* node = eng::Node::create();
    parent->setContentSize(eng::Size(320, 480));
    node->setContentSize(eng::Size(40, 20));
    // The node gets its parent before the style is applied, so keys that are worked out against a
    // parent have one with a real size.
    parent->addChild(node);
    ZoNodeStyleT<eng::Node>::apply(node, map);
    // Drained on each input so that autoreleased objects do not pile up over a long run. It comes
    // after apply(), the last use of both nodes.
    eng::AutoreleasePool::getInstance()->drain();
    return 0;
}
