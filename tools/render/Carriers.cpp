#include "tools/render/Carriers.h"

#include "tools/render/Errors.h"
#include "tools/render/NumberParsing.h"

#include <array>
#include <cctype>
#include <cmath>
#include <vector>

namespace render {
namespace {

// Peak levels: one saw at 0.5; the triad's three at 0.25 each, so the sum
// stays below 0.75; noise within +-0.5.
constexpr double kSawLevel = 0.5;
constexpr double kChordVoiceLevel = 0.25;
constexpr double kNoiseLevel = 0.5;
constexpr int32_t kTriad[] = {0, 4, 7};  // semitones above the root

double noteHz(int32_t midiNote)
{
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// A sawtooth rising from -1 to 1 once per period; the residual of a
// band-limited step is subtracted in the sample either side of each reset.
class SawOscillator {
public:
    SawOscillator(double frequencyHz, double sampleRateHz) : increment(frequencyHz / sampleRateHz) {}

    double next()
    {
        double value = 2.0 * phase - 1.0 - stepResidual(phase);
        phase += increment;
        if (phase >= 1.0) {
            phase -= 1.0;
        }
        return value;
    }

private:
    double stepResidual(double t) const
    {
        if (t < increment) {
            const double x = t / increment;
            return x + x - x * x - 1.0;
        }
        if (t > 1.0 - increment) {
            const double x = (t - 1.0) / increment;
            return x * x + x + x + 1.0;
        }
        return 0.0;
    }

    double increment;    // cycles per sample
    double phase = 0.0;  // 0..1
};

class SawCarrier final : public SignalSource {
public:
    SawCarrier(const std::vector<double>& frequenciesHz, double peakLevel, double sampleRateHz) : level(peakLevel)
    {
        for (double hz : frequenciesHz) {
            voices.emplace_back(hz, sampleRateHz);
        }
    }

    void fill(float* samples, int32_t frames) override
    {
        for (int32_t i = 0; i < frames; ++i) {
            double sum = 0.0;
            for (SawOscillator& voice : voices) {
                sum += voice.next();
            }
            samples[i] = static_cast<float>(sum * level);
        }
    }

private:
    std::vector<SawOscillator> voices;
    double level;
};

// xorshift64*: the same numbers for the same seed on every machine.
class NoiseCarrier final : public SignalSource {
public:
    explicit NoiseCarrier(uint64_t seed) : state(seed != 0 ? seed : 0x9E3779B97F4A7C15ull) {}

    void fill(float* samples, int32_t frames) override
    {
        for (int32_t i = 0; i < frames; ++i) {
            state ^= state >> 12;
            state ^= state << 25;
            state ^= state >> 27;
            const uint64_t bits = (state * 0x2545F4914F6CDD1Dull) >> 11;  // 53 bits
            const double unit = static_cast<double>(bits) * 0x1.0p-53;    // 0..1
            samples[i] = static_cast<float>((2.0 * unit - 1.0) * kNoiseLevel);
        }
    }

private:
    uint64_t state;
};

[[noreturn]] void reject(const std::string& text, const std::string& why)
{
    throw UsageError("--carrier " + text + ": " + why);
}

}  // namespace

bool parseNote(const std::string& text, int32_t& midiNote)
{
    if (const auto number = parseWholeNumber(text)) {
        if (*number < 0 || *number > 127) {
            return false;
        }
        midiNote = static_cast<int32_t>(*number);
        return true;
    }
    // Semitones above C of the letters A to G.
    constexpr std::array<int32_t, 7> kPitchClass = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (text.empty()) {
        return false;
    }
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G') {
        return false;
    }
    int32_t semitone = kPitchClass[static_cast<std::size_t>(letter - 'A')];
    std::size_t pos = 1;
    if (pos < text.size() && (text[pos] == '#' || text[pos] == 'b')) {
        semitone += text[pos] == '#' ? 1 : -1;
        ++pos;
    }
    const auto octave = parseWholeNumber(text.substr(pos));
    if (!octave || *octave < -1 || *octave > 9) {
        return false;
    }
    const int64_t note = 12 * (*octave + 1) + semitone;
    if (note < 0 || note > 127) {
        return false;
    }
    midiNote = static_cast<int32_t>(note);
    return true;
}

CarrierChoice parseCarrier(const std::string& text)
{
    const auto colon = text.find(':');
    const std::string kind = text.substr(0, colon);
    const bool hasArgument = colon != std::string::npos;
    const std::string argument = hasArgument ? text.substr(colon + 1) : std::string();

    if (kind == "saw") {
        const auto hz = parseRealNumber(argument);
        if (!hasArgument || !hz || *hz <= 0.0) {
            reject(text, "expected saw:FREQ with FREQ a frequency in Hz above 0");
        }
        return {CarrierChoice::Kind::Saw, *hz, 0, text};
    }
    if (kind == "chord") {
        int32_t note = 0;
        if (!hasArgument || !parseNote(argument, note)) {
            reject(text, "expected chord:NOTE with NOTE like C3, A#2, Bb2 or a MIDI number 0..127");
        }
        return {CarrierChoice::Kind::Chord, noteHz(note), 0, text};
    }
    if (kind == "noise") {
        if (!hasArgument) {
            return {CarrierChoice::Kind::Noise, 0.0, 1, text};
        }
        const auto seed = parseWholeNumber(argument);
        if (!seed || *seed < 0) {
            reject(text, "expected noise or noise:SEED with SEED a whole number from 0");
        }
        return {CarrierChoice::Kind::Noise, 0.0, static_cast<uint64_t>(*seed), text};
    }
    reject(text, "unknown carrier (expected saw:FREQ, chord:NOTE or noise)");
}

std::unique_ptr<SignalSource> makeCarrier(const CarrierChoice& choice, double sampleRateHz)
{
    if (choice.kind == CarrierChoice::Kind::Noise) {
        return std::make_unique<NoiseCarrier>(choice.seed);
    }
    std::vector<double> frequenciesHz;
    if (choice.kind == CarrierChoice::Kind::Saw) {
        frequenciesHz.push_back(choice.frequencyHz);
    } else {
        for (int32_t semitones : kTriad) {
            frequenciesHz.push_back(choice.frequencyHz * std::pow(2.0, semitones / 12.0));
        }
    }
    for (double hz : frequenciesHz) {
        if (hz >= 0.5 * sampleRateHz) {
            throw RenderError("--carrier " + choice.text + ": " + std::to_string(std::lround(hz)) +
                              " Hz is not below half the sample rate (" + std::to_string(std::lround(sampleRateHz)) +
                              " Hz)");
        }
    }
    const double level = choice.kind == CarrierChoice::Kind::Saw ? kSawLevel : kChordVoiceLevel;
    return std::make_unique<SawCarrier>(frequenciesHz, level, sampleRateHz);
}

}  // namespace render
