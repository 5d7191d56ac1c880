#include "TuneSynth.h"

#include <QRandomGenerator>
#include <cmath>
#include <numbers>

namespace TuneSynth {
namespace {

constexpr double twoPi = 2 * std::numbers::pi;

double noteFrequency(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A plucked, slightly bowed voice: a few harmonics, a quick attack and a long decay.
void addNote(QList<float>& out, qsizetype start, qsizetype length, double frequency, double amplitude,
             double brightness) {
    const qsizetype end = qMin(out.size(), start + length);
    const double attack = 0.012 * sampleRate;
    const double decay = 0.35 + 0.4 * brightness;
    for (qsizetype i = start; i < end; ++i) {
        const double t = double(i - start) / sampleRate;
        const double envelope = qMin(1.0, (i - start) / attack) * std::exp(-t / decay) *
                                qMin(1.0, double(end - i) / (0.02 * sampleRate));
        const double phase = twoPi * frequency * t;
        const double vibrato = 0.003 * std::sin(twoPi * 5.5 * t) * qMin(1.0, t * 2);
        double sample = std::sin(phase * (1 + vibrato));
        sample += brightness * 0.5 * std::sin(2 * phase);
        sample += brightness * 0.25 * std::sin(3 * phase + 0.3);
        sample += 0.12 * std::sin(4 * phase + 0.7);
        out[i] += float(amplitude * envelope * sample);
    }
}

} // namespace

QList<float> render(int seed, double seconds) {
    QRandomGenerator random(quint32(0x7a5e1 + seed * 7919));
    const qsizetype total = qsizetype(seconds * sampleRate);
    QList<float> out(total, 0.0f);

    // Major pentatonic, the scale of most Mongolian folk tunes.
    static constexpr int scale[] = {0, 2, 4, 7, 9};
    const int key = -14 + random.bounded(10); // around C4 to A4
    const double bpm = 72 + random.bounded(48);
    const double beat = 60.0 / bpm;
    const double brightness = 0.3 + 0.6 * random.generateDouble();

    // Drone on the tonic and fifth, swelling slowly: the horse-head fiddle's open strings.
    const double tonic = noteFrequency(key - 24);
    const double fifth = tonic * 1.5;
    for (qsizetype i = 0; i < total; ++i) {
        const double t = double(i) / sampleRate;
        const double swell = 0.6 + 0.4 * std::sin(twoPi * t / (beat * 8));
        out[i] += float(0.07 * swell * (std::sin(twoPi * tonic * t) + 0.6 * std::sin(twoPi * fifth * t)));
    }

    // The melody wanders over two octaves of the scale, in phrases of eight beats that end on
    // the tonic or the fifth.
    int degree = 5;
    double at = 0;
    int beatInPhrase = 0;
    while (at < seconds - beat) {
        const int length = random.bounded(4) == 0 ? 2 : 1;
        if (beatInPhrase + length >= 8) {
            degree = random.bounded(2) == 0 ? 5 : 8;
            beatInPhrase = 0;
        } else {
            degree = qBound(0, degree + int(random.bounded(5)) - 2, 10);
            beatInPhrase += length;
        }
        const int semitones = key + 12 * (degree / 5) + scale[degree % 5];
        const qsizetype start = qsizetype(at * sampleRate);
        addNote(out, start, qsizetype(length * beat * 1.6 * sampleRate), noteFrequency(semitones), 0.28,
                brightness);
        if (random.bounded(3) == 0) // a soft harmony a sixth below now and then
            addNote(out, start, qsizetype(length * beat * sampleRate), noteFrequency(semitones - 9), 0.1,
                    brightness);
        at += length * beat;
    }

    // A little room: one feedback echo, then fade in and out, then normalise.
    const qsizetype echo = qsizetype(0.23 * sampleRate);
    for (qsizetype i = echo; i < total; ++i)
        out[i] += 0.25f * out[i - echo];
    float peak = 0.0001f;
    for (float s : std::as_const(out))
        peak = qMax(peak, std::abs(s));
    const qsizetype fadeIn = qMin<qsizetype>(total, qsizetype(0.05 * sampleRate));
    const qsizetype fadeOut = qMin<qsizetype>(total, qsizetype(qMin(1.5, seconds / 4) * sampleRate));
    for (qsizetype i = 0; i < total; ++i) {
        float gain = 0.8f / peak;
        if (i < fadeIn)
            gain *= float(i) / fadeIn;
        if (i > total - fadeOut)
            gain *= float(total - i) / fadeOut;
        out[i] *= gain;
    }
    return out;
}

} // namespace TuneSynth
