// Brushes on Windows: one GDI solid brush for the brush's whole life.
#include "gui/SolidBrush.h"

#include <windows.h>

namespace gui {

SolidBrush::SolidBrush(uint32_t colourValueIn)
    : colourValue(colourValueIn), nativeBrush(CreateSolidBrush(static_cast<COLORREF>(colourValueIn)))
{
}

SolidBrush::~SolidBrush()
{
    if (nativeBrush != nullptr) {
        DeleteObject(static_cast<HBRUSH>(nativeBrush));
    }
}

}  // namespace gui
