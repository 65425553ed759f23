#include "tests/lv2/Lv2Modules.h"

#include <dlfcn.h>

namespace lv2test {
namespace {

void* entry(const std::string& file, const char* symbol, std::string* error)
{
    void* module = dlopen((bundlePath() + file).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        if (error != nullptr) {
            *error = dlerror();
        }
        return nullptr;
    }
    void* function = dlsym(module, symbol);
    if (function == nullptr && error != nullptr) {
        *error = std::string("no ") + symbol + " in " + file;
    }
    return function;
}

}  // namespace

std::string bundlePath()
{
    return VOCODER_LV2_BUNDLE "/";
}

const lv2::Descriptor* dspDescriptor(std::string* error)
{
    auto function =
        reinterpret_cast<lv2::DescriptorFunction>(entry(VOCODER_LV2_DSP_FILE, lv2::kDescriptorSymbol, error));
    return function != nullptr ? function(0) : nullptr;
}

const lv2::UiDescriptor* uiDescriptor(std::string* error)
{
    auto function =
        reinterpret_cast<lv2::UiDescriptorFunction>(entry(VOCODER_LV2_UI_FILE, lv2::kUiDescriptorSymbol, error));
    return function != nullptr ? function(0) : nullptr;
}

}  // namespace lv2test
