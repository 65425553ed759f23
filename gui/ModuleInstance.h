// The plug-in module's instance handle (HINSTANCE on Windows), stored by the
// module's DllMain when the module is loaded and read wherever a window class
// or a bitmap resource is looked up. Null on platforms without one.
#pragma once

namespace gui {

extern void* moduleInstance;

}  // namespace gui
