// The Linux counterpart of the Windows test host: loads vocoder.so with
// dlopen, runs the same host suite and writes the same render file.
// Usage: linux_render <vocoder.so> <output.bin>
#include "tests/windows/HostSuite.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

render::EntryProc lookUp(void* module, const char* name)
{
    return reinterpret_cast<render::EntryProc>(dlsym(module, name));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <vocoder.so> <output.bin>\n", argv[0]);
        return 2;
    }
    void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::printf("FAIL dlopen(%s): %s\n", argv[1], dlerror());
        return 1;
    }
    // The module stays loaded until exit: unloading it would lose its static
    // runtime's exception pool, which the leak checker reports.
    return render::runModule(lookUp(module, "VSTPluginMain"), lookUp(module, "main"), argv[2], "linux host");
}
