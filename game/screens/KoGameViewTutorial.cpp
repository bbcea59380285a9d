// The tutorial script of the game screen: the texts of each step, and the tiles it places
// and the steps it advances after the player's moves and merges.
// Depends on: KoGameView.h; KoGrid, KoTile; LuLabel, LuHelper; engine actions; host ads.
#include "game/screens/KoGameView.h"

#include "game/rules/KoGrid.h"
#include "game/rules/KoTile.h"

#include "ui/LuButton.h"
#include "ui/LuHelper.h"
#include "ui/LuLabel.h"

#include "platform/ZoOSInterface.h"

#include "engine/actions/MoveTo.h"
#include "engine/core/Director.h"
#include "engine/sdl/LabelTTF.h"

namespace {

// Runs the tutorial on one counter, tutorialStep. The board's callbacks, addTileHappen for slides
// and mergeHappen for merges, look up the current step, may place a scripted tile, and call
// addTutorialStep, which raises the counter and shows the new step's texts. Steps 3 and 6 wait for
// any merge, step 11 for a 12 and step 21 for a 24; the other steps from 1 to 27 need just a
// slide. The step numbers tie three switches together, so inserting or moving a step means
// changing all of them.
const eng::Color4B kGrey(136, 136, 136, 255);
const eng::Color4B kRed(252, 103, 105, 255);
const eng::Color4B kOrange(253, 152, 64, 255);
const eng::Color4B kTeal(51, 204, 204, 255);
constexpr const char* kSlideInSound = "tutorial-buttons-slide-in.mp3";
constexpr float kTutorialFontSize = 20;
constexpr float kTutorialMaxWidth = 260;
constexpr float kButtonsInSeconds = 0.2f;

// n must not be negative: the cast would turn -1 into a huge size and the string constructor would
// throw.
std::string spaces(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}

} // namespace

LuLabel* KoGameView::createNormalTutorialLabel(const std::string& text) {
    return createNormalTutorialLabel(text, kGrey);
}

LuLabel* KoGameView::createNormalTutorialLabel(const std::string& text, const eng::Color4B& color) {
    LuLabel* label = LuLabel::createWithTTF(text, kFontFile, kTutorialFontSize);
    if (!label) return nullptr;
    label->setMaxWidth(kTutorialMaxWidth);
    label->setColor(color);
    return label;
}

void KoGameView::addTutorialText(const std::string& text) {
    addTutorialText(text, kGrey);
}

// No position is set, so the labels of a step lie on one another in tutorialNode. The coloured
// digits rely on this. A label that could not be made is left out and the step goes on.
void KoGameView::addTutorialText(const std::string& text, const eng::Color4B& color) {
    if (!tutorialNode) return;
    if (LuLabel* label = createNormalTutorialLabel(text, color)) tutorialNode->addChild(label);
}

// Removes the labels but keeps the node, so a scale or position set on it by one step stays in
// force for the later ones.
void KoGameView::clearTutorialTexts() {
    if (tutorialNode) tutorialNode->removeAllChildren();
}

std::vector<std::string> KoGameView::getTutorialTexts() const {
    std::vector<std::string> texts;
    if (!tutorialNode) return texts;
    // Children that are not labels, or whose render is not a LabelTTF, are skipped, so the list
    // can be shorter than the child list.
    for (eng::Node* child : tutorialNode->getChildren())
        if (auto* label = dynamic_cast<LuLabel*>(child))
            if (auto* ttf = dynamic_cast<eng::LabelTTF*>(label->getRender())) texts.push_back(ttf->getString());
    return texts;
}

// A step with no case of its own still counts: steps 7, 8 and 9 share one text, which therefore
// stays up for three slides.
void KoGameView::addTutorialStep() {
    tutorialStep += 1;
    showTutorialStep(tutorialStep);
}

void KoGameView::showTutorialStep(int step) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Vec2 top = topAnchor();
    switch (step) {
    case 1:
        if (nextBox) nextBox->setPosition(nextBoxHiddenPosition);
        // Half the window plus 110 puts the buttons out of the way: in a window 320 wide they sit
        // 270 points either side of the top anchor, until step 27 brings them in to 110.
        if (restartButton) restartButton->setPosition(top + eng::Vec2(win.width * 0.5f + 110, 0));
        if (homeButton) homeButton->setPosition(top + eng::Vec2(-(win.width * 0.5f) - 110, 0));
        addTutorialText("Swipe anywhere to begin");
        break;
    case 2:
        clearTutorialTexts();
        addTutorialText("Swipe to move all tiles");
        break;
    case 3:
        clearTutorialTexts();
        // The runs of spaces leave gaps in the grey text, and the two labels below use spaces and
        // a line break to put a red 1 and an orange 2 into them. A change of wording, font or size
        // needs new space counts.
        addTutorialText("Use the wall to\nadd" + spaces(4) + "&" + spaces(4) + "together.");
        addTutorialText(spaces(20) + "\n" + spaces(2) + "1" + spaces(14), kRed);
        addTutorialText(spaces(20) + "\n" + spaces(8) + "2" + spaces(10), kOrange);
        break;
    case 4:
        clearTutorialTexts();
        addTutorialText("Felicitous!");
        break;
    case 5:
        clearTutorialTexts();
        addTutorialText("New numbers appear\nwhen you move tiles!");
        break;
    case 6:
        clearTutorialTexts();
        addTutorialText(spaces(4) + "+" + spaces(4) + "=" + spaces(3));
        addTutorialText("3" + spaces(10), kTeal);
        addTutorialText(spaces(5) + "3" + spaces(4), kTeal);
        addTutorialText(spaces(14) + "6", kTeal);
        // Enlarges the whole sum, digits and signs together; step 7 must set the scale back, since
        // clearing the texts does not.
        if (tutorialNode) tutorialNode->setScale(1.2f);
        break;
    case 7:
        clearTutorialTexts();
        addTutorialText("You're getting it!");
        if (tutorialNode) tutorialNode->setScale(1.0f);
        break;
    case 10:
        clearTutorialTexts();
        addTutorialText("Numbers 3 and higher will only add together\nif they have the same number");
        break;
    case 11:
        clearTutorialTexts();
        addTutorialText("Create a" + spaces(6) + "to continue");
        addTutorialText(spaces(18) + "12" + spaces(22), kTeal);
        break;
    case 12:
        clearTutorialTexts();
        addTutorialText("Incredible!");
        break;
    case 13:
        clearTutorialTexts();
        addTutorialText(spaces(3) + "will only add with" + spaces(3));
        // Both digit strings are 34 characters long, with the digit first in one and last in the
        // other, so they end up on either side of the grey sentence.
        addTutorialText("1" + spaces(33), kRed);
        addTutorialText(spaces(33) + "2", kOrange);
        break;
    case 17:
        clearTutorialTexts();
        addTutorialText(spaces(3) + "will only add with" + spaces(3));
        addTutorialText("2" + spaces(33), kOrange);
        addTutorialText(spaces(33) + "1", kRed);
        break;
    case 20:
        clearTutorialTexts();
        addTutorialText("Make a" + spaces(5));
        addTutorialText(spaces(14) + "24", kTeal);
        break;
    case 22:
        clearTutorialTexts();
        addTutorialText("This is Numbrook");
        break;
    case 23:
        clearTutorialTexts();
        addTutorialText("Make the highest number you can!");
        break;
    case 24:
        clearTutorialTexts();
        addTutorialText("The game will be over\nif the board fills up");
        break;
    case 25:
        clearTutorialTexts();
        if (nextBox) nextBox->runAction(eng::MoveTo::create(kButtonsInSeconds, nextBoxShownPosition));
        // The new place holds for step 26 too, as no later step moves the node again.
        if (tutorialNode) tutorialNode->setPosition(LuHelper::getInstance()->getScreenCoordPosition(0.5f, 0.12f, 0, 0));
        addTutorialText("Look up to see the next tile");
        playEffectSound(kSlideInSound);
        break;
    case 26:
        clearTutorialTexts();
        addTutorialText("Drag slowly to see the future");
        break;
    case 27:
        if (homeButton) homeButton->runAction(eng::MoveTo::create(kButtonsInSeconds, top + eng::Vec2(-110, 0)));
        if (restartButton) restartButton->runAction(eng::MoveTo::create(kButtonsInSeconds, top + eng::Vec2(110, 0)));
        playEffectSound(kSlideInSound);
        clearTutorialTexts();
        zosShowAdsBanner(0, 5);
        if (isWindow320x568()) zosShowAdsBanner(3, 2);
        break;
    default: // 8, 9, 14-16, 18, 19, 21 and 28 on keep what is shown
        break;
    }
}

// --- advancing -----------------------------------------------------------------------------

void KoGameView::tutorialTileEnters(int value, int direction) {
    if (KoTile* tile = KoTile::createWithValue(value)) grid->tutorialAddTile(tile, direction);
}

// The position has to be on the tile before the grid receives it, as tutorialAddTile is given only
// the tile and the direction.
void KoGameView::tutorialTileEntersAt(int value, int x, int y, int direction) {
    KoTile* tile = KoTile::createWithValue(value);
    if (!tile) return;
    tile->setNextTilePosition(KoTilePosition(x, y));
    grid->tutorialAddTile(tile, direction);
}

void KoGameView::addTileHappen(int direction) {
    switch (tutorialStep) {
    case 1:
        // The opening pair, a 1 and a 2, is what the merge awaited in step 3 needs: 1 + 2 = 3.
        tutorialTileEntersAt(1, 1, 1, direction);
        tutorialTileEntersAt(2, 2, 2, direction);
        addTutorialStep();
        break;
    case 2:
    // These steps place no scripted tile. By step 22 the grid has been told to add its own.
    case 4:
    case 20:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
        addTutorialStep();
        break;
    // Each slide here brings one 3. The one from step 5 can meet the 3 made in step 3, giving the
    // 3 + 3 = 6 that step 6 explains.
    case 5:
    case 7:
    case 8:
    case 9: // on to step 10, whose rule of the 3s is shown before "Create a 12"
    case 10:
        tutorialTileEnters(3, direction);
        addTutorialStep();
        break;
    case 11:
        // The step is not advanced here: a 3 comes with each slide, unless the grid's check holds
        // it back, until mergeHappen sees a 12.
        if (!grid->checkIsCanNotFinishTutorial()) tutorialTileEnters(3, direction);
        break;
    case 12:
    case 13:
    case 14:
    case 15:
        // Steps 12 to 15 bring four 1s and steps 16 to 19 four 2s. The texts change at 13 and 17,
        // one slide after the tiles do.
        tutorialTileEnters(1, direction);
        addTutorialStep();
        break;
    case 16:
    case 17:
    case 18:
    case 19:
        tutorialTileEnters(2, direction);
        addTutorialStep();
        break;
    case 21:
        if (!grid->checkIsCanNotFinishTutorial()) tutorialTileEnters(3, direction);
        // Looks at the board as well as at merges, so a 24 made before step 21, which mergeHappen
        // ignored, still ends the step on the next slide.
        if (grid->getMaxValue() == 24) {
            grid->setIsAutoAddTile(true);
            addTutorialStep();
        }
        break;
    case 27:
        addTutorialStep();
        // From here the view counts as a normal game; at step 28 both callbacks fall through to
        // their defaults.
        isTutorial = false;
        break;
    default: // 0, 3, 6 and 28 on wait for a merge or are over
        break;
    }
}

void KoGameView::mergeHappen(int value) {
    switch (tutorialStep) {
    case 3:
    case 6:
        addTutorialStep();
        break;
    case 11:
        // Only the right value counts: 6 + 6 = 12 moves on, while 3 + 3 = 6 leaves the step
        // waiting.
        if (value == 12) addTutorialStep();
        break;
    case 21:
        if (value == 24) {
            addTutorialStep();
            // The script hands over to the grid's own tiles here, just as in addTileHappen; both
            // ways out of step 21 must do it, or no tiles would enter in the steps after it.
            grid->setIsAutoAddTile(true);
        }
        break;
    default:
        break;
    }
}
