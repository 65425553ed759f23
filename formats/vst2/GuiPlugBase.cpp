#include "formats/vst2/GuiPlugBase.h"

#include "formats/vst2/AEffEditor.h"
#include "editor/platform/EditorWindow.h"

#include <mutex>

namespace vst {
namespace {

// The count and the registration it triggers change together: hosts create
// and delete instances on several threads at once.
std::mutex instanceLock;
int32_t instanceCount = 0;

}  // namespace

GuiPlugBase::GuiPlugBase(HostCallback host, int32_t programs, int32_t params)
    : AudioEffectX(host, programs, params)
{
    const std::lock_guard<std::mutex> hold(instanceLock);
    if (instanceCount++ == 0) {
        editor::registerWindowClass();
    }
}

GuiPlugBase::~GuiPlugBase()
{
    // A plug-in deleted without effClose: its window goes before the class.
    if (editor != nullptr) {
        editor->close();
    }
    const std::lock_guard<std::mutex> hold(instanceLock);
    if (--instanceCount == 0) {
        editor::unregisterWindowClass();
    }
}

void GuiPlugBase::close()
{
    if (editor != nullptr) {
        editor->close();
    }
    AudioEffectX::close();
}

int32_t GuiPlugBase::liveInstances()
{
    const std::lock_guard<std::mutex> hold(instanceLock);
    return instanceCount;
}

}  // namespace vst
