// The process-wide random source. Depends on: KoArc4RandomSource.
#include "game/rules/KoRandomSource.h"

#include "game/rules/KoArc4RandomSource.h"

namespace {
KoRandomSource* sCurrent = nullptr;
}

KoRandomSource* KoRandomSource::getCurrent() {
    return sCurrent ? sCurrent : KoArc4RandomSource::getInstance();
}

KoRandomSource* KoRandomSource::setCurrent(KoRandomSource* source) {
    KoRandomSource* previous = getCurrent();
    sCurrent = source;
    return previous;
}
