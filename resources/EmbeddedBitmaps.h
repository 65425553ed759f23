// The artwork's BMP files as compiled into the module on platforms without
// resource sections, looked up by the same ids as the Windows resources.
#pragma once

#include <cstddef>
#include <cstdint>

namespace resources {

struct EmbeddedBitmap {
    int32_t id;
    const uint8_t* data;
    std::size_t size;
};

// Any thread. Null for an id the module holds no bitmap for.
const EmbeddedBitmap* findEmbeddedBitmap(int32_t id);

}  // namespace resources
