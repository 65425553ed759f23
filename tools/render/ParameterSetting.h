// One --set argument: a host value for a parameter index, given either as the
// raw 0..1 value ("97=0.7") or readably by group, band and the setting's own
// unit ("Volume:4=70").
#pragma once

#include <cstdint>
#include <string>

namespace render {

struct ParameterSetting {
    int32_t index;     // 0..119
    float value;       // host value 0..1, passed to setParameter as it stands
    std::string text;  // the argument as the user wrote it, for messages
};

// Throws UsageError naming the argument when it is malformed or out of range:
//   INDEX=VALUE        index 0..119, value a finite number in 0..1
//   GROUP:BAND=SETTING group "active", "SynFreq", "AnaFreq", "Panning" or "Volume";
//                      band 1..24; setting a whole number in the group's range
//                      (0 or 1; grid index 0..200; pan -50..50; volume 0..100)
ParameterSetting parseParameterSetting(const std::string& text);

}  // namespace render
