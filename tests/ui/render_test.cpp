// The image renders on their own: the static render, the up-and-down look and the switch
// adapter, from files, cached sprite frames and sprites.
#include "engine/sdl/Sprite.h"
#include "engine/sdl/SpriteFrame.h"
#include "engine/sdl/SpriteFrameCache.h"
#include "engine/sdl/TextureCache.h"
#include "tests/ui/UiFixture.h"
#include "tests/ui/UiProbes.h"
#include "ui/LuRenderStatic.h"
#include "ui/LuToggleAdapter.h"
#include "ui/LuToggleDouble.h"
#include "ui/LuToggleQuadra.h"
#include "ui/LuToggleShadow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using uitest::ProbeRender;

namespace {

// Drives three looks (a static render, an up-and-down image pair, a shadowed image) and two
// switches (an adapter over two renders, a four-image one) built from files, cached frames,
// sprites or probe renders. The set-up creates small pictures of distinct sizes and puts two
// frames cut from one sheet in the frame cache, so a wrong picture shows up as a wrong size. Each
// test builds a look, walks it through touches and clicks in a fixed order, then checks
// visibility, size, box and opacity. Bad names and null parts must give a null pointer instead of
// a half-built look.
class RenderTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        picture("wide.png", 100, 40);
        picture("tall.png", 30, 80);
        // A sheet of two frames side by side: "left" 20 x 10 and "right" 30 x 10.
        picture("sheet.png", 50, 10);
        eng::Texture* sheet = eng::TextureCache::getInstance()->addImage("sheet.png");
        // A fatal failure here makes gtest skip the test body, so no test runs with the two frames
        // absent from the cache.
        ASSERT_NE(sheet, nullptr);
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(
            eng::SpriteFrame::createWithTexture(sheet, eng::Rect(0, 0, 20, 10)), "left");
        // This frame starts where "left" ends, at x = 20, and its 30 points reach the sheet's full
        // width of 50.
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(
            eng::SpriteFrame::createWithTexture(sheet, eng::Rect(20, 0, 30, 10)), "right");
    }
};

TEST_F(RenderTest, StaticRenderAnswersWithItsSprite) {
    struct Case {
        const char* what;
        std::function<LuRenderStatic*()> make;
        eng::Size size; // 0 x 0: not created
    };
    const Case cases[] = {
        {"file", [] { return LuRenderStatic::createWithFileName("wide.png"); }, {100, 40}},
        {"frame", [] { return LuRenderStatic::createWithSpriteFrameName("right"); }, {30, 10}},
        {"sprite",
         [] { return LuRenderStatic::createWithSprite(eng::Sprite::create("tall.png")); },
         {30, 80}},
        {"missing file", [] { return LuRenderStatic::createWithFileName("absent.png"); }, {0, 0}},
        {"unknown frame", [] { return LuRenderStatic::createWithSpriteFrameName("absent"); }, {0, 0}},
        {"null sprite", [] { return LuRenderStatic::createWithSprite(nullptr); }, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LuRenderStatic* render = c.make();
        // Width 0 marks a case that must fail to create. The loop moves on before the pointer is
        // used.
        if (c.size.width == 0) {
            EXPECT_EQ(render, nullptr);
            continue;
        }
        ASSERT_NE(render, nullptr);
        eng::Sprite* sprite = render->getSprite();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getParent(), render);
        // The size is the sprite's own. For "wide.png", 100 x 40 leads to the box (-50, -20, 100,
        // 40) below, half the size to each side of the origin.
        EXPECT_EQ(render->getContentSize(), c.size);
        EXPECT_EQ(render->getBoundingBox(),
                  eng::Rect(-c.size.width / 2, -c.size.height / 2, c.size.width, c.size.height))
            << "the sprite's box in the render's space, centred on its origin";
        render->setOpacity(60);
        EXPECT_EQ(sprite->getOpacity(), 60);
        // Asked as a node, the render answers the same.
        eng::Node* node = render;
        EXPECT_EQ(node->getContentSize(), c.size);
    }
}

TEST_F(RenderTest, StaticRenderTakesAnotherPictureAndKeepsItsOwnWhenTheFileIsMissing) {
    LuRenderStatic* render = LuRenderStatic::createWithFileName("wide.png");
    ASSERT_NE(render, nullptr);
    render->setTexture("tall.png");
    EXPECT_EQ(render->getContentSize(), eng::Size(30, 80));
    // This compares pointers, so it needs addImage to hand back the texture already cached under
    // that name and not a second copy.
    EXPECT_EQ(render->getSprite()->getTexture(), eng::TextureCache::getInstance()->addImage("tall.png"));
    // A missing file must leave the previous picture in place: the size stays 30 x 80 and does not
    // fall back to the first 100 x 40 or to zero.
    render->setTexture("absent.png");
    EXPECT_EQ(render->getContentSize(), eng::Size(30, 80));
}

TEST_F(RenderTest, DoubleShowsItsDownImageOnlyWhileTouched) {
    LuToggleDouble* look = LuToggleDouble::createWithFileName("wide.png", "tall.png");
    ASSERT_NE(look, nullptr);
    eng::Sprite* up = look->getUpSprite();
    eng::Sprite* down = look->getDownSprite();
    ASSERT_TRUE(up && down);
    EXPECT_EQ(up->getLocalZOrder(), 0);
    EXPECT_EQ(down->getLocalZOrder(), 1) << "the down image lies above the up image";
    // Encodes both flags in one string, so "UD" (both shown) and an empty string (none shown) fail
    // a step just as the wrong image does.
    auto shown = [&] { return std::string(up->isVisible() ? "U" : "") + (down->isVisible() ? "D" : ""); };
    struct Step {
        std::function<void()> call;
        const char* shown;
    };
    // The steps run on one look and build on each other, so their order matters. The repeated
    // touch-in and touch-out show that a second identical call changes nothing.
    const Step steps[] = {
        {[] {}, "U"},
        {[look] { look->onTouchIn(); }, "D"},
        {[look] { look->onTouchIn(); }, "D"},
        {[look] { look->onClick(); }, "D"}, // a click changes no image
        {[look] { look->onTouchOut(); }, "U"},
        {[look] { look->onTouchOut(); }, "U"},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        steps[i].call();
        EXPECT_EQ(shown(), steps[i].shown) << "step " << i;
    }
    // Size and box are the up image's, whichever is shown; the opacity goes to both.
    look->onTouchIn();
    // The down image, 30 x 80, is showing at this point, so a size taken from the visible image
    // would fail here.
    EXPECT_EQ(look->getContentSize(), eng::Size(100, 40));
    EXPECT_EQ(look->getBoundingBox(), eng::Rect(-50, -20, 100, 40));
    look->setOpacity(90);
    EXPECT_EQ(up->getOpacity(), 90);
    EXPECT_EQ(down->getOpacity(), 90);
}

TEST_F(RenderTest, DoubleAndShadowFromFramesAndFailures) {
    LuToggleDouble* look = LuToggleDouble::createWithFileName("wide.png", "tall.png");
    ASSERT_NE(look, nullptr);
    // Each factory call has just one bad name, so both the up and the down image are shown to be
    // required.
    EXPECT_EQ(LuToggleDouble::createWithFileName("absent.png", "tall.png"), nullptr);
    EXPECT_EQ(LuToggleDouble::createWithFileName("wide.png", "absent.png"), nullptr);

    struct Frames : LuToggleDouble {
        // Does construction and initialisation as separate steps, as a factory would. A failed
        // init deletes the object at once, before autorelease, so the pool does not hold a dead
        // pointer. The deletion goes through eng::Ref and therefore relies on a virtual destructor
        // there.
        static Frames* make(const std::string& up, const std::string& down) {
            auto* f = new Frames();
            if (!f->initWithSpriteFrameName(up, down)) {
                delete static_cast<eng::Ref*>(f);
                return nullptr;
            }
            f->autorelease();
            return f;
        }
    };
    Frames* framed = Frames::make("left", "right");
    ASSERT_NE(framed, nullptr);
    // The frames differ in width, 20 against 30, so exchanged up and down names would be noticed.
    EXPECT_EQ(framed->getContentSize(), eng::Size(20, 10));
    EXPECT_EQ(framed->getDownSprite()->getContentSize(), eng::Size(30, 10));
    EXPECT_EQ(Frames::make("left", "absent"), nullptr);

    // The shadow's pressed copy shows the same frame as the image, not the whole sheet.
    struct Shadow : LuToggleShadow {
        // Same contract as the maker above: an autoreleased object on success, null after a failed
        // init.
        static Shadow* make(const std::string& name) {
            auto* s = new Shadow();
            if (!s->initWithSpriteFrameName(name)) {
                delete static_cast<eng::Ref*>(s);
                return nullptr;
            }
            s->autorelease();
            return s;
        }
    };
    Shadow* shadow = Shadow::make("right");
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getPressedSprite()->getTextureRect(), shadow->getSprite()->getTextureRect());
    // A copy made from the bare texture would measure 50 x 10, the size of the sheet.
    EXPECT_EQ(shadow->getPressedSprite()->getContentSize(), eng::Size(30, 10));
    // Fatal on purpose: the next line indexes the first child.
    ASSERT_EQ(shadow->getPressedSprite()->getChildrenCount(), 1u);
    auto* shade = dynamic_cast<eng::Sprite*>(shadow->getPressedSprite()->getChildren()[0]);
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getTextureRect(), shadow->getSprite()->getTextureRect());
    EXPECT_EQ(Shadow::make("absent"), nullptr);
    EXPECT_EQ(LuToggleShadow::createWithFileName("absent.png"), nullptr);
}

TEST_F(RenderTest, AdapterPassesTouchesAndOpacityToBothRendersAndClicksNeither) {
    // The probes keep a record of what they are sent: a letter in looks for each touch call and a
    // value in opacities for each opacity call. Their different sizes tell which one the adapter
    // measures.
    ProbeRender* normal = ProbeRender::create(100, 40);
    ProbeRender* selected = ProbeRender::create(60, 60);
    LuToggleAdapter* adapter = LuToggleAdapter::createWithRender(normal, selected);
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(normal->getParent(), adapter);
    EXPECT_EQ(selected->getParent(), adapter);
    EXPECT_EQ(selected->getLocalZOrder(), 1);
    auto shown = [&] {
        return std::string(normal->isVisible() ? "N" : "") + (selected->isVisible() ? "S" : "");
    };
    struct Step {
        std::function<void()> call;
        const char* shown;
        bool selected;
        const char* looks; // what each render has received so far
    };
    // Two things are traced at once. Visibility and the selected flag flip on a click and ignore
    // touches, while the touch letters reach both renders, the hidden one too. After in, click,
    // out, the selected render shows and both records read "IO"; the second click adds no letter.
    const Step steps[] = {
        {[] {}, "N", false, ""},
        {[adapter] { adapter->onTouchIn(); }, "N", false, "I"},
        {[adapter] { adapter->onClick(); }, "S", true, "I"},
        {[adapter] { adapter->onTouchOut(); }, "S", true, "IO"},
        {[adapter] { adapter->onClick(); }, "N", false, "IO"},
        {[adapter] { adapter->onTouchOut(); }, "N", false, "IOO"},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        steps[i].call();
        EXPECT_EQ(shown(), steps[i].shown) << "step " << i;
        EXPECT_EQ(adapter->getIsSelected(), steps[i].selected) << "step " << i;
        EXPECT_EQ(normal->looks, steps[i].looks) << "step " << i;
        EXPECT_EQ(selected->looks, steps[i].looks) << "step " << i;
    }
    // Size and box are the normal render's, also while the selected one is shown.
    adapter->onClick();
    EXPECT_EQ(adapter->getContentSize(), eng::Size(100, 40));
    EXPECT_EQ(adapter->getBoundingBox(), eng::Rect(-50, -20, 100, 40));
    adapter->setOpacity(33);
    // Comparing the whole list also rules out an earlier or a doubled call: each render must have
    // received 33 exactly once.
    EXPECT_EQ(normal->opacities, (std::vector<uint8_t>{33}));
    EXPECT_EQ(selected->opacities, (std::vector<uint8_t>{33}));
    EXPECT_EQ(LuToggleAdapter::createWithRender(nullptr, ProbeRender::create(1, 1)), nullptr);
}

TEST_F(RenderTest, QuadraFromFramesAndFailures) {
    struct Frames : LuToggleQuadra {
        // Passes the four names on in the order given and returns null if the init refuses them,
        // after deleting the unfinished object.
        static Frames* make(const char* a, const char* b, const char* c, const char* d) {
            auto* f = new Frames();
            if (!f->initWithSpriteFrameName(a, b, c, d)) {
                delete static_cast<eng::Ref*>(f);
                return nullptr;
            }
            f->autorelease();
            return f;
        }
    };
    Frames* q = Frames::make("left", "right", "right", "left");
    ASSERT_NE(q, nullptr);
    // 20 x 10 is the size of "left", the first name. A size taken from the second or third image
    // would be 30 x 10.
    EXPECT_EQ(q->getContentSize(), eng::Size(20, 10));
    EXPECT_EQ(q->getBoundingBox(), eng::Rect(-10, -5, 20, 10));
    EXPECT_TRUE(q->getNormalUpSprite()->isVisible());
    // The three other images start hidden, and at order 1 they lie above siblings at order 0.
    for (eng::Sprite* s : {q->getNormalDownSprite(), q->getSelectedUpSprite(), q->getSelectedDownSprite()}) {
        EXPECT_FALSE(s->isVisible());
        EXPECT_EQ(s->getLocalZOrder(), 1);
    }
    const char* names[4] = {"left", "right", "right", "left"};
    for (int missing = 0; missing < 4; ++missing) {
        SCOPED_TRACE(missing);
        // A fresh copy for each pass keeps just one name bad at a time. With missing = 2 the call
        // gets "left", "right", "absent", "left".
        const char* n[4] = {names[0], names[1], names[2], names[3]};
        n[missing] = "absent";
        EXPECT_EQ(Frames::make(n[0], n[1], n[2], n[3]), nullptr);
        std::string f[4] = {"wide.png", "wide.png", "wide.png", "wide.png"};
        f[missing] = "absent.png";
        EXPECT_EQ(LuToggleQuadra::createWithFileName(f[0], f[1], f[2], f[3]), nullptr);
    }
}

} // namespace
