// Application: the current-application registry.
#include "engine/core/Application.h"

namespace eng {
namespace {
Application* gCurrent = nullptr;
}

Application* Application::getInstance() { return gCurrent; }

Application::Application() : _previous(gCurrent) { gCurrent = this; }

Application::~Application() {
    // Only the current application hands back to its predecessor; destroying an older one leaves
    // the newer one current.
    if (gCurrent == this) gCurrent = _previous;
}

} // namespace eng
