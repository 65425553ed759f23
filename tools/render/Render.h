// The two jobs of vocoder-render: vocode files, and list the parameters.
#pragma once

#include "tools/render/Options.h"

#include <cstdint>
#include <cstdio>

namespace render {

struct RenderSummary {
    int64_t frames;
    int32_t sampleRateHz;
    float peak;  // the largest sample magnitude of either channel, 1.0 at full scale
};

// Throws UsageError or RenderError; the output file exists only on success. An
// empty modulator, or a plug-in output that is not finite, is a RenderError.
RenderSummary renderFile(const Options& options);

// Applies the steps without any audio and writes the editor's picture.
void writeSnapshotOnly(const Options& options);

// One row per parameter: index, name, band (1..24), host value, display text.
void listParameters(const Options& options, std::FILE* out);

}  // namespace render
