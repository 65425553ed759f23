#include "formats/vst2/GuiPlugBase.h"

#include "formats/vst2/AEffEditor.h"
#include "editor/platform/EditorWindow.h"

#include <atomic>

namespace vst {
namespace {

std::atomic<int32_t> instanceCount{0};

}  // namespace

GuiPlugBase::GuiPlugBase(HostCallback host, int32_t programs, int32_t params) : AudioEffectX(host, programs, params)
{
    editor::acquireWindowClass();
    instanceCount.fetch_add(1, std::memory_order_relaxed);
}

GuiPlugBase::~GuiPlugBase()
{
    // A plug-in deleted without effClose: its window goes before the class.
    if (editor != nullptr) {
        editor->close();
    }
    instanceCount.fetch_sub(1, std::memory_order_relaxed);
    editor::releaseWindowClass();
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
    return instanceCount.load(std::memory_order_relaxed);
}

}  // namespace vst
