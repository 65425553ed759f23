// The Windows test host: loads vocoder.dll as a host does (LoadLibraryA and
// GetProcAddress), runs the shared host suite and writes the render file.
// Usage: test-host.exe <vocoder.dll> <output.bin> [--x87-single]
// --x87-single sets the x87 unit to 24-bit precision before loading, as some
// hosts leave it (Direct3D does by default): the output must not change.
#include "tests/windows/HostSuite.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

render::EntryProc lookUp(HMODULE module, const char* name)
{
    // GetProcAddress hands back a generic function pointer; the export is the
    // module's cdecl entry.
    return reinterpret_cast<render::EntryProc>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Precision control (bits 8-9) 00: 24-bit significands; all exceptions masked.
void setX87SinglePrecision()
{
    const unsigned short controlWord = 0x007f;
    __asm__ volatile("fldcw %0" : : "m"(controlWord));
}

}  // namespace

int main(int argc, char** argv)
{
    const bool x87Single = argc == 4 && std::strcmp(argv[3], "--x87-single") == 0;
    if (argc != 3 && !x87Single) {
        std::fprintf(stderr, "usage: %s <vocoder.dll> <output.bin> [--x87-single]\n", argv[0]);
        return 2;
    }
    if (x87Single) {
        setX87SinglePrecision();
    }
    HMODULE module = LoadLibraryA(argv[1]);
    if (module == nullptr) {
        std::printf("FAIL LoadLibraryA(%s): error %lu\n", argv[1], static_cast<unsigned long>(GetLastError()));
        return 1;
    }
    const char* label = sizeof(void*) == 8 ? (x87Single ? "win64 host, x87 single precision" : "win64 host")
                                           : (x87Single ? "win32 host, x87 single precision" : "win32 host");
    const int status = render::runModule(lookUp(module, "VSTPluginMain"), lookUp(module, "main"), argv[2], label);
    FreeLibrary(module);
    return status;
}
