#include "editor/platform/EditorWindow.h"

#include <mutex>

namespace editor {
namespace {

// The count and the registration it triggers change together: hosts create
// and delete instances on several threads at once.
std::mutex classLock;
int32_t classUsers = 0;

}  // namespace

void acquireWindowClass()
{
    const std::lock_guard<std::mutex> hold(classLock);
    if (classUsers++ == 0) {
        registerWindowClass();
    }
}

void releaseWindowClass()
{
    const std::lock_guard<std::mutex> hold(classLock);
    if (--classUsers == 0) {
        unregisterWindowClass();
    }
}

}  // namespace editor
