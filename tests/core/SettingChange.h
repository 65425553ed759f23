// What the exact-comparison tests share: one band setting changed on the
// plug-in (through its host value, as a host does) and on the reference alike,
// and the report of the first sample where two renders part.
#pragma once

#include "tests/core/PluginFixture.h"
#include "tests/core/ReferenceVocoder.h"

#include <bit>
#include <string>
#include <vector>

namespace testing_support {

struct Change {
    int group, band, setting;
};

inline void applyToReference(reference::ReferenceVocoder& ref, const Change& c)
{
    switch (c.group) {
    case core::GroupActive: ref.setActive(c.band, c.setting != 0); break;
    case core::GroupSynFreq: ref.setSynthesisIndex(c.band, c.setting); break;
    case core::GroupAnaFreq: ref.setAnalysisIndex(c.band, c.setting); break;
    case core::GroupPanning: ref.setPan(c.band, c.setting); break;
    default: ref.setVolume(c.band, c.setting); break;
    }
}

inline void applyToBoth(PluginDriver& plugin, reference::ReferenceVocoder& ref, const Change& c)
{
    plugin.set(c.group, c.band, c.setting);
    applyToReference(ref, c);
}

// Empty when the two are equal bit for bit.
inline std::string firstDifference(const std::vector<float>& expected, const std::vector<float>& actual)
{
    for (size_t i = 0; i < expected.size(); ++i) {
        if (std::bit_cast<uint32_t>(expected[i]) != std::bit_cast<uint32_t>(actual[i])) {
            return "sample " + std::to_string(i) + ": reference " + std::to_string(expected[i]) + ", product " +
                   std::to_string(actual[i]);
        }
    }
    return {};
}

}  // namespace testing_support
