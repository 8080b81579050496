#pragma once

#include <optional>

namespace surfaces {

// The rules by which the viewer turns a number the user typed into a stored
// surface parameter. They take numbers, not text: reading the text (locale,
// signs, exponents) is the caller's job, and a text that does not convert is
// the caller's to handle (the density box then uses kFallbackDensity, a beta
// box ignores it).

// The control net of every surface: kNetRows x kNetCols points.
constexpr int kNetRows = 6;
constexpr int kNetCols = 6;

// The parameters of a new viewer and of a command without the option.
constexpr int kDefaultDensity = 36;
constexpr float kDefaultTension = 0.5f;
constexpr float kDefaultBeta1 = 1.0f;
constexpr float kDefaultBeta2 = 0.0f;

// The densities the box takes, and the one that replaces a value outside
// them or a text that is not an integer.
constexpr int kMinDensity = 1;
constexpr int kMaxDensity = 99;
constexpr int kFallbackDensity = 18;

// The largest magnitude of a control point's coordinate that a drag, a typed
// coordinate or a net file may give: the random nets lie within [-1, 1], and
// every evaluator stays finite far beyond this.
constexpr double kMaxNetCoordinate = 1000.0;

// value in kMinDensity..kMaxDensity stays; anything else becomes kFallbackDensity.
int DensityFromValue(long long value);

// What a beta value below its range becomes.
constexpr float kBeta1ForNegative = 1.0f;
constexpr float kBeta1ForZero = 1e-13f;
constexpr float kBeta2ForNegative = 0.0f;

// Beta1 from a typed value: narrowed to the nearest float first, then
//   f < 0 -> 1,   f == 0 -> 1e-13f (beta1 is never zero),   f > 0 -> f.
// nullopt when f is not finite (NaN, infinity, or a value beyond the float
// range): the viewer then keeps its previous Beta1.
std::optional<float> Beta1FromValue(double value);

// Beta2 from a typed value: narrowed to the nearest float first, then
//   f < 0 -> 0,   f >= 0 -> f (a negative zero counts as zero and is kept).
// nullopt when f is not finite, as for beta1.
std::optional<float> Beta2FromValue(double value);

// The Cardinal tension a: a value in [0, 1] stored as the nearest float;
// nullopt outside [0, 1] (NaN included).
std::optional<float> TensionFromValue(double value);

} // namespace surfaces
