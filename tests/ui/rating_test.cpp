// The scene's rating prompt: what it asks the host to show (seen through the message-box
// filter slot, which the host interface consults before the host), the answers, and the
// stored "LuIsAlreadyRatingKey".
#include "platform/ZoOSInterface.h"
#include "platform/ZoPlatformLog.h"
#include "ui/LuScene.h"
#include "ui/LuView.h"

#include "engine/core/SettingsStore.h"
#include "tests/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

// Runs LuScene's rating prompt with both of its outputs caught in globals: recordBox puts each box
// into gShown, and recordHostLine puts each logged host call into gHostLines. The fixture empties
// both lists and installs the two hooks before a test, then removes them, so a test can compare
// plain counts. Since recordBox only records, a test plays the user by calling messageBoxSelected
// itself. Whether the answer was stored is judged by opening the settings file again.
struct ShownBox {
    std::string title, message, button1, button2;
    bool button3Null;
    int tag;
};
std::vector<ShownBox> gShown;

// Takes every box over, so no host is asked.
int recordBox(const char* title, const char* message, const char* b1, const char* b2, const char* b3, int tag) {
    // A null text is stored as an empty string, because building a std::string from null is
    // undefined. That loses the difference between the two, so the third button keeps its own null
    // flag.
    gShown.push_back({title ? title : "", message ? message : "", b1 ? b1 : "", b2 ? b2 : "", b3 == nullptr, tag});
    return 1;
}

// Host calls that find no host: the rating page's request shows up here.
std::mutex gHostLinesMutex;
std::vector<std::string> gHostLines;
void recordHostLine(int, const char* tag, const char* text) {
    std::lock_guard<std::mutex> lock(gHostLinesMutex);
    gHostLines.push_back(std::string(tag) + ": " + text);
}
size_t ratingPageRequests() {
    std::lock_guard<std::mutex> lock(gHostLinesMutex);
    size_t n = 0;
    // rfind with position 0 matches only at the start of the line, and the comparison adds 0 or 1.
    // A tag that merely begins with "ZoPromotion" does not count, because the colon must follow.
    for (const std::string& l : gHostLines) n += l.rfind("ZoPromotion: ", 0) == 0;
    return n;
}

class RatingTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        gShown.clear();
        gHostLines.clear();
        zosSetCallbackMessageBoxFilterTest(&recordBox);
        zoPlatformLogSetHook(&recordHostLine);
    }
    void TearDown() override {
        // The hooks go before the base teardown, so nothing logged there reaches the lists. The
        // delegate is cleared too, because showing a prompt leaves the scene registered as
        // delegate.
        zoPlatformLogSetHook(nullptr);
        zosSetCallbackMessageBoxFilterTest(nullptr);
        zosSetMessageBoxDelegate(nullptr);
        UiFixture::TearDown();
    }
    static LuScene* lu() { return LuScene::getInstance(); }
    // The stored flag, as a restart reads it from the file.
    bool ratedOnDisk() {
        eng::SettingsStore::getInstance()->open(settingsPath);
        return eng::SettingsStore::getInstance()->getBoolForKey("LuIsAlreadyRatingKey", false);
    }
};

TEST_F(RatingTest, AFreshInstallShowsThePromptAndSureRatesForGood) {
    EXPECT_TRUE(lu()->showRatingBox("Numbrook"));
    ASSERT_EQ(gShown.size(), 1u);
    EXPECT_EQ(gShown[0].title, "Love Numbrook?");
    EXPECT_EQ(gShown[0].message, "Please help give us a good rating");
    EXPECT_EQ(gShown[0].button1, "Cancel");
    EXPECT_EQ(gShown[0].button2, "Sure");
    EXPECT_TRUE(gShown[0].button3Null);
    EXPECT_EQ(gShown[0].tag, 1);
    EXPECT_EQ(zosGetMessageBoxDelegate(), static_cast<ZoOSMessageBoxDelegate*>(lu()));
    EXPECT_EQ(ratingPageRequests(), 0u);

    lu()->messageBoxSelected(1, 1); // "Sure"
    EXPECT_EQ(ratingPageRequests(), 1u) << "the host was asked for the rating page";
    EXPECT_TRUE(ratedOnDisk()) << "stored and written at once";
    EXPECT_FALSE(lu()->showRatingBox("Numbrook"));
    EXPECT_EQ(gShown.size(), 1u) << "nothing shown again";
}

TEST_F(RatingTest, CancelAndOtherBoxesChangeNothing) {
    // Cancel on the prompt's own tag 1, "Sure" on the foreign tags 2 and 0, and an index past the
    // two buttons. Only button 1 with tag 1 may rate.
    struct Answer {
        int button, tag;
    } answers[] = {{0, 1}, {1, 2}, {2, 1}, {1, 0}};
    for (const Answer& a : answers) {
        SCOPED_TRACE(std::to_string(a.button) + " on tag " + std::to_string(a.tag));
        const size_t before = gShown.size();
        EXPECT_TRUE(lu()->showRatingBox("Numbrook"));
        EXPECT_EQ(gShown.size(), before + 1);
        lu()->messageBoxSelected(a.button, a.tag);
        EXPECT_EQ(ratingPageRequests(), 0u);
        EXPECT_FALSE(ratedOnDisk());
    }
    EXPECT_TRUE(lu()->showRatingBox("Numbrook")) << "still offered";
}

TEST_F(RatingTest, TheRateButtonRatesWithoutThePromptAndThePromptIsNeverShown) {
    lu()->rating();
    EXPECT_EQ(gShown.size(), 0u);
    EXPECT_EQ(ratingPageRequests(), 1u);
    EXPECT_TRUE(ratedOnDisk());
    LuView* view = LuView::create();
    EXPECT_FALSE(view->showRatingBox("Numbrook")) << "a view forwards to the scene";
    EXPECT_EQ(gShown.size(), 0u);
}

TEST_F(RatingTest, AViewForwardsThePromptToTheScene) {
    LuView* view = LuView::create();
    EXPECT_TRUE(view->showRatingBox("Kobalt"));
    ASSERT_EQ(gShown.size(), 1u);
    EXPECT_EQ(gShown[0].title, "Love Kobalt?");
}

} // namespace
