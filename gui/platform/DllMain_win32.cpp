// The Windows module's load hook: keeps the module's instance handle, which the
// editor's window class, its child window and every bitmap resource need.
#include "gui/ModuleInstance.h"

#include <windows.h>

// Loader thread (process and thread attach and detach alike): the handle is
// stored on every call, so it is set before any plug-in instance exists.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)reason;
    (void)reserved;
    gui::moduleInstance = instance;
    return TRUE;
}
