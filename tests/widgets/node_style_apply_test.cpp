// Applying node styles: the position frames, docking and its anchor correction, the order of
// the keys, the three options, each node kind's own keys, and the pressed-image mask.
#include "widgets/ZoWidgetTemplateT.h"
#include "widgets/ZwNodeUtility.h"

#include "engine/core/Layer.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/sdl/LabelAtlas.h"
#include "engine/sdl/LabelTTF.h"
#include "engine/sdl/Menu.h"
#include "engine/sdl/MenuItemLabel.h"
#include "engine/sdl/MenuItemSprite.h"
#include "engine/sdl/ProgressTimer.h"
#include "engine/sdl/Sprite.h"
#include "engine/sdl/Texture.h"
#include "tests/engine/HeadlessFixture.h"
#include "tests/support/EngineFixture.h"

namespace {

// Applies style strings to nodes and reads the outcome back through the nodes' getters. Most
// styles go through ZwNodeUtility::setNodeStyle; ZoWidgetTemplateT is called where a test picks an
// option or a node class. NodeStyleTest covers placement and the keys shared by nodes, using one
// child of a parent that is deliberately off the origin, so parent and window coordinates differ.
// NodeKindStyleTest covers keys that belong to one kind of node, and draws frames where only the
// pixels can prove the result.
const char* kFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

// A 320 x 480 parent at (10, 10) in a 360 x 640 window, holding one 40 x 20 node with its
// anchor at the centre.
class NodeStyleTest : public nbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        parent = eng::Node::create();
        parent->setContentSize(eng::Size(320, 480));
        parent->setPosition(10, 10);
        node = eng::Node::create();
        node->setContentSize(eng::Size(40, 20));
        node->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        parent->addChild(node);
    }
    eng::Node* parent = nullptr;
    eng::Node* node = nullptr;
};

::testing::AssertionResult placedAt(const eng::Node* n, float x, float y) {
    // Returns an AssertionResult instead of a bool, so that a failed EXPECT_TRUE prints the actual
    // and the expected position. The tolerance of 0.001 absorbs float rounding.
    const eng::Vec2 p = n->getPosition();
    if (std::fabs(p.x - x) < 1e-3f && std::fabs(p.y - y) < 1e-3f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << p.x << ", " << p.y << "), expected (" << x << ", " << y << ")";
}

// Docking puts the node's edge on the parent's edge and then corrects for the anchor. With a
// centred anchor on a 40 x 20 node, bottom-left gives (20, 10) inside and (-20, -10) outside. The
// top edge gives 480 - 10 = 470, where the new scale of 2 would have given 460.
TEST_F(NodeStyleTest, PlacesTheNodeInEachFrame) {
    struct Case {
        const char* style;
        bool ignoreAnchor;
        // Expected position in the parent's space. A -t value runs from -1 to 1 across the box, so
        // x = 160 + 160 * t for the 320 wide parent. World values lose the parent's offset: 100 -
        // 10 = 90.
        float x, y;
    } cases[] = {
        {"xy={10,20}; scale=2;", false, 10, 20},
        {"x=7;", false, 7, 0},
        {"xy-t=(0,0);", false, 160, 240},             // the centre of the parent's box
        {"xy-t=(1,1);", false, 320, 480},             // its top-right corner
        {"xy-t=(-1,-1);y-t=0;", false, 0, 240},
        {"xy-world=(100,100);", false, 90, 90},       // the parent stands at (10, 10)
        {"x-world=10;", false, 0, 0},
        {"xy-t-world=(0,0);", false, 170, 310},       // the window's centre, (180, 320)
        {"dock=bottom-left;", false, 20, 10},
        {"dock=bottom-left;dock-inside-on=no;", false, -20, -10},
        {"dock=bottom-left;dock-offset=(5,5);", false, 25, 15},
        {"dock=bottom-left;", true, 0, 0},            // its bottom-left corner on the parent's
        {"dock=top;scale=2;", false, 160, 470},       // docked with the old scale
        {"dock=top-right;anchor=(0,0);", false, 300, 470}, // and the old anchor
        {"dock=right;anchor-on=false;", false, 300, 240},
        {"dock=top-left;dock-inside-on=false;", false, -20, 490},
        {"dock-screen=top-right;", false, 330, 620},  // (340, 630) in the window
        {"xy=(1,1);dock=bottom;", false, 160, 10},    // the dock comes after the position
    };
    for (const Case& c : cases) {
        // The rows share one node, and some of them change its scale, anchor or anchor flag.
        // Without this reset a row would dock with what an earlier row left behind, and "x=7;"
        // could not expect y to be 0.
        node->setPosition(0, 0);
        node->setScale(1);
        node->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        ASSERT_TRUE(ZwNodeUtility::setNodeStyle(node, c.style));
        EXPECT_TRUE(placedAt(node, c.x, c.y)) << c.style;
    }
}

TEST_F(NodeStyleTest, AppliesScaleAnchorSizeVisibilityRotationTagAndOrder) {
    eng::Node* sibling = eng::Node::create();
    parent->addChild(sibling, 1);
    // anchor-on is the inverse of the engine's flag: "no" makes the node ignore its anchor for
    // positioning.
    ASSERT_TRUE(ZwNodeUtility::setNodeStyle(
        node, "scale-x=2;scale-y=3;anchor=(0,1);anchor-on=no;content-size=(8,9);visible-on=false;rotation=30;"
              "tag=77;z-order=5;"));
    EXPECT_EQ(node->getScaleX(), 2);
    EXPECT_EQ(node->getScaleY(), 3);
    EXPECT_EQ(node->getAnchorPoint(), eng::Vec2(0, 1));
    EXPECT_TRUE(node->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(node->getContentSize(), eng::Size(8, 9));
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getRotation(), 30);
    EXPECT_EQ(parent->getChildByTag(77), node);
    // Sorted explicitly before the order is read, so the check does not depend on when a changed
    // z-order moves the child in the list.
    parent->sortAllChildren();
    EXPECT_EQ(parent->getChildren().back(), node); // z 5 draws after the sibling's 1
}

TEST_F(NodeStyleTest, FrameKeysNeedAParent) {
    node->removeFromParentAndCleanup(false);
    nbtest::LogCapture log;
    // A position other than the origin, so that a frame key wrongly resolved to (0, 0) would be
    // noticed. The missing parent is only logged: the call still returns true.
    node->setPosition(3, 4);
    ASSERT_TRUE(ZwNodeUtility::setNodeStyle(node, "xy-t=(0,0);dock=top;scale=2;"));
    EXPECT_TRUE(placedAt(node, 3, 4));
    EXPECT_EQ(node->getScale(), 2); // the other keys still apply
    EXPECT_TRUE(log.contains("needs a node with a parent"));
}

TEST_F(NodeStyleTest, OptionsApplyThePositionPartOrTheRest) {
    // One position key and one other key, so each option must show one effect and leave the other
    // out. The position and the visibility are put back between the steps for the same reason.
    const char* style = "xy=(1,2);visible-on=false;";
    // The extra parentheses are needed: without them the preprocessor would split the macro's
    // argument at the comma between the template arguments.
    ASSERT_TRUE((ZoWidgetTemplateT<eng::Node, ZoClassNull>::setNodeStyle(node, style, EZoNodeStyleOptionType::PositionOnly)));
    EXPECT_TRUE(placedAt(node, 1, 2));
    EXPECT_TRUE(node->isVisible());

    node->setPosition(0, 0);
    ASSERT_TRUE((ZoWidgetTemplateT<eng::Node, ZoClassNull>::setNodeStyle(node, style, EZoNodeStyleOptionType::ExceptPosition)));
    EXPECT_TRUE(placedAt(node, 0, 0));
    EXPECT_FALSE(node->isVisible());

    node->setVisible(true);
    ASSERT_TRUE((ZoWidgetTemplateT<eng::Node, ZoClassNull>::setNodeStyle(node, style, EZoNodeStyleOptionType::All)));
    EXPECT_TRUE(placedAt(node, 1, 2));
    EXPECT_FALSE(node->isVisible());
}

TEST_F(NodeStyleTest, RefusesANullNodeAndANodeOfAnotherKind) {
    nbtest::LogCapture log;
    EXPECT_FALSE(ZwNodeUtility::setNodeStyle(nullptr, "x=1;"));
    // The node is a plain eng::Node, so the Sprite version must turn it down before applying
    // anything: x stays 0. Each of the two refusals logs one line.
    EXPECT_FALSE((ZoWidgetTemplateT<eng::Sprite, ZoClassNull>::setNodeStyle(node, "x=1;")));
    EXPECT_TRUE(placedAt(node, 0, 0));
    EXPECT_EQ(log.lines().size(), 2u);
}

// Nodes that draw: a headless surface of 100 x 100 points.
class NodeKindStyleTest : public nbtest::HeadlessFixture {
protected:
    void SetUp() override { openSurface(100, 100); }
    eng::Sprite* whiteSprite(int size) {
        return eng::Sprite::createWithTexture(eng::Texture::createWithSurface(nbtest::whiteSquare(size)));
    }
};

TEST_F(NodeKindStyleTest, EachKindTakesItsOwnKeys) {
    eng::Node* plain = eng::Node::create();
    // Keys that the node's kind does not take are skipped and do not make the call fail.
    ASSERT_TRUE(ZwNodeUtility::setNodeStyle(plain, "color=red;opacity=10;"));
    EXPECT_TRUE(plain->getColor() == eng::Color3B::white()); // a plain node has no colour key
    EXPECT_EQ(plain->getOpacity(), 255);

    eng::Sprite* sprite = whiteSprite(8);
    ASSERT_TRUE(ZwNodeUtility::setNodeStyle(sprite, "color=(1,2,3);opacity=300;flip-x-on=yes;texture-rect=(2,2,4,4);"));
    EXPECT_TRUE(sprite->getColor() == eng::Color3B(1, 2, 3));
    // Values above 255 wrap instead of being clamped: 300 becomes 44. Only the negative side is
    // clamped, as the loop below checks.
    EXPECT_EQ(sprite->getOpacity(), 300 % 256);
    // Below 0 is clamped to transparent before it is converted.
    for (const char* style : {"opacity=-1;", "opacity=-0.5;", "opacity=-300;", "opacity=-99999999999999999999;"}) {
        // Starts from a visible opacity, so the 0 expected below can only come from the style and
        // not from the previous pass.
        sprite->setOpacity(200);
        ASSERT_TRUE(ZwNodeUtility::setNodeStyle(sprite, style));
        EXPECT_EQ(sprite->getOpacity(), 0) << style;
    }
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_EQ(sprite->getContentSize(), eng::Size(4, 4));

    eng::LabelTTF* text = eng::LabelTTF::create("x", kFont, 12);
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(ZwNodeUtility::setNodeStyle(
        text, "label='Hello';color=red;font-size=20;aligment-h=right;aligment-v=bottom;dimension=(80.7,-3);"));
    EXPECT_EQ(text->getString(), "Hello");
    EXPECT_TRUE(text->getTextColor() == eng::Color4B(255, 0, 0, 255));
    EXPECT_EQ(text->getFontSize(), 20);
    EXPECT_EQ(text->getHorizontalAlignment(), eng::TextHAlignment::Right);
    EXPECT_EQ(text->getVerticalAlignment(), eng::TextVAlignment::Bottom);
    // The fraction of 80.7 is dropped and the negative height becomes 0.
    EXPECT_EQ(text->getDimensions(), eng::Size(80, 0));
    ASSERT_TRUE(ZwNodeUtility::setNodeStyle(text, "aligment-h=center;"));
    EXPECT_EQ(text->getVerticalAlignment(), eng::TextVAlignment::Bottom); // kept

    eng::LabelAtlas* digits =
        eng::LabelAtlas::createWithTexture("0", eng::Texture::createWithSurface(nbtest::whiteSquare(40)), 4, 8, '0');
    ASSERT_TRUE(ZwNodeUtility::setNodeStyle(digits, "label='123';"));
    EXPECT_EQ(digits->getString(), "123");

    eng::LabelTTF* caption = eng::LabelTTF::create("Go", kFont, 12);
    eng::MenuItemLabel* item = eng::MenuItemLabel::create(caption);
    // The item hands both keys to the label it wraps and then takes over the label's new size.
    // With the old size, its touch area would no longer fit the longer text.
    ASSERT_TRUE(ZwNodeUtility::setNodeStyle(item, "label='Go on';color=blue;"));
    EXPECT_EQ(caption->getString(), "Go on");
    EXPECT_TRUE(caption->getTextColor() == eng::Color4B(0, 0, 255, 255));
    EXPECT_EQ(item->getContentSize(), caption->getContentSize());

    eng::MenuItem* a = eng::MenuItemSprite::create(whiteSprite(10), nullptr);
    eng::MenuItem* b = eng::MenuItemSprite::create(whiteSprite(20), nullptr);
    eng::Menu* menu = eng::Menu::createWithArray({a, b});
    ASSERT_TRUE(ZwNodeUtility::setNodeStyle(menu, "pad=10;"));
    EXPECT_TRUE(placedAt(a, 0, 0)); // no layout without "button-alig"
    ASSERT_TRUE(ZwNodeUtility::setNodeStyle(menu, "button-alig=h;pad=10;"));
    // The widths 10 and 20 plus a pad of 10 make a row of 40, centred on 0. It starts at -20, so
    // the centres are -20 + 5 = -15 and -20 + 10 + 10 + 10 = 10.
    EXPECT_TRUE(placedAt(a, -15, 0));
    EXPECT_TRUE(placedAt(b, 10, 0));
    ASSERT_TRUE(ZwNodeUtility::setNodeStyle(menu, "button-alig=v;"));
    // Without a pad the column is 10 + 5 + 20 = 35 high and starts at 17.5. The first item's
    // centre is 17.5 - 5 = 12.5, the second's 17.5 - 10 - 5 - 10 = -7.5.
    EXPECT_TRUE(placedAt(a, 0, 12.5f)); // the engine's spacing of 5
    EXPECT_TRUE(placedAt(b, 0, -7.5f));

    eng::Layer* layer = eng::Layer::create();
    ASSERT_TRUE(ZwNodeUtility::setNodeStyle(layer, "keypad-on=true;"));
    EXPECT_TRUE(layer->isKeypadEnabled());
    ASSERT_TRUE(ZwNodeUtility::setNodeStyle(layer, "keypad-on=false;"));
    EXPECT_FALSE(layer->isKeypadEnabled());

    eng::ProgressTimer* bar = eng::ProgressTimer::create(whiteSprite(10));
    ASSERT_TRUE(ZwNodeUtility::setNodeStyle(bar, "percentage=40;"));
    EXPECT_EQ(bar->getPercentage(), 40);
}

TEST_F(NodeKindStyleTest, PressMaskIsAddedOnceAndRemoved) {
    eng::Sprite* pressed = whiteSprite(20);
    eng::MenuItemSprite* item = eng::MenuItemSprite::create(whiteSprite(20), pressed);
    // Counts the mask children by tag, because getChildByTag alone would not reveal a second mask.
    // Two masks would darken the image twice.
    auto masks = [&] {
        int n = 0;
        for (eng::Node* child : pressed->getChildren()) n += child->getTag() == kZoPressMaskTag;
        return n;
    };
    ASSERT_TRUE(ZwNodeUtility::setNodeStyle(item, "press-mask-on=true;"));
    ASSERT_TRUE(ZwNodeUtility::setNodeStyle(item, "press-mask-on=true;"));
    ASSERT_EQ(masks(), 1);
    auto* mask = dynamic_cast<eng::Sprite*>(pressed->getChildByTag(kZoPressMaskTag));
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->getColor() == eng::Color3B::black());
    EXPECT_EQ(mask->getOpacity(), 76);
    // With the anchor ignored, the mask's bottom-left corner sits on the image's own, so equal
    // sizes mean that it covers the image exactly.
    EXPECT_TRUE(mask->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(mask->getContentSize(), pressed->getContentSize());

    // Pressed, the white image is darkened by the black mask at 76 / 255.
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(eng::Color4B(0, 0, 255, 255)), -1);
    eng::Menu* menu = eng::Menu::createWithArray({item});
    // With the menu at the origin, the item's (50, 50) is also its world position, which is where
    // the pixels are read.
    menu->setPosition(0, 0);
    item->setPosition(50, 50);
    scene->addChild(menu);
    eng::Director::getInstance()->runWithScene(scene);
    // Switches the item to its pressed image, the one that carries the mask. The normal image is
    // plain white.
    item->selected();
    drawFrame();
    // White under black at 76 / 255 leaves 255 - 76 = 179. The 20 point image spans 40 to 60, so x
    // = 70 shows the blue background, untouched by the mask.
    EXPECT_TRUE(nbtest::near(atWorld(50, 50), {179, 179, 179, 255}, 3)) << atWorld(50, 50);
    EXPECT_TRUE(nbtest::near(atWorld(70, 50), {0, 0, 255, 255}, 3)) << atWorld(70, 50);

    ASSERT_TRUE(ZwNodeUtility::setNodeStyle(item, "press-mask-on=false;"));
    EXPECT_EQ(masks(), 0);
    // The item is still selected, so the white pixel shows that the pressed image itself is clear
    // again.
    drawFrame();
    EXPECT_TRUE(nbtest::near(atWorld(50, 50), {255, 255, 255, 255}, 3)) << atWorld(50, 50);
}

TEST_F(NodeKindStyleTest, TextLabelInRedDrawsOpaqueRed) {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 255)), -1);
    eng::LabelTTF* label = eng::LabelTTF::create("", kFont, 60);
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    eng::Director::getInstance()->runWithScene(scene);
    // Applied after the label joined the scene, because xy-t needs a parent to measure against.
    // The label starts empty, so the drawn text comes from the style as well.
    ASSERT_TRUE(ZwNodeUtility::setNodeStyle(label, "label='I';color=red;xy-t=(0,0);"));
    drawFrame();
    int red = 0, other = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const nbtest::Rgba p = at(x, y);
            // Smoothed glyph edges blend red into the black background, giving darker reds that
            // neither counter takes. Green or blue above 40 means the text was drawn in another
            // colour.
            if (p.r > 200 && p.g < 40 && p.b < 40) ++red;
            else if (p.g > 40 || p.b > 40) ++other;
        }
    // Makes sure that the glyph was drawn at all, since an empty black frame would also have no
    // pixels of another colour.
    EXPECT_GT(red, 20);
    EXPECT_EQ(other, 0);
}

} // namespace
