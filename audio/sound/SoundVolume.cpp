/*
 * Turns a power factor and distances into card attenuations. Each distance goes through the same
 * chain: factor to power, power to intensity, intensity to decibels, decibels to attenuation. The
 * ComputeVolume forms check their input, fill in both channels even for a sound too faint to play,
 * and return whether it is worth playing.
 */
#include "audio/sound/SoundVolume.h"

#include "framework/core/FatalError.h"

#include <algorithm>
#include <cmath>

namespace {

void CheckPowerFactor(float powerFactor) {
    // Written as a negated range so that NaN fails too.
    if (!(powerFactor >= 0.0f && powerFactor <= 1.0f))
        FatalErrorWithValue("bad powerFactor parameter to ComputeVolume:", powerFactor);
}

int Attenuation(float powerFactor, float distance) {
    // Power follows the square of the factor: 0.5 leaves a quarter of the power, about 6 dB less,
    // which at 30 units gives -602.
    const double power = MAXIMUM_POWER * powerFactor * powerFactor;
    return VolumeToAttenuation(IntensityToDecibels(PowerToIntensity(power, distance)));
}

} // namespace

double DecibelsToIntensity(double level) {
    if (level < 0.0) FatalError("bad parameter to DecibelsToIntensity");
    return std::pow(10.0, level * 0.1) * REFERENCE_INTENSITY;
}

double IntensityToPower(double intensity, double distance) {
    if (intensity < 0.0 || distance < 0.0) FatalError("bad parameter(s) to IntensityToPower");
    // World units count as centimetres. There is no lower bound here, so this undoes
    // PowerToIntensity only from 30 units up.
    const double metres = distance * 0.01;
    return intensity * 4.0 * std::numbers::pi * metres * metres;
}

double PowerToIntensity(double power, double distance) {
    if (power < 0.0 || distance < 0.0) FatalError("bad parameter(s) to PowerToIntensity");
    // The lower bound also keeps a distance of 0 from dividing by zero.
    const double metres = std::max(distance, MINIMUM_DISTANCE) * 0.01;
    return power / (4.0 * std::numbers::pi * metres * metres);
}

double IntensityToDecibels(double intensity) {
    if (intensity < 0.0) FatalError("bad parameter to IntensityToDecibels");
    // Covers an intensity of 0, whose logarithm is minus infinity; silence thus ends up at -10000.
    if (intensity < REFERENCE_INTENSITY) return 0.0;
    const double level = 10.0 * std::log10(intensity / REFERENCE_INTENSITY);
    if (level < 0.0) FatalError("bad decibel result in IntensityToDecibels");
    return level;
}

int VolumeToAttenuation(double level) {
    if (level < 0.0) FatalError("illegal volume in VolumeToAttenuation");
    // Truncated towards zero: a level just short of a whole hundredth rounds up in loudness.
    const int attenuation = static_cast<int>(-((100.0 - std::min(level, 100.0)) * 100.0));
    if (attenuation < -10000 || attenuation > 0) Fatal("bad volume to attenuation: ", attenuation);
    return attenuation;
}

bool ComputeVolume(float powerFactor, int& left, int& right) {
    return ComputeVolume(powerFactor, static_cast<float>(MINIMUM_DISTANCE), left, right);
}

bool ComputeVolume(float powerFactor, float distance, int& left, int& right) {
    CheckPowerFactor(powerFactor);
    if (!(distance >= 0.0f)) FatalErrorWithValue("bad distance to ComputeVolume:", distance);
    left = right = Attenuation(powerFactor, distance);
    // At full power, 900 units gives -2954 and is worth playing; 1000 units gives -3045 and is
    // not.
    return left >= AUDIBLE_ATTENUATION;
}

bool ComputeVolume(float powerFactor, float leftDistance, float rightDistance, int& left,
                   int& right) {
    CheckPowerFactor(powerFactor);
    if (!(leftDistance >= 0.0f && rightDistance >= 0.0f))
        Fatal("bad distance parameter(s) to ComputeVolume: ", static_cast<double>(leftDistance),
              ' ', static_cast<double>(rightDistance));
    left = Attenuation(powerFactor, leftDistance);
    right = Attenuation(powerFactor, rightDistance);
    // One audible ear is enough; the fainter one keeps its own value, which may lie below the
    // limit.
    return left >= AUDIBLE_ATTENUATION || right >= AUDIBLE_ATTENUATION;
}
