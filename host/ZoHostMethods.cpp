// ZoHostMethods: the table of the host methods the library calls.
#include "host/ZoHostMethods.h"

namespace {

const SZoHostMethod kTable[] = {
#define ZO_HOST_METHOD_ENTRY(id, cls, name, sig, instance) {cls, name, sig, instance},
    ZO_HOST_METHODS(ZO_HOST_METHOD_ENTRY)
#undef ZO_HOST_METHOD_ENTRY
};

} // namespace

const SZoHostMethod& zoHostMethod(EZoHostMethod id) { return kTable[static_cast<size_t>(id)]; }

const SZoHostMethod* zoHostMethodTable(size_t* count) {
    if (count) *count = sizeof kTable / sizeof kTable[0];
    return kTable;
}
