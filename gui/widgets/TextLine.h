// One line of status text in a raised panel, drawn in the fixed-pitch font.
// The text is written from host threads and read by the painting GUI thread:
// each setText fills a spare one of three buffers and then publishes it, so a
// paint reads one whole text, and the repaint request that follows every
// setText shows the last text set.
#pragma once

#include "gui/DeviceContext.h"
#include "gui/Widget.h"

#include <memory>
#include <string>

namespace gui {

class TextLine : public Widget {
public:
    // Null or empty initialText gives an empty line.
    TextLine(int32_t capacityIn, const char* initialText);

    void draw(DeviceContext& dc) override;

    // Any thread, no allocation. Keeps at most capacity characters of text
    // (null counts as empty), then requests a repaint.
    void setText(const char* text);
    std::string getText() const;
    int32_t getCapacity() const { return capacity; }

private:
    static constexpr uint32_t kBuffers = 3;
    void store(const char* text);
    // Copies the published text into out (capacity + 1 chars); returns out.
    char* load(char* out) const;

    int32_t capacity;
    Rect rect{0, 0, 0, 0};
    std::unique_ptr<std::atomic<char>[]> buffers;
    std::atomic<uint32_t> nextBuffer{0};
    std::atomic<uint32_t> shownBuffer{0};
    // GUI thread: the text handed to the device context.
    std::unique_ptr<char[]> drawBuffer;
};

}  // namespace gui
