#pragma once
// The volume model: a power factor (0..1) heard from a distance (world units) becomes a level in
// decibels by the inverse-square law, then an attenuation in hundredths of a decibel (-10000..0),
// the card's volume unit. Nearer than 30 units a sound is as loud as at 30. A sound attenuated
// below -3000 is not worth playing.
//
// Positional sound is heard by two listener points: each ear gets its own attenuation, and the
// ear farther away hears the sound later, by up to MAXIMUM_PHASE_SHIFT samples.
#include <numbers>

inline constexpr double REFERENCE_INTENSITY = 1e-11;
inline constexpr double MINIMUM_DISTANCE = 30.0;
inline constexpr int AUDIBLE_ATTENUATION = -3000;

// 100 dB over the reference, the loudest level, and the power that gives it at 30 units.
inline constexpr double MAXIMUM_INTENSITY = 1e10 * REFERENCE_INTENSITY;
inline constexpr double MAXIMUM_POWER = MAXIMUM_INTENSITY * 4.0 * std::numbers::pi *
                                        (MINIMUM_DISTANCE * 0.01) * (MINIMUM_DISTANCE * 0.01);
// The time sound takes across the widest spread of the listener points, and that time in samples.
inline constexpr double MAXIMUM_PHASE_TIME = 320.04 / 34350.96;
inline constexpr int MAXIMUM_PHASE_SHIFT = static_cast<int>(MAXIMUM_PHASE_TIME * 22050);
static_assert(MAXIMUM_PHASE_SHIFT == 205);

// The steps of the model, each fatal on a negative argument.
double DecibelsToIntensity(double level);
double IntensityToPower(double intensity, double distance);
double PowerToIntensity(double power, double distance);
double IntensityToDecibels(double intensity);
int VolumeToAttenuation(double level);

// Both attenuations get the same value; true when it is audible. Without a distance the sound is
// heard from 30 units.
bool ComputeVolume(float powerFactor, int& left, int& right);
bool ComputeVolume(float powerFactor, float distance, int& left, int& right);
// One attenuation per ear; true when either is audible.
bool ComputeVolume(float powerFactor, float leftDistance, float rightDistance, int& left,
                   int& right);
