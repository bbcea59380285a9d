// Native launcher: process start-up only. Everything else lives in libnumbrook.so.
#include "engine/Log.h"

int main(int, char**) {
    ENG_LOG("numbrook", "launcher placeholder: the engine's run entry is not built yet");
    return 0;
}
