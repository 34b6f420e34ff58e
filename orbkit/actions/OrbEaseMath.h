#pragma once
// The easing curves: Robert Penner's equations in single precision, each a pure function from normalized
// time to eased time (the elastic ones also take the period). Powers of 2, sines and cosines are evaluated
// in double precision on a single-precision argument and rounded back; square roots are single precision.
//
//   float y = OrbEaseMath::BackOut(0.5f);            // overshoots past 1 before settling
//   float e = OrbEaseMath::ElasticOut(0.2f, 0.3f);
//
// Departures from the textbook forms, kept because eased actions rely on them: ExpoIn(1) is 0.999,
// ExpoInOut has no special case at the ends (0.00048828125 at 0, 0.99951171875 at 1), and only
// ElasticInOut replaces a zero period (by 0.45).
namespace OrbKit::Actions::OrbEaseMath {

inline constexpr float PiOver2 = 1.5707964f;
inline constexpr float Pi = 3.1415927f;
inline constexpr float PiX2 = 6.2831855f;

float SineIn(float t);
float SineOut(float t);
float SineInOut(float t);
float QuadIn(float t);
float QuadOut(float t);
float QuadInOut(float t);
float CubicIn(float t);
float CubicOut(float t);
float CubicInOut(float t);
float QuartIn(float t);
float QuartOut(float t);
float QuartInOut(float t);
float QuintIn(float t);
float QuintOut(float t);
float QuintInOut(float t);
float ExpoIn(float t);
float ExpoOut(float t);
float ExpoInOut(float t);
float CircIn(float t);
float CircOut(float t);
float CircInOut(float t);
float ElasticIn(float t, float period);
float ElasticOut(float t, float period);
float ElasticInOut(float t, float period);
float BackIn(float t);
float BackOut(float t);
float BackInOut(float t);
float BounceTime(float t);
float BounceIn(float t);
float BounceOut(float t);
float BounceInOut(float t);

}  // namespace OrbKit::Actions::OrbEaseMath
