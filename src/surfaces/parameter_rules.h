#pragma once

#include <optional>

// The rules by which the viewer turns a number the user typed into a stored
// surface parameter. They take numbers, not text: reading the text (locale,
// signs, exponents) is the caller's job, and a text that does not convert is
// the caller's to handle (the density box then uses kFallbackDensity, a beta
// box ignores it).

// Density of a new viewer, and the density that replaces a value outside 1..99
// or a text that is not an integer.
constexpr int kDefaultDensity = 36;
constexpr int kFallbackDensity = 18;

// value in 1..99 stays; anything else becomes kFallbackDensity.
int DensityFromValue(long long value);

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
