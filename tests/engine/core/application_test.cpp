// Application base: the current-application accessor and the surface bits.
#include "engine/core/Application.h"

#include <gtest/gtest.h>

namespace {

// Checks that the current-application accessor follows the lifetime of application objects, and
// that the default surface asks for 8 bits per colour channel, 24 for depth and 8 for stencil.
class App : public eng::Application {
public:
    bool onLaunch() override { return true; }
};

TEST(Application, CurrentIsTheLiveApplication) {
    EXPECT_EQ(eng::Application::getInstance(), nullptr);
    {
        App app;
        EXPECT_EQ(eng::Application::getInstance(), &app);
        {
            // A nested application becomes the current one and its destruction brings back the
            // outer, so instances must end in reverse order.
            App inner;
            EXPECT_EQ(eng::Application::getInstance(), &inner);
        }
        EXPECT_EQ(eng::Application::getInstance(), &app);
    }
    EXPECT_EQ(eng::Application::getInstance(), nullptr);
}

TEST(Application, SurfaceAttributesAre888824And8) {
    App app;
    const eng::SurfaceAttributes a = app.getSurfaceAttributes();
    EXPECT_EQ(a.redBits, 8);
    EXPECT_EQ(a.greenBits, 8);
    EXPECT_EQ(a.blueBits, 8);
    EXPECT_EQ(a.alphaBits, 8);
    EXPECT_EQ(a.depthBits, 24);
    EXPECT_EQ(a.stencilBits, 8);
}

} // namespace
