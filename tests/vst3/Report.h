// Counts the test host's checks and prints one line for each: PASS or FAIL
// with the check's name (and, on failure, what was seen); the summary line is
// "N passed, M failed", which scripts/test.sh counts.
#pragma once

#include <cstdio>
#include <string>

namespace vst3test {

class Report {
public:
    void check(bool ok, const std::string& what, const std::string& detail = {})
    {
        if (ok) {
            ++passes;
            std::printf("PASS %s\n", what.c_str());
        } else {
            ++failures;
            std::printf("FAIL %s%s%s\n", what.c_str(), detail.empty() ? "" : ": ", detail.c_str());
        }
        std::fflush(stdout);
    }
    // The process's exit code.
    int summary() const
    {
        std::printf("%d passed, %d failed\n", passes, failures);
        return failures == 0 ? 0 : 1;
    }

private:
    int passes = 0;
    int failures = 0;
};

}  // namespace vst3test
