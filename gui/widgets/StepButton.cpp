#include "gui/widgets/StepButton.h"

#include "gui/Bitmap.h"

namespace gui {

StepButton::StepButton(Bitmap* bitmapIn) : bitmap(bitmapIn) {}

void StepButton::draw(DeviceContext& dc)
{
    if (bitmap != nullptr) {
        bitmap->copyTo(dc, 0, 0, width, height, 0, state * height);
    }
}

void StepButton::onEvent(int32_t type, int32_t x, int32_t)
{
    switch (type) {
    case LeftDown:
    case LeftDoubleClick:
        if (2 * static_cast<int64_t>(x) < width) {
            state = kMinusPressed;
            binding.report(-1);
        } else {
            state = kPlusPressed;
            binding.report(1);
        }
        requestRepaint();
        break;
    case LeftUp:
        state = kNeutral;
        binding.report(0);
        requestRepaint();
        break;
    default: break;
    }
}

}  // namespace gui
