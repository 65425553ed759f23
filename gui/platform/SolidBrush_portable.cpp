// Brushes without a window system: the colour is all there is.
#include "gui/SolidBrush.h"

namespace gui {

SolidBrush::SolidBrush(uint32_t colourValueIn) : colourValue(colourValueIn) {}

SolidBrush::~SolidBrush() = default;

}  // namespace gui
