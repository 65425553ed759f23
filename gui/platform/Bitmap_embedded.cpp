// Bitmaps on platforms without resource sections: the BMP bytes are compiled
// into the module and decoded once, when the Bitmap is made. A missing id is
// reported with one line on standard error; a plug-in must not pop a modal box
// on a host whose windows it does not own.
#include "gui/Bitmap.h"

#include "gui/BmpDecoder.h"
#include "resources/EmbeddedBitmaps.h"

#include <cstdio>
#include <cstring>

namespace gui {

Bitmap::Bitmap(int32_t resourceId)
{
    const resources::EmbeddedBitmap* resource = resources::findEmbeddedBitmap(resourceId);
    DecodedImage image;
    if (resource == nullptr || !decodeBmp(resource->data, resource->size, image)) {
        std::fputs("qev\n", stderr);
        return;
    }
    width = image.width;
    height = image.height;
    pixelData = std::move(image.pixels);
}

Bitmap::Bitmap(int32_t widthIn, int32_t heightIn, const uint32_t* pixelsIn)
{
    if (widthIn <= 0 || heightIn <= 0 || pixelsIn == nullptr) {
        return;
    }
    width = widthIn;
    height = heightIn;
    pixelData.assign(pixelsIn, pixelsIn + static_cast<std::size_t>(widthIn) *
                                              static_cast<std::size_t>(heightIn));
}

Bitmap::~Bitmap() = default;

const uint32_t* Bitmap::pixels() const
{
    return pixelData.empty() ? nullptr : pixelData.data();
}

}  // namespace gui
