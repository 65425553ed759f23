// A private Xvfb server for one test program: started on a free display
// number (Xvfb reports it through -displayfd), DISPLAY pointed at it, stopped
// at exit. A machine without Xvfb gets a reason instead of a display.
#pragma once

#include <string>

namespace editortest {

class VirtualDisplay {
public:
    // Empty name and a reason if no server could be started.
    static VirtualDisplay& shared();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool running() const { return !name.empty(); }
    const std::string& displayName() const { return name; }
    const std::string& failure() const { return reason; }

private:
    VirtualDisplay();
    int pid = -1;
    std::string name;
    std::string reason;
};

}  // namespace editortest
