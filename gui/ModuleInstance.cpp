#include "gui/ModuleInstance.h"

namespace gui {

void* moduleInstance = nullptr;

}  // namespace gui
