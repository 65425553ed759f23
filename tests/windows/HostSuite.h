// The host side of the module tests, shared by the Windows host (LoadLibraryA)
// and the Linux renderer (dlopen): given the module's entry, it checks what a
// host sees (the descriptor, the default dispatcher answers, the texts) and
// renders every case of the table with both processing entries.
#pragma once

#include "tests/windows/RenderFile.h"
#include "formats/vst2/aeffect.h"

#include <string>

namespace render {

using EntryProc = vst::AEffect*(VST_CALL*)(vst::HostCallback host);

// Counts checks and prints one line per failure (and a summary at the end).
class Report {
public:
    void check(bool ok, const std::string& what, const std::string& detail = {});
    int failed() const { return failures; }
    int passed() const { return passes; }
    void summary(const char* label) const;

private:
    int passes = 0;
    int failures = 0;
};

// Runs every check and render through the entry; the records are what the
// comparison of two builds reads.
void runHostSuite(EntryProc entry, Report& report, std::vector<Record>& records);

// The loaders' common tail: both exports found and one function, then the
// suite, then the file. Returns the process exit code.
int runModule(EntryProc vstPluginMain, EntryProc legacyMain, const char* outputPath, const char* label);

}  // namespace render
