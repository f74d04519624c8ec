/*
 * Synthesises the game's sound clips from sines and filtered noise, and encodes samples as 16-bit
 * mono WAV. A clip starts as a silent buffer of doubles, and small generators add their bursts,
 * tones and bells into it at given times. SynthesiseClips runs each recipe, lets Finish set the
 * peak level and fade the edges, and converts the result to float. Effect names are matched to
 * recipes by position, so both lists have to keep the same order. Noise seeds are fixed, which
 * makes the noise repeat from run to run.
 */
#include "tools/artgen/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace artgen {

namespace {

// A double, so that dividing a sample index by it gives fractional seconds and not an integer.
constexpr double kRate = kSampleRate;
constexpr double kTwoPi = 2.0 * M_PI;

// Our own tiny generator: the same seed gives the same noise on every machine.
class Noise {
public:
    // Zero is a fixed point of the shifts below and would give a constant output for ever, so a
    // zero seed becomes 1.
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 1u) {}
    double Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // The state runs from 1 to 4294967295, which maps to just above -1 up to exactly 1.
        return (m_state / 4294967295.0) * 2.0 - 1.0;
    }

private:
    std::uint32_t m_state;
};

// RBJ biquad, direct form I.
class Biquad {
public:
    void BandPass(double freq, double q) { Design(freq, q, 0); }
    void LowPass(double freq, double q) { Design(freq, q, 1); }
    void HighPass(double freq, double q) { Design(freq, q, 2); }
    double Run(double x) {
        const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        // The older value has to be moved on before the newer one overwrites it, here and for the
        // outputs below.
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

private:
    void Design(double freq, double q, int kind) {
        // Keeps the centre below half the sample rate, beyond which it would fold back, and above
        // 20 Hz. Only the coefficients change here; the sample history stays, so a filter can
        // glide while it runs without a break in the signal.
        const double w = kTwoPi * std::clamp(freq, 20.0, kRate * 0.45) / kRate;
        // A higher q gives a smaller alpha and a narrower band; q must not be 0.
        const double cs = std::cos(w), alpha = std::sin(w) / (2 * q);
        double b0, b1, b2;
        if (kind == 0) {
            // This band-pass form has a gain of 1 at its centre, so changing q alters the width
            // but not the peak response.
            b0 = alpha; b1 = 0; b2 = -alpha;
        } else if (kind == 1) {
            b0 = (1 - cs) / 2; b1 = 1 - cs; b2 = (1 - cs) / 2;
        } else {
            b0 = (1 + cs) / 2; b1 = -(1 + cs); b2 = (1 + cs) / 2;
        }
        const double a0 = 1 + alpha;
        // Dividing by a0 once here spares Run a division for each sample.
        m_b0 = b0 / a0; m_b1 = b1 / a0; m_b2 = b2 / a0;
        m_a1 = -2 * cs / a0; m_a2 = (1 - alpha) / a0;
    }
    double m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

using Buffer = std::vector<double>;

// The length is rounded down to whole samples. The zeros matter because the generators add to what
// is already there.
Buffer Make(double seconds) { return Buffer(static_cast<std::size_t>(seconds * kRate), 0.0); }

// Attack then exponential decay.
double Env(double t, double attack, double tau) {
    if (t < 0) return 0;
    // With attack 0.004 and tau 0.05 the level reaches 1 at 0.004 s and has dropped to about 0.37
    // at 0.054 s. An attack of 0 never gets to this division.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// A burst of filtered noise; centre may glide from f0 to f1.
void NoiseBurst(Buffer& out, double start, double length, double f0, double f1, double q, double attack,
                double tau, double gain, std::uint32_t seed) {
    // Noise and filter are new for each burst, so its sound depends on its own arguments and not
    // on earlier bursts.
    Noise noise(seed);
    Biquad filter;
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    // Whatever would run past the end of the buffer is cut off, so a late start is allowed.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = i / kRate;
        // The coefficients are refreshed every 32 samples, which is often enough for a smooth
        // glide and saves trigonometry. The first refresh is at i = 0, before any sample is
        // filtered.
        if (i % 32 == 0) filter.BandPass(f0 + (f1 - f0) * std::min(1.0, t / length), q);
        out[first + i] += gain * Env(t, attack, tau) * filter.Run(noise.Next());
    }
}

// A sine with exponential pitch glide.
void Tone(Buffer& out, double start, double length, double f0, double f1, double attack, double tau, double gain) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    double phase = 0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = i / kRate;
        // The pitch moves by equal ratios, as the ear hears it: 900 to 520 passes about 684
        // halfway, not 710. Equal ends give a steady tone. f0 must not be 0.
        const double f = f0 * std::pow(f1 / f0, std::min(1.0, t / length));
        // Summing the phase step by step keeps the wave continuous while f changes; computing it
        // as f * t would bend the glide.
        phase += kTwoPi * f / kRate;
        out[first + i] += gain * Env(t, attack, tau) * std::sin(phase);
    }
}

// A soft FM bell: modulator at ratio x carrier, its index fading faster than the note.
void Bell(Buffer& out, double start, double length, double freq, double gain, double tau, double ratio = 3.5,
          double index = 2.2) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = i / kRate;
        // The modulation fades with about a third of the note's own tau, so the bell strikes
        // bright and rings out as a nearly pure sine.
        const double mod = index * std::exp(-t / (tau * 0.35)) * std::sin(kTwoPi * freq * ratio * t);
        out[first + i] += gain * Env(t, 0.004, tau) * std::sin(kTwoPi * freq * t + mod);
    }
}

// Marimba-like bar: fundamental plus the quickly fading fourth partial and a mallet tick.
void Mallet(Buffer& out, double start, double length, double freq, double gain) {
    Tone(out, start, length, freq, freq, 0.003, 0.20, gain);
    // This partial dies away in 0.035 s against 0.20 s for the fundamental, so it colours the
    // strike and not the ring.
    Tone(out, start, length, freq * 3.93, freq * 3.93, 0.002, 0.035, gain * 0.35);
    Tone(out, start, length, freq * 2.0, freq * 2.0, 0.003, 0.08, gain * 0.18);
    NoiseBurst(out, start, 0.02, freq * 4, freq * 4, 1.5, 0.001, 0.004, gain * 0.5, 77u);
}

// Equal temperament: 12 gives 880 Hz, and 3 gives C5 at about 523 Hz.
double NoteFreq(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

void Finish(Buffer& b, double peak) {
    double top = 0;
    for (double x : b) top = std::max(top, std::abs(x));
    // A silent buffer is left alone, since scaling it would divide by zero.
    if (top > 0) {
        for (double& x : b) x *= peak / top;
    }
    // Short fades keep clip edges click-free.
    const std::size_t in = std::min<std::size_t>(b.size(), 44), out = std::min<std::size_t>(b.size(), 441);
    // Both ramps start at factor 0, so the first and the last sample become exactly 0. The lengths
    // are capped by the buffer size, so a very short or empty clip stays in bounds.
    for (std::size_t i = 0; i < in; ++i) b[i] *= static_cast<double>(i) / in;
    for (std::size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<double>(i) / out;
}

Buffer CardPick() {
    Buffer b = Make(0.09);
    // The gains within a clip only balance its parts against each other; Finish sets the final
    // level.
    NoiseBurst(b, 0, 0.09, 3200, 3800, 0.9, 0.003, 0.016, 1.0, 11u);
    Tone(b, 0, 0.05, 1200, 1500, 0.002, 0.012, 0.15);
    return b;
}

Buffer CardDown() {
    Buffer b = Make(0.13);
    NoiseBurst(b, 0, 0.13, 1400, 900, 0.7, 0.002, 0.022, 1.0, 12u);
    NoiseBurst(b, 0, 0.01, 4200, 4200, 1.2, 0.0005, 0.002, 0.5, 13u);
    Tone(b, 0, 0.12, 180, 120, 0.002, 0.03, 0.35);
    return b;
}

Buffer CardFlick() {
    Buffer b = Make(0.10);
    NoiseBurst(b, 0, 0.10, 1500, 5200, 1.1, 0.010, 0.022, 1.0, 14u);
    return b;
}

Buffer Slide(double length, double centre, std::uint32_t seed) {
    Buffer b = Make(length);
    // Attack and decay both scale with the length: a slide of 0.12 s swells for 0.03 s and then
    // fades.
    NoiseBurst(b, 0, length, centre * 0.8, centre * 1.2, 0.7, length * 0.25, length * 0.25, 1.0, seed);
    // A short tick a little past the middle. It takes the next seed so that its noise differs from
    // the slide's.
    NoiseBurst(b, length * 0.55, 0.02, 4000, 4000, 1.5, 0.0005, 0.003, 0.35, seed + 1);
    return b;
}

void MixIn(Buffer& dst, const Buffer& src, double start, double gain) {
    const auto first = static_cast<std::size_t>(start * kRate);
    for (std::size_t i = 0; i < src.size() && first + i < dst.size(); ++i) dst[first + i] += gain * src[i];
}

Buffer CardDraw3() {
    Buffer b = Make(0.26);
    // Seeds go up by 2 because each Slide uses its seed and the one after it. The last slide
    // starts at 0.11 s and ends at 0.23 s, inside the buffer.
    for (int i = 0; i < 3; ++i) MixIn(b, Slide(0.12, 2200 + 400 * i, 20u + i * 2), i * 0.055, 1.0);
    return b;
}

// A riffle: many little card ticks, quicker and quieter towards the end.
void Riffle(Buffer& b, double start, double length, int ticks, std::uint32_t seed) {
    Noise jitter(seed);
    double t = start;
    for (int i = 0; i < ticks; ++i) {
        const double progress = static_cast<double>(i) / ticks;
        // The gain swells from 0.6 to 1.0 halfway through and sinks back towards 0.6.
        const double gain = 0.6 + 0.4 * std::sin(M_PI * progress);
        NoiseBurst(b, t, 0.03, 3000 + 900 * jitter.Next(), 3000, 1.4, 0.0008, 0.005, gain, seed + 100 + i);
        // The gaps shrink from 1.25 to about 0.75 of the average, which keeps the total near
        // `length`, and each varies by up to 15%. With 30 ticks in 0.62 s they go from about 26 ms
        // to 16 ms before jitter.
        t += (length / ticks) * (1.25 - 0.5 * progress) * (1.0 + 0.15 * jitter.Next());
    }
}

Buffer RefillStock() {
    Buffer b = Make(0.48);
    NoiseBurst(b, 0, 0.42, 900, 2600, 0.6, 0.12, 0.12, 0.5, 30u);
    Riffle(b, 0.02, 0.36, 14, 31u);
    return b;
}

Buffer NewDeal() {
    Buffer b = Make(0.85);
    Riffle(b, 0.0, 0.62, 30, 40u);
    NoiseBurst(b, 0, 0.65, 1200, 2400, 0.5, 0.2, 0.25, 0.35, 41u);
    // The final card lands just after the 0.62 s riffle and, being 0.13 s long, ends at 0.81 s,
    // within the buffer.
    MixIn(b, CardDown(), 0.68, 1.1);
    return b;
}

Buffer TwoBlips(double f0, double f1) {
    Buffer b = Make(0.17);
    Bell(b, 0, 0.17, f0, 0.8, 0.05, 2.0, 0.8);
    // The second note starts while the first still rings and lasts exactly to the end of the clip,
    // 0.055 + 0.115 = 0.17.
    Bell(b, 0.055, 0.115, f1, 0.8, 0.05, 2.0, 0.8);
    return b;
}

Buffer Button() {
    Buffer b = Make(0.07);
    Tone(b, 0, 0.07, 1050, 950, 0.001, 0.012, 1.0);
    Tone(b, 0, 0.07, 2100, 1900, 0.001, 0.006, 0.3);
    NoiseBurst(b, 0, 0.01, 5000, 5000, 1.0, 0.0005, 0.0015, 0.4, 50u);
    return b;
}

Buffer UiMove() {
    Buffer b = Make(0.19);
    Noise noise(60u);
    Biquad filter;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double x = static_cast<double>(i) / b.size();
        if (i % 32 == 0) filter.BandPass(700 + 1900 * x, 0.9);
        // The squared sine rises from 0 and returns to nearly 0, so this whoosh needs no Env.
        b[i] = std::sin(M_PI * x) * std::sin(M_PI * x) * filter.Run(noise.Next());
    }
    return b;
}

Buffer Undo() {
    Buffer b = Make(0.2);
    Tone(b, 0, 0.2, 900, 520, 0.005, 0.06, 1.0);
    Tone(b, 0, 0.2, 1800, 1040, 0.005, 0.03, 0.2);
    return b;
}

Buffer Hint() {
    Buffer b = Make(0.7);
    Bell(b, 0, 0.7, NoteFreq(15), 0.8, 0.22);   // C6
    Bell(b, 0.09, 0.61, NoteFreq(22), 0.7, 0.25);  // G6
    return b;
}

Buffer ErrorFeedback() {
    Buffer b = Make(0.3);
    // Two pulses of 0.12 s, with 0.02 s of silence between them.
    for (double start : {0.0, 0.14}) {
        const auto first = static_cast<std::size_t>(start * kRate);
        const auto count = static_cast<std::size_t>(0.12 * kRate);
        for (std::size_t i = 0; i < count && first + i < b.size(); ++i) {
            const double t = i / kRate;
            // A softened square: warm, low and clearly "no" without being harsh.
            b[first + i] += Env(t, 0.004, 0.04) * std::tanh(2.5 * std::sin(kTwoPi * 165 * t));
        }
    }
    // One filter runs over the finished mix and takes the edge off the upper harmonics that tanh
    // adds.
    Biquad soften;
    soften.LowPass(1800, 0.7);
    for (double& x : b) x = soften.Run(x);
    return b;
}

// Major scale from C5 upwards, one clip per step.
constexpr int kFoundationSteps[13] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21};

Buffer FoundationNote(int step) {
    Buffer b = Make(0.7);
    // The offset 3 moves the scale from A4 to C5. step runs from 0 to 12; step 12 gives 3 + 21 =
    // 24 semitones, or 1760 Hz.
    Mallet(b, 0, 0.7, NoteFreq(3 + kFoundationSteps[step]), 1.0);
    return b;
}

Buffer Win() {
    constexpr double kLength = 3.4;
    Buffer b = Make(kLength);
    struct Note {
        double at;
        int semitone;  // from A4
        double gain;
        double tau;
    };
    // A short fanfare: a rising arpeggio, a turn, then a held C major chord.
    const Note notes[] = {
        {0.00, 3, 0.7, 0.25},  {0.12, 7, 0.7, 0.25},  {0.24, 10, 0.7, 0.25}, {0.36, 15, 0.8, 0.3},
        {0.54, 14, 0.6, 0.2},  {0.66, 15, 0.7, 0.25}, {0.78, 19, 0.8, 0.3},  {0.96, 22, 0.9, 0.45},
        {1.20, 3, 0.5, 0.9},   {1.20, 7, 0.5, 0.9},   {1.20, 10, 0.5, 0.9},  {1.20, 15, 0.7, 0.9},
        {1.20, 27, 0.35, 0.6},
    };
    for (const auto& n : notes) {
        // Each bell may ring to the end of the clip, while the mallet under it only marks the
        // strike and stops after at most 0.6 s.
        Bell(b, n.at, kLength - n.at, NoteFreq(n.semitone), n.gain, n.tau, 2.0, 1.6);
        Mallet(b, n.at, std::min(0.6, kLength - n.at), NoteFreq(n.semitone), n.gain * 0.35);
    }
    // A soft pad under the chord.
    for (int s : {-9, -5, -2}) {
        // The pad enters with the chord at 1.2 s and plays C4, E4 and G4, an octave below the
        // chord's lower notes.
        const auto first = static_cast<std::size_t>(1.2 * kRate);
        for (std::size_t i = first; i < b.size(); ++i) {
            const double t = (i - first) / kRate;
            // A slow rise over 0.25 s keeps the pad from adding an attack of its own.
            const double env = std::min(1.0, t / 0.25) * std::exp(-t / 0.8);
            b[i] += 0.12 * env * std::sin(kTwoPi * NoteFreq(s) * t);
        }
    }
    return b;
}

std::vector<float> ToFloat(const Buffer& b) { return std::vector<float>(b.begin(), b.end()); }

}  // namespace

// The position in this list picks the recipe in SynthesiseClips, so a name added or moved here
// needs the same change there.
const std::vector<std::string>& EffectNames() {
    static const std::vector<std::string> names = {
        "UI Open", "UI Close", "Button", "UI Move", "CardPick_01", "CardDown_01", "CardFlick_01",
        "CardDraw1_01", "CardDraw3_01", "Refill stock 2", "New Deal", "Undo", "Hint", "Error feedback"};
    return names;
}

const std::vector<std::string>& FoundationNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        // Numbers are padded to two digits, from Foundation_01 to Foundation_13.
        for (int i = 1; i <= 13; ++i) list.push_back((i < 10 ? "Foundation_0" : "Foundation_") + std::to_string(i));
        return list;
    }();
    return names;
}

std::vector<SoundClip> SynthesiseClips() {
    // Each entry pairs a recipe with the peak level passed to Finish, in the order of EffectNames.
    const std::vector<std::pair<std::function<Buffer()>, double>> effects = {
        {[] { return TwoBlips(660, 990); }, 0.45},
        {[] { return TwoBlips(990, 660); }, 0.45},
        {Button, 0.45},
        {UiMove, 0.40},
        {CardPick, 0.55},
        {CardDown, 0.65},
        {CardFlick, 0.50},
        {[] { return Slide(0.15, 2500, 70u); }, 0.55},
        {CardDraw3, 0.55},
        {RefillStock, 0.55},
        {NewDeal, 0.60},
        {Undo, 0.45},
        {Hint, 0.50},
        {ErrorFeedback, 0.45},
    };
    std::vector<SoundClip> clips;
    const auto& names = EffectNames();
    for (std::size_t i = 0; i < effects.size(); ++i) {
        Buffer b = effects[i].first();
        // Has to come before the conversion: layered parts can add up to more than 1, which
        // EncodeWav would clip.
        Finish(b, effects[i].second);
        clips.push_back({names[i], ToFloat(b)});
    }
    for (int i = 0; i < 13; ++i) {
        Buffer b = FoundationNote(i);
        // The same peak for all thirteen notes, so the scale does not jump in level from step to
        // step.
        Finish(b, 0.55);
        clips.push_back({FoundationNames()[i], ToFloat(b)});
    }
    Buffer win = Win();
    Finish(win, 0.7);
    clips.push_back({kWinClipName, ToFloat(win)});
    return clips;
}

namespace {
void Put16(std::string& s, std::uint16_t v) {
    // Low byte first, as WAV requires, whatever the host's byte order: 0x1234 is stored as 34 12.
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
}  // namespace

std::string EncodeWav(const std::vector<float>& samples) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string s;
    s.reserve(44 + dataBytes);
    s += "RIFF";
    // This size counts what follows the first 8 bytes, so 44 - 8 = 36 plus the data. Three samples
    // give 6 data bytes, a size of 42 and a file of 50 bytes.
    Put32(s, 36 + dataBytes);
    s += "WAVE";
    s += "fmt ";
    Put32(s, 16);
    Put16(s, 1);  // PCM
    Put16(s, 1);  // mono
    Put32(s, kSampleRate);
    // Bytes per second: one channel of two bytes per sample. The next two fields, 2 bytes per
    // frame and 16 bits per sample, have to agree with it.
    Put32(s, kSampleRate * 2);
    Put16(s, 2);
    Put16(s, 16);
    s += "data";
    Put32(s, dataBytes);
    for (float x : samples) {
        // Clamping first keeps the result within 16 bits: 1.0 gives 32767, -1.0 gives -32767 and
        // 0.5 gives 16384.
        const long v = std::lround(std::clamp(static_cast<double>(x), -1.0, 1.0) * 32767.0);
        // Going through int16_t keeps the two's complement pattern, so -1 is written as FF FF.
        Put16(s, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return s;
}

}  // namespace artgen
