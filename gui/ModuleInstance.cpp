#include "ModuleInstance.h"

namespace gui {

void* moduleInstance = nullptr;

}  // namespace gui
