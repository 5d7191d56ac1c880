#pragma once

#include <QList>

// Small generated pieces of music: a pentatonic melody over a drone, each tune with its own
// key, tempo and timbre, so that the demo does not play twelve copies of one beep.
namespace TuneSynth {

constexpr int sampleRate = 44100;

QList<float> render(int seed, double seconds);

} // namespace TuneSynth
