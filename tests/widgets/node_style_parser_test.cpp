// The node style language: reading pairs, skipping bad ones, each kind of value, the colour
// forms, and splitting a style into its position and other keys.
#include "widgets/ZoNodeStyleParser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using Key = EZoNodeStyleKeyType;

// "key:value key:value" in ascending key order, each value printed by its type.
std::string describe(const ZoNodeStyleMap& map) {
    std::string out;
    char buf[160];
    for (const auto& [key, d] : map) {
        switch (d.getValueType()) {
        case EZoNodeStyleValueType::Number: std::snprintf(buf, sizeof buf, "%g", double(d.getNumber())); break;
        case EZoNodeStyleValueType::Integer: std::snprintf(buf, sizeof buf, "%d", d.getInteger()); break;
        case EZoNodeStyleValueType::Flag: std::snprintf(buf, sizeof buf, "%s", d.getFlag() ? "on" : "off"); break;
        case EZoNodeStyleValueType::Point:
            std::snprintf(buf, sizeof buf, "(%g,%g)", double(d.getPoint().x), double(d.getPoint().y));
            break;
        case EZoNodeStyleValueType::Size:
            std::snprintf(buf, sizeof buf, "%gx%g", double(d.getSize().width), double(d.getSize().height));
            break;
        case EZoNodeStyleValueType::Rect: {
            const eng::Rect r = d.getRect();
            std::snprintf(buf, sizeof buf, "[%g,%g,%g,%g]", double(r.origin.x), double(r.origin.y),
                          double(r.size.width), double(r.size.height));
            break;
        }
        case EZoNodeStyleValueType::ByteColor: {
            const eng::Color3B c = d.getByteColor();
            std::snprintf(buf, sizeof buf, "rgb(%d,%d,%d)", c.r, c.g, c.b);
            break;
        }
        case EZoNodeStyleValueType::FloatColor: {
            const SZoColor4F c = d.getFloatColor();
            std::snprintf(buf, sizeof buf, "f(%g,%g,%g,%g)", double(c.r), double(c.g), double(c.b), double(c.a));
            break;
        }
        case EZoNodeStyleValueType::Text: std::snprintf(buf, sizeof buf, "'%s'", static_cast<const char*>(d.text)); break;
        default: std::snprintf(buf, sizeof buf, "?%d", d.valueType); break;
        }
        if (!out.empty()) out += ' ';
        out += std::to_string(static_cast<int>(key)) + ":" + buf;
    }
    return out;
}

std::string parsed(const std::string& style) {
    ZoNodeStyleMap map;
    map[Key::Tag].setInteger(99); // parse starts from an empty map
    EXPECT_TRUE(ZoNodeStyleParser::parse(ZoString(style), map));
    return describe(map);
}

TEST(NodeStyleParser, ReadsPairsAndSkipsTheBadOnes) {
    const std::string long64(62, 'a'), long65(63, 'a');
    struct Case {
        std::string style;
        std::string expected;
    } cases[] = {
        {"xy={10,20}; scale=2;", "1:(10,20) 20:2"},
        {"XY=(10,20);", "1:(10,20)"},                  // keys are case-insensitive
        {"xy=(10, 20);", ""},                          // no space inside a point
        {"foo=1;x=5;", "2:5"},                         // an unknown key skips only its pair
        {"x=5", ""},                                   // the last pair needs its ";"
        {"x=5;x=7;", "2:7"},                           // the later value wins
        {"dock=center;scale=2;", "20:2"},              // a refused value skips only itself
        {"dock-screen-inside-on=true;x=1;", "2:1"},    // a key that takes no value
        {"", ""},
        {"  \n\t x = 5  ;\r\n y=6;", "2:5 3:6"},       // white space around keys and values
        {"x=;y=6;", "3:6"},                            // an empty value
        {"x 5;y=6;", "3:6"},                           // no "="
        {";;=5;y=6;", "3:6"},                          // no key
        {"z-order=-3;tag=12.7;", "30:12 31:-3"},       // integers take the part before the point
        {"x='-1.5';y=\"2\";", "2:-1.5 3:2"},           // quotes around a number
        {"x=1e5;y=0x10;", ""},                         // only digits, points and a leading minus
        {"x='';y=-;", ""},                             // a number needs a digit
        {"x=" + std::string(40, '9') + ";", ""},       // beyond a float
        {"tag=3000000000;", ""},                       // beyond 32 bits
        {"visible-on=Yes;flip-x-on=no;flip-y-on='7';anchor-on=0;", "24:off 26:on 39:off 40:on"},
        {"visible-on=maybe;", ""},
        {"button-alig=H;", "43:on"},
        {"button-alig=vertical;", "43:off"},
        {"aligment-h=Right;aligment-v=bottom;", "48:1 49:-1"},
        {"dock=Bottom-Left;dock-screen=top;", "13:10 16:1"},
        {"content-size={(40,20)};texture-rect=(1,2,3,4);", "25:40x20 38:[1,2,3,4]"},
        {"texture-rect=(1,2,3);xy=(1,2,3);", ""},      // exactly four and two numbers
        {"label='Hello world';", "51:'Hello world'"},
        {"label=\"Hello world\";", ""},                // single quotes only
        {"label='';font-name=';", "51:''"},            // a quote alone is no quoted text
        {"label='" + long64 + "';", "51:'" + long64 + "'"}, // a 64-byte value
        {"label='" + long65 + "';x=1;", "2:1"},        // a 65-byte value
        {std::string(64, 'k') + "=1;x=1;", "2:1"},     // a 64-byte key that is no key
        {"color=#ff8000;", "19:rgb(255,128,0)"},
        {"color=0x0080ff;", "19:rgb(255,128,0)"},
        {"color=(255,128,0);", "19:rgb(255,128,0)"},
        {"sb-thumb-color=f(1,0.5,0,1);", "55:f(1,0.498039,0,1)"},
    };
    for (const Case& c : cases) EXPECT_EQ(parsed(c.style), c.expected) << c.style;
}

TEST(NodeStyleParser, ReadsEveryColourForm) {
    struct Case {
        const char* text;
        bool ok;
        eng::Color3B color;
    } bytes[] = {
        {"orange", true, {255, 127, 0}},   {"GRAY", true, {166, 166, 166}},  {"#FF8000", true, {255, 128, 0}},
        {"#12ff8000", true, {255, 128, 0}}, {"0x0080FF", true, {255, 128, 0}}, {"{255,128,0}", true, {255, 128, 0}},
        {"f(1,0.5,0)", true, {255, 127, 0}}, {"f{0,0,1}", true, {0, 0, 255}},
        {"#ff80", false, {}},   {"#ff800", false, {}},    {"0xff80000", false, {}}, {"#gg8000", false, {}},
        {"(255,128)", false, {}}, {"(255,128,0}", false, {}}, {"(256,0,0)", false, {}}, {"(-1,0,0)", false, {}},
        {"f(2,0,0)", false, {}}, {"f(1,0.5)", false, {}}, {"pink", false, {}},   {"(1, 2,3)", false, {}},
    };
    for (const Case& c : bytes) {
        eng::Color3B got{1, 2, 3};
        EXPECT_EQ(ZoNodeStyleParser::parseColor(ZoString(c.text), got), c.ok) << c.text;
        if (c.ok) {
            EXPECT_TRUE(got == c.color) << c.text << " gave " << int(got.r) << "," << int(got.g) << "," << int(got.b);
        } else {
            EXPECT_TRUE(got == eng::Color3B(1, 2, 3)) << c.text << " changed the output";
        }
    }

    struct FloatCase {
        const char* text;
        bool ok;
        SZoColor4F color;
    } floats[] = {
        {"yellow", true, {1, 1, 0, 1}},
        {"#ff800040", true, {1, 128 / 255.0f, 0, 64 / 255.0f}},
        {"0xff0080ff", true, {1, 128 / 255.0f, 0, 1}},
        {"(255,128,0,255)", true, {1, 128 / 255.0f, 0, 1}},
        {"f(1,0.5,0,1)", true, {1, 127 / 255.0f, 0, 1}},
        {"#ff8000", false, {}},        // six digits are a byte colour only
        {"(255,128,0)", false, {}},
        {"f(1,0.5,0,1.5)", false, {}},
    };
    for (const FloatCase& c : floats) {
        SZoColor4F got{};
        EXPECT_EQ(ZoNodeStyleParser::parseColor(ZoString(c.text), got), c.ok) << c.text;
        if (c.ok) {
            EXPECT_TRUE(got == c.color) << c.text << " gave " << got.r << "," << got.g << "," << got.b << "," << got.a;
        }
    }
}

TEST(NodeStyleParser, KeysAreFoundWithoutRegardToCase) {
    EXPECT_EQ(ZoNodeStyleParser::getKeyType("Z-Order"), Key::ZOrder);
    EXPECT_EQ(ZoNodeStyleParser::getKeyType("aligment-h"), Key::AligmentH);
    EXPECT_EQ(ZoNodeStyleParser::getKeyType("container-size"), Key::ContainerSize);
    EXPECT_EQ(ZoNodeStyleParser::getKeyType("XY-T-WORLD"), Key::XYTWorld);
    EXPECT_EQ(ZoNodeStyleParser::getKeyType("alignment-h"), Key::None); // the key keeps its spelling
    EXPECT_EQ(ZoNodeStyleParser::getKeyType(""), Key::None);
    EXPECT_EQ(ZoNodeStyleParser::getKeyType(ZoString(std::string("x\0y", 3))), Key::None);
}

TEST(NodeStyleParser, SplitsPositionKeysFromTheOthers) {
    ZoNodeStyleMap map;
    ZoNodeStyleParser::parse("xy=(1,2);visible-on=false;", map);
    EXPECT_EQ(describe(ZoNodeStyleParser::removeStyleExceptPosition(map)), "1:(1,2)");
    EXPECT_EQ(describe(ZoNodeStyleParser::removePositionStyle(map)), "26:off");

    ZoNodeStyleParser::parse("dock=top;dock-offset=(1,1);z-order=2;color=red;x-t=0;scale=3;", map);
    EXPECT_EQ(describe(ZoNodeStyleParser::removeStyleExceptPosition(map)), "5:0 13:1 15:(1,1) 31:2");
    EXPECT_EQ(describe(ZoNodeStyleParser::removePositionStyle(map)), "19:rgb(255,0,0) 20:3");
}

} // namespace
