#include "gui/widgets/TextLine.h"

namespace gui {

TextLine::TextLine(int32_t capacityIn, const char* initialText)
    : capacity(capacityIn > 0 ? capacityIn : 0),
      buffers(std::make_unique<std::atomic<char>[]>(kBuffers * (static_cast<std::size_t>(capacity) + 1))),
      drawBuffer(std::make_unique<char[]>(static_cast<std::size_t>(capacity) + 1))
{
    for (std::size_t i = 0; i < kBuffers * (static_cast<std::size_t>(capacity) + 1); ++i) {
        buffers[i].store('\0', std::memory_order_relaxed);
    }
    store(initialText);
}

void TextLine::store(const char* text)
{
    const uint32_t slot = nextBuffer.fetch_add(1, std::memory_order_relaxed) % kBuffers;
    std::atomic<char>* buffer = &buffers[slot * (static_cast<std::size_t>(capacity) + 1)];
    int32_t n = 0;
    if (text != nullptr) {
        for (; n < capacity && text[n] != '\0'; ++n) {
            buffer[n].store(text[n], std::memory_order_relaxed);
        }
    }
    buffer[n].store('\0', std::memory_order_relaxed);
    shownBuffer.store(slot, std::memory_order_release);
}

char* TextLine::load(char* out) const
{
    const uint32_t slot = shownBuffer.load(std::memory_order_acquire);
    const std::atomic<char>* buffer = &buffers[slot * (static_cast<std::size_t>(capacity) + 1)];
    int32_t n = 0;
    for (; n < capacity; ++n) {
        const char c = buffer[n].load(std::memory_order_relaxed);
        if (c == '\0') {
            break;
        }
        out[n] = c;
    }
    out[n] = '\0';
    return out;
}

void TextLine::setText(const char* text)
{
    store(text);
    requestRepaint();
}

std::string TextLine::getText() const
{
    std::string text(static_cast<std::size_t>(capacity) + 1, '\0');
    load(text.data());
    text.resize(text.find('\0'));
    return text;
}

void TextLine::draw(DeviceContext& dc)
{
    rect = Rect{0, 0, width, height};
    dc.drawStatusText(rect, load(drawBuffer.get()));
}

}  // namespace gui
