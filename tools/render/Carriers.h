// The built-in carriers, for a voice recording without a carrier file:
//   saw:FREQ    one sawtooth at FREQ Hz
//   chord:NOTE  a major triad of sawtooths (root, major third, fifth); NOTE is a
//               name with octave (C3, A#2, Bb2; C4 = MIDI 60 = middle C) or a
//               MIDI note number 0..127
//   noise[:SEED] white noise, uniform, from a seeded generator (default seed 1)
// The sawtooths are band-limited with a polynomial correction at each reset
// (PolyBLEP): far less aliasing than a naive ramp, not strictly band-limited.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace render {

// Fills a block of mono samples; carriers and file readers alike.
class SignalSource {
public:
    virtual ~SignalSource() = default;
    virtual void fill(float* samples, int32_t frames) = 0;
};

struct CarrierChoice {
    enum class Kind { Saw, Chord, Noise } kind;
    double frequencyHz;  // saw: its frequency; chord: the root's
    uint64_t seed;       // noise only
    std::string text;    // as the user wrote it, for messages
};

// Throws UsageError naming the argument when it is not one of the forms above.
CarrierChoice parseCarrier(const std::string& text);

// MIDI note of "C3", "A#2", "Bb2", "C-1" or "60"; nothing if malformed or
// outside 0..127.
bool parseNote(const std::string& text, int32_t& midiNote);

// Throws RenderError when a frequency of the carrier lies at or above half the
// sample rate.
std::unique_ptr<SignalSource> makeCarrier(const CarrierChoice& choice, double sampleRateHz);

}  // namespace render
