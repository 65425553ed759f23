// The class between the 2.x effect base and the plug-in: the place where the
// editor's window class lives for as long as any plug-in instance does, and
// where a closing plug-in lets go of its editor's window.
#pragma once

#include "formats/vst2/AudioEffectX.h"

namespace vst {

class GuiPlugBase : public AudioEffectX {
public:
    // Host's thread that creates the plug-in: the first instance in the process
    // registers the editor's window class.
    GuiPlugBase(HostCallback host, int32_t programs, int32_t params);
    // The last instance unregisters it.
    ~GuiPlugBase() override;

    // effClose, before the plug-in is deleted: an editor window the host left
    // open is destroyed while the widget tree it paints still exists.
    void close() override;

    // Any thread: the number of live instances in the process.
    static int32_t liveInstances();
};

}  // namespace vst
