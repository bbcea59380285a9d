// LuLabel: shrinking to the maximum width, never enlarging, with the engine's real fonts.
#include "engine/sdl/LabelBMFont.h"
#include "engine/sdl/LabelTTF.h"
#include "tests/engine/LogCapture.h"
#include "tests/ui/UiFixture.h"
#include "ui/LuLabel.h"

#include <gtest/gtest.h>

namespace {

const char* kFont = "Comfortaa-Bold.ttf";

class LabelTest : public uitest::UiFixture {
protected:
    // ASSERT macros need a function that returns void, so this helper only records a missing font.
    // Callers have to check for null before they use the label.
    LuLabel* ttf(const std::string& text) {
        LuLabel* label = LuLabel::createWithTTF(text, kFont, 30);
        EXPECT_NE(label, nullptr) << "the build's font " << kFont;
        return label;
    }
};

TEST_F(LabelTest, ScaleFollowsTheTable) {
    // Limits are given as multiples of the measured text width, so the table holds whatever the
    // font's metrics are.
    struct Case {
        const char* what;
        float labelScale;
        float maxWidthInTexts; // maxWidth as a multiple of the text's width; <= 0 taken as is
        float expected;
    };
    // With a positive limit the result is the smaller of the label scale and limit / text width.
    // Scale 2 with a limit of 1.5 texts gives 1.5, since 2 texts would not fit. Scale 0.5 with a
    // limit of 0.8 stays at 0.5, because the text fits already.
    const Case cases[] = {
        {"no limit", 1, 0, 1},
        {"twice too wide", 1, 0.5f, 0.5f},
        {"room to spare is not filled", 1, 2, 1},
        {"exact fit", 1, 1, 1},
        {"label scale 2, limit at 1.5 texts", 2, 1.5f, 1.5f},
        {"label scale 2, ample room", 2, 3, 2},
        {"label scale 0.5, limit wider", 0.5f, 0.8f, 0.5f},
        {"negative limit means none", 1.5f, -1, 1.5f},
        {"label scale 0 is kept", 0, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LuLabel* label = ttf("12345");
        ASSERT_NE(label, nullptr);
        // The unscaled width is the base for both the limit and the last check, so it is read
        // before a scale or limit is set.
        const float w = label->getContentSize().width;
        ASSERT_GT(w, 0);
        label->setLabelSacle(c.labelScale);
        // Zero and negative values go in unmultiplied, since they mean that there is no limit.
        label->setMaxWidth(c.maxWidthInTexts > 0 ? c.maxWidthInTexts * w : c.maxWidthInTexts);
        EXPECT_FLOAT_EQ(label->getRender()->getScaleX(), c.expected);
        EXPECT_FLOAT_EQ(label->getRender()->getScaleY(), c.expected);
        EXPECT_FLOAT_EQ(label->getContentSize().width, w) << "the size is unscaled";
    }
}

TEST_F(LabelTest, NewTextIsFittedAgain) {
    LuLabel* label = ttf("4096");
    ASSERT_NE(label, nullptr);
    const float longWidth = label->getContentSize().width;
    label->setString("3");
    const float shortWidth = label->getContentSize().width;
    // The rest of the test needs a second text that is really narrower than the first.
    ASSERT_LT(shortWidth, longWidth);
    label->setString("4096");
    label->setMaxWidth(longWidth / 2);
    EXPECT_FLOAT_EQ(label->getRender()->getScale(), 0.5f);
    label->setString("3");
    // The fit starts again from the label scale, not from the 0.5 in force before. With widths of
    // 80 and 20 the limit is 40 and the short text returns to 1. With 80 and 50 it would get 40 /
    // 50 = 0.8.
    EXPECT_FLOAT_EQ(label->getRender()->getScale(), shortWidth <= longWidth / 2 ? 1.0f : longWidth / 2 / shortWidth);
    // An empty text has no width to divide the limit by, so the label scale has to be used
    // directly.
    label->setString(""); // width 0 keeps the label scale
    EXPECT_EQ(label->getContentSize().width, 0);
    EXPECT_FLOAT_EQ(label->getRender()->getScale(), 1.0f);
}

TEST_F(LabelTest, BoxFollowsTheScaleAndIsCentredOnTheOrigin) {
    LuLabel* label = ttf("777");
    ASSERT_NE(label, nullptr);
    const eng::Size size = label->getContentSize();
    // The label was never positioned, so a centred box has its middle at 0, 0.
    eng::Rect box = label->getBoundingBox();
    EXPECT_FLOAT_EQ(box.size.width, size.width);
    EXPECT_FLOAT_EQ(box.getMidX(), 0);
    EXPECT_FLOAT_EQ(box.getMidY(), 0);
    // A quarter of the width gives a scale of 0.25 on both axes, so the height of the box shrinks
    // along with its width. The content size stays unscaled.
    label->setMaxWidth(size.width / 4);
    box = label->getBoundingBox();
    EXPECT_FLOAT_EQ(box.size.width, size.width / 4);
    EXPECT_FLOAT_EQ(box.size.height, size.height / 4);
    EXPECT_EQ(label->getContentSize(), size);
}

TEST_F(LabelTest, InitWithLabelKeepsTheLabelsOwnScale) {
    eng::LabelTTF* engineLabel = eng::LabelTTF::create("8", kFont, 20);
    ASSERT_NE(engineLabel, nullptr);
    // The scale is set before the label is handed over, so the check below shows whether
    // initWithLabel overwrites it.
    engineLabel->setScale(3);
    auto* label = LuLabel::createWithTTF("x", kFont, 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLabelType(), kLuLabelTypeTTF);
    EXPECT_EQ(label->getMaxWidth(), 0);
    EXPECT_EQ(label->getLabelScale(), 1.0f);
    // A null label is refused with false, and the same object can still be initialised afterwards.
    EXPECT_FALSE(label->initWithLabel(nullptr, kLuLabelTypeTTF));
    // The type is deliberately at odds with the label's class: it is stored as passed, not worked
    // out from the object.
    ASSERT_TRUE(label->initWithLabel(engineLabel, kLuLabelTypeBMFont));
    EXPECT_EQ(engineLabel->getScale(), 3);
    EXPECT_EQ(label->getLabelType(), kLuLabelTypeBMFont);
}

TEST_F(LabelTest, BitmapFontLabelShrinksToo) {
    LuLabel* label = LuLabel::createWithBMFont("number.fnt", "1536");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLabelType(), kLuLabelTypeBMFont);
    // The render node is returned as a general type, so the cast proves that a bitmap label was
    // built.
    ASSERT_NE(dynamic_cast<eng::LabelBMFont*>(label->getRender()), nullptr);
    const float w = label->getContentSize().width;
    ASSERT_GT(w, 0);
    label->setMaxWidth(w / 2);
    EXPECT_FLOAT_EQ(label->getRender()->getScale(), 0.5f);
    label->setString("1");
    EXPECT_LT(label->getContentSize().width, w);
}

TEST_F(LabelTest, MissingFontGivesNoLabelAndOneLine) {
    struct Case {
        const char* what;
        // The call is wrapped so that the label is made inside the loop, where the log capture is
        // already listening.
        std::function<LuLabel*()> make;
    };
    const Case cases[] = {
        {"ttf", [] { return LuLabel::createWithTTF("1", "no-such-font.ttf", 20); }},
        {"bitmap", [] { return LuLabel::createWithBMFont("no-such-font.fnt", "1"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case starts with no lines, so the count of one belongs to this
        // font alone.
        nbtest::LogCapture log;
        EXPECT_EQ(c.make(), nullptr);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count("no-such-font"), 1u);
    }
}

TEST_F(LabelTest, ColourAndOpacityReachTheEngineLabel) {
    LuLabel* label = ttf("5");
    ASSERT_NE(label, nullptr);
    label->setColor(eng::Color4B(51, 204, 204, 255));
    auto* engineLabel = dynamic_cast<eng::LabelTTF*>(label->getRender());
    ASSERT_NE(engineLabel, nullptr);
    // The outline font label takes the colour, alpha included, as its text colour.
    EXPECT_EQ(engineLabel->getTextColor(), eng::Color4B(51, 204, 204, 255));
    label->setOpacity(90);
    EXPECT_EQ(engineLabel->getOpacity(), 90);

    LuLabel* bm = LuLabel::createWithBMFont("number.fnt", "2");
    ASSERT_NE(bm, nullptr);
    bm->setColor(eng::Color4B(10, 20, 30, 200));
    // The bitmap label splits the colour: red, green and blue become the node's colour, and the
    // alpha of 200 becomes its opacity.
    EXPECT_EQ(bm->getRender()->getColor(), eng::Color3B(10, 20, 30));
    EXPECT_EQ(bm->getRender()->getOpacity(), 200);
}

} // namespace
