// Counts every call to the C library's allocator in the process, a loaded
// module's own included (a module linking its C++ runtime statically
// allocates through malloc, not through the program's operator new). A test
// program gets the counter by compiling MallocCounter.cpp into itself.
#pragma once

namespace testsupport {

// Any thread: malloc, calloc, realloc and the aligned allocations so far.
long mallocCalls();

}  // namespace testsupport
