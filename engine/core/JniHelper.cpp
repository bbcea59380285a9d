// JniHelper: the stored virtual machine.
#include "engine/core/JniHelper.h"

#include <atomic>

namespace eng {
namespace {
std::atomic<JavaVM*> g_vm{nullptr};
} // namespace

void JniHelper::setJavaVM(JavaVM* vm) { g_vm.store(vm); }
JavaVM* JniHelper::getJavaVM() { return g_vm.load(); }

} // namespace eng
