// What the editor needs from the plug-in face that hosts it: the settings to
// show, and a way to change them that the host hears as a gesture. The editor
// knows nothing else of the plug-in; each face implements this once.
#pragma once

#include <cstdint>

namespace editor {

class Controller {
public:
    // Editor's thread (the thread that serves its window), all of them.
    // Parameter indices are 0..119, group * 24 + band.
    virtual int32_t setting(int32_t index) const = 0;
    // Every setSetting lies between a begin and an end of its index; a drag
    // is one gesture from press to release.
    virtual void beginGesture(int32_t index) = 0;
    virtual void setSetting(int32_t index, int32_t setting) = 0;
    virtual void endGesture(int32_t index) = 0;

    // Any thread's changes, the editor's own included: a count that grows
    // with each (the editor compares it at each tick and shows every setting
    // anew when it moved), and the band the status line then describes (-1:
    // none, a blank line).
    virtual uint32_t changeCount() const = 0;
    virtual int32_t lastChangedBand() const = 0;

protected:
    ~Controller() = default;
};

}  // namespace editor
