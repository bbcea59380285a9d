// Menus and menu items: touch tracking and activation, image switching by state, the label
// item's size, row and column layout, and a layer's key events.
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/sdl/LabelAtlas.h"
#include "engine/sdl/Menu.h"
#include "engine/sdl/MenuItemImage.h"
#include "engine/sdl/MenuItemLabel.h"
#include "engine/sdl/MenuItemSprite.h"
#include "engine/sdl/Texture.h"
#include "tests/engine/HeadlessFixture.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

using eng::TouchPhase;

// A running scene (window 360 x 640) with a menu of two 40 x 20 items, "a" at (-50, 0) and
// "b" at (50, 0) in the menu, so at (130, 320) and (230, 320) in the window.
class MenuTest : public nbtest::EngineTest {
protected:
    // The base set-up runs first because director() and step() come from it. The scene is run and
    // stepped one frame before a test body starts, so touches meet a menu that is already part of
    // the running scene.
    void SetUp() override {
        EngineTest::SetUp();
        scene = eng::Scene::create();
        a = item("a", -50);
        b = item("b", 50);
        menu = eng::Menu::createWithArray({a, b});
        scene->addChild(menu);
        director()->runWithScene(scene);
        step(1.0f / 60);
    }
    // x is relative to the menu, whose origin lies at the window's centre (180, 320), so -50
    // becomes 180 - 50 = 130. The callback copies the name, since the parameter is gone by the
    // time a touch activates the item.
    eng::MenuItem* item(const std::string& name, float x) {
        eng::MenuItem* i = eng::MenuItem::create([this, name](eng::Ref*) { activated.push_back(name); });
        i->setContentSize(eng::Size(40, 20));
        i->setPosition(x, 0);
        return i;
    }
    // The id stays 1, so a Began and the phases after it belong to the same finger. Tests read the
    // results right after the call, so an activation has to happen within the dispatch itself.
    void touch(TouchPhase phase, eng::Vec2 at) { director()->getEventDispatcher()->dispatchTouch(phase, 1, at); }

    eng::Scene* scene = nullptr;
    eng::Menu* menu = nullptr;
    eng::MenuItem *a = nullptr, *b = nullptr;
    // Names in the order of activation. A second activation of the same item would show as a
    // repeated name, which a plain flag would hide.
    std::vector<std::string> activated;
};

TEST_F(MenuTest, ItemsAreTrackedAndActivatedOnRelease) {
    // The paths use window coordinates. Item b covers x 210..250 and y 310..330, so the last case,
    // (250, 330), presses exactly on its top right corner.
    struct Case {
        const char* why;
        std::vector<eng::Vec2> path; // began, moves..., ended
        std::vector<std::string> activated;
    } cases[] = {
        {"a tap on a", {{130, 320}, {132, 321}}, {"a"}},
        {"a tap beside both", {{180, 320}, {180, 320}}, {}},
        {"pressed on a, released on b", {{130, 320}, {230, 320}, {230, 320}}, {"b"}},
        {"pressed on a, dragged off", {{130, 320}, {130, 400}, {130, 400}}, {}},
        {"the item's edge counts", {{250, 330}, {250, 330}}, {"b"}},
    };
    for (const Case& c : cases) {
        activated.clear();
        touch(TouchPhase::Began, c.path.front());
        // Only the points between the first and the last become moves. With two points, i + 1 < 2
        // already fails at i = 1 and no move is sent; with three, just the middle point is.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) touch(TouchPhase::Moved, c.path[i]);
        touch(TouchPhase::Ended, c.path.back());
        EXPECT_EQ(activated, c.activated) << c.why;
        // Whatever the outcome, the release must leave no highlight and no selected item behind,
        // as the next case uses the same menu.
        EXPECT_FALSE(a->isSelected() || b->isSelected()) << c.why;
        EXPECT_EQ(menu->getSelectedItem(), nullptr) << c.why;
    }
}

// Sliding from a to b hands the selection over, so at most one item is highlighted. The cancel
// comes at b's centre, where a release would have activated b, so the empty list is due to the
// phase and not to the position.
TEST_F(MenuTest, SelectionFollowsTheFingerAndCancelActivatesNothing) {
    touch(TouchPhase::Began, {130, 320});
    EXPECT_TRUE(a->isSelected());
    touch(TouchPhase::Moved, {230, 320});
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    touch(TouchPhase::Cancelled, {230, 320});
    EXPECT_FALSE(b->isSelected());
    EXPECT_TRUE(activated.empty());
}

TEST_F(MenuTest, DisabledItemsHiddenMenusAndUnclaimedTouchesPassThrough) {
    int below = 0;
    // Stands in for whatever lies behind the menu. It counts only the Began touches that reach it,
    // and returns false so that it claims none of them.
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](eng::Touch*, eng::Event*) {
        ++below;
        return false;
    };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    // The press lands in the middle of a, so only its disabled state can let the touch through.
    a->setEnabled(false);
    touch(TouchPhase::Began, {130, 320});
    touch(TouchPhase::Ended, {130, 320});
    a->setEnabled(true);
    // Here b is itself enabled and under the finger; the hidden menu alone must make it ignore the
    // touch.
    menu->setVisible(false);
    touch(TouchPhase::Began, {230, 320});
    touch(TouchPhase::Ended, {230, 320});
    menu->setVisible(true);
    touch(TouchPhase::Began, {230, 320}); // claimed and swallowed
    touch(TouchPhase::Ended, {230, 320});
    EXPECT_EQ(activated, std::vector<std::string>{"b"});
    // One touch through the disabled item and one through the hidden menu make 2. The third is
    // taken by the menu, and a 3 here would mean it was not swallowed.
    EXPECT_EQ(below, 2);
}

// The release comes at the place where a was pressed. The menu must drop its record of the pressed
// item on removal, or the release would still run a's callback. The test looks only at the list
// and does not use a again.
TEST_F(MenuTest, AnItemRemovedWhilePressedIsForgotten) {
    touch(TouchPhase::Began, {130, 320});
    menu->removeChild(a);
    touch(TouchPhase::Ended, {130, 320});
    EXPECT_TRUE(activated.empty());
}

TEST_F(MenuTest, LaysItemsOutInARowOrAColumnByScaledSize) {
    b->setScale(2); // 80 x 40
    // The row is centred on the menu's origin and runs from -65 to 65. Item a takes -65..-25, with
    // its centre at -45; after the gap of 10, b takes -15..65, with its centre at 25. Using b's
    // unscaled width of 40 would give other places.
    menu->alignItemsHorizontallyWithPadding(10);
    EXPECT_EQ(a->getPosition(), eng::Vec2(-45, 0)); // row of 40 + 10 + 80 = 130
    EXPECT_EQ(b->getPosition(), eng::Vec2(25, 0));
    // Without an argument the gap is 5. The column starts at the top, 65 / 2 = 32.5: a is centred
    // at 32.5 - 10 = 22.5 and ends at 12.5, then b spans 7.5 down to -32.5, with its centre at
    // -12.5.
    menu->alignItemsVertically();
    EXPECT_EQ(a->getPosition(), eng::Vec2(0, 22.5f)); // column of 20 + 5 + 40 = 65
    EXPECT_EQ(b->getPosition(), eng::Vec2(0, -12.5f));
}

TEST_F(MenuTest, SpriteItemShowsTheImageOfItsState) {
    eng::Node* normal = eng::Node::create();
    normal->setContentSize(eng::Size(30, 10));
    eng::Node* pressed = eng::Node::create();
    eng::Node* disabled = eng::Node::create();
    eng::MenuItemSprite* item = eng::MenuItemSprite::create(normal, pressed, disabled);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), eng::Size(30, 10));
    // Joins one letter for each visible image, so two images shown at once give a string such as
    // "np" and fail the comparison, just as none shown does.
    auto shown = [&] {
        std::string s;
        s += normal->isVisible() ? "n" : "";
        s += pressed->isVisible() ? "p" : "";
        s += disabled->isVisible() ? "d" : "";
        return s;
    };
    EXPECT_EQ(shown(), "n");
    item->selected();
    EXPECT_EQ(shown(), "p");
    // The item is still selected at this point, so this also checks that the disabled image takes
    // precedence over the pressed one.
    item->setEnabled(false);
    EXPECT_EQ(shown(), "d");
    item->setEnabled(true);
    item->unselected();
    EXPECT_EQ(shown(), "n");

    // Captures from here on, so only the three refused creations below count. They must leave at
    // least three lines between them.
    nbtest::LogCapture log;
    EXPECT_EQ(eng::MenuItemSprite::create(nullptr, pressed), nullptr);
    EXPECT_EQ(eng::MenuItemImage::create("no-such-picture.png", ""), nullptr);
    EXPECT_EQ(eng::MenuItemLabel::create(nullptr), nullptr);
    EXPECT_GE(log.lines().size(), 3u);
}

// Records key events as text, with the direction before the code, so one list shows kind, key and
// order together.
class KeyLayer : public eng::Layer {
public:
    static KeyLayer* create() {
        auto* layer = new KeyLayer();
        return eng::finishCreate(layer, layer->init());
    }
    void onKeyPressed(eng::KeyCode code, eng::Event*) override { keys.push_back("down" + std::to_string(int(code))); }
    void onKeyReleased(eng::KeyCode code, eng::Event*) override { keys.push_back("up" + std::to_string(int(code))); }
    std::vector<std::string> keys;
};

TEST_F(MenuTest, ALayerGetsKeyEventsOnlyWhileKeypadIsOn) {
    KeyLayer* layer = KeyLayer::create();
    scene->addChild(layer);
    eng::EventDispatcher* dispatcher = director()->getEventDispatcher();
    dispatcher->dispatchKey(eng::KeyCode::Back, true);
    layer->setKeypadEnabled(true);
    // If the second call registered the layer again, each key event would be recorded twice. It
    // also means that the single switch-off below has to be enough to stop the events.
    layer->setKeypadEnabled(true); // once is enough
    dispatcher->dispatchKey(eng::KeyCode::Back, true);
    dispatcher->dispatchKey(eng::KeyCode::Back, false);
    layer->setKeypadEnabled(false);
    dispatcher->dispatchKey(eng::KeyCode::Enter, true);
    const std::string back = std::to_string(int(eng::KeyCode::Back));
    // The Back press sent before the keypad was on and the Enter press sent after it was off must
    // both be absent, which leaves one press and one release.
    EXPECT_EQ(layer->keys, (std::vector<std::string>{"down" + back, "up" + back}));
}

// Label items need real labels: a headless surface for the atlas label's picture.
class MenuItemLabelTest : public nbtest::HeadlessFixture {};

// Each character is a cell of 4 x 8, so "12" is 2 * 4 = 8 wide and "12345" is 5 * 4 = 20 wide,
// while the height stays 8. The picture is 40 wide, so one row holds ten cells, enough for the
// digits from '0' on. Setting the text through the item must resize the item as well as the label.
TEST_F(MenuItemLabelTest, TheItemTakesItsLabelsSizeAndText) {
    openSurface(100, 100);
    eng::LabelAtlas* digits =
        eng::LabelAtlas::createWithTexture("12", eng::Texture::createWithSurface(nbtest::whiteSquare(40)), 4, 8, '0');
    eng::MenuItemLabel* item = eng::MenuItemLabel::create(digits);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), eng::Size(8, 8));
    EXPECT_EQ(digits->getAnchorPoint(), eng::Vec2(0, 0)); // the label's corner on the item's
    item->setString("12345");
    EXPECT_EQ(item->getString(), "12345");
    EXPECT_EQ(item->getContentSize(), eng::Size(20, 8));
}

} // namespace
