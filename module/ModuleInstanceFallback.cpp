// The module's instance handle when the build has no toolkit library, which
// otherwise defines it (gui/ModuleInstance.cpp).
namespace gui {

void* moduleInstance = nullptr;

}  // namespace gui
