// The ease curves against an independent single-precision model of their formulas (a float32 emulation
// written apart from the library, values as float bits), at the ends and inside.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "orbkit/actions/OrbEaseMath.h"

namespace {

namespace E = OrbKit::Actions::OrbEaseMath;

// One row of the model table: which curve, at which input, with which result. Both numbers are
// stored as raw 32-bit float patterns, so no decimal literal has to be parsed and rounded on the
// way in, and a signed zero can be written down exactly. The struct stays a plain aggregate so
// that the rows can be brace-initialised and gtest can copy them as test parameters.
struct CurveCase {
    // Serves twice: as the lookup key in Curves(), where the spelling must match an entry exactly,
    // and as the first part of the generated test name, where gtest accepts only letters, digits
    // and underscores. It points at a string literal, so copies of the row stay valid for the
    // whole run.
    const char* curve;
    // Bits of the input. Most decimal fractions have no exact float, so the pattern states which
    // neighbour is meant: 0x3DCCCCCD is 0.10000000149011612, slightly above 0.1, while 0x3E800000
    // is exactly 0.25.
    uint32_t t;
    // Bits of the result. They are turned back into a float before the comparison, so a row
    // holding 0x80000000 (-0.0) also accepts a curve that returns +0.0.
    uint32_t expected;
};

// Rows are grouped by curve, and each of the 31 groups uses the same nine inputs: 0, 0.1, 0.25,
// 0.3, 0.5, 0.6, 0.75, 0.9 and 1, which makes 279 cases. The ends are not 0 and 1 for every curve:
// ExpoIn ends at 0.999 and ExpoInOut starts at 0.00048828125. Values outside [0, 1] are expected
// too, such as 1.25 for ElasticOut at 0.1. A row's position becomes part of its test name, so
// inserting one renames all the cases after it.
const CurveCase kCases[] = {
    {"SineIn", 0x00000000u, 0x00000000u},            // 0.0 -> 0.0
    {"SineIn", 0x3DCCCCCDu, 0x3C49B6C0u},            // 0.10000000149011612 -> 0.01231163740158081
    {"SineIn", 0x3E800000u, 0x3D9BE510u},            // 0.25 -> 0.07612049579620361
    {"SineIn", 0x3E99999Au, 0x3DDF37F8u},            // 0.30000001192092896 -> 0.10899347066879272
    {"SineIn", 0x3F000000u, 0x3E95F61Au},            // 0.5 -> 0.2928932309150696
    {"SineIn", 0x3F19999Au, 0x3ED30DD2u},            // 0.6000000238418579 -> 0.41221481561660767
    {"SineIn", 0x3F400000u, 0x3F1E0876u},            // 0.75 -> 0.6173166036605835
    {"SineIn", 0x3F666666u, 0x3F57F3E9u},            // 0.8999999761581421 -> 0.8435655236244202
    {"SineIn", 0x3F800000u, 0x3F800000u},            // 1.0 -> 1.0
    {"SineOut", 0x00000000u, 0x00000000u},           // 0.0 -> 0.0
    {"SineOut", 0x3DCCCCCDu, 0x3E20305Cu},           // 0.10000000149011612 -> 0.15643447637557983
    {"SineOut", 0x3E800000u, 0x3EC3EF16u},           // 0.25 -> 0.3826834559440613
    {"SineOut", 0x3E99999Au, 0x3EE87173u},           // 0.30000001192092896 -> 0.45399054884910583
    {"SineOut", 0x3F000000u, 0x3F3504F3u},           // 0.5 -> 0.7071067690849304
    {"SineOut", 0x3F19999Au, 0x3F4F1BBEu},           // 0.6000000238418579 -> 0.8090170621871948
    {"SineOut", 0x3F400000u, 0x3F6C835Eu},           // 0.75 -> 0.9238795042037964
    {"SineOut", 0x3F666666u, 0x3F7CD925u},           // 0.8999999761581421 -> 0.9876883625984192
    {"SineOut", 0x3F800000u, 0x3F800000u},           // 1.0 -> 1.0
    {"SineInOut", 0x00000000u, 0x80000000u},         // 0.0 -> -0.0
    {"SineInOut", 0x3DCCCCCDu, 0x3CC878F0u},         // 0.10000000149011612 -> 0.02447172999382019
    {"SineInOut", 0x3E800000u, 0x3E15F61Au},         // 0.25 -> 0.1464466154575348
    {"SineInOut", 0x3E99999Au, 0x3E530DD2u},         // 0.30000001192092896 -> 0.20610740780830383
    {"SineInOut", 0x3F000000u, 0x3F000000u},         // 0.5 -> 0.5
    {"SineInOut", 0x3F19999Au, 0x3F278DE0u},         // 0.6000000238418579 -> 0.6545085906982422
    {"SineInOut", 0x3F400000u, 0x3F5A827Au},         // 0.75 -> 0.8535534143447876
    {"SineInOut", 0x3F666666u, 0x3F79BC38u},         // 0.8999999761581421 -> 0.9755282402038574
    {"SineInOut", 0x3F800000u, 0x3F800000u},         // 1.0 -> 1.0
    {"QuadIn", 0x00000000u, 0x00000000u},            // 0.0 -> 0.0
    {"QuadIn", 0x3DCCCCCDu, 0x3C23D70Bu},            // 0.10000000149011612 -> 0.010000000707805157
    {"QuadIn", 0x3E800000u, 0x3D800000u},            // 0.25 -> 0.0625
    {"QuadIn", 0x3E99999Au, 0x3DB851ECu},            // 0.30000001192092896 -> 0.09000000357627869
    {"QuadIn", 0x3F000000u, 0x3E800000u},            // 0.5 -> 0.25
    {"QuadIn", 0x3F19999Au, 0x3EB851ECu},            // 0.6000000238418579 -> 0.36000001430511475
    {"QuadIn", 0x3F400000u, 0x3F100000u},            // 0.75 -> 0.5625
    {"QuadIn", 0x3F666666u, 0x3F4F5C28u},            // 0.8999999761581421 -> 0.809999942779541
    {"QuadIn", 0x3F800000u, 0x3F800000u},            // 1.0 -> 1.0
    {"QuadOut", 0x00000000u, 0x00000000u},           // 0.0 -> 0.0
    {"QuadOut", 0x3DCCCCCDu, 0x3E428F5Cu},           // 0.10000000149011612 -> 0.1899999976158142
    {"QuadOut", 0x3E800000u, 0x3EE00000u},           // 0.25 -> 0.4375
    {"QuadOut", 0x3E99999Au, 0x3F028F5Du},           // 0.30000001192092896 -> 0.5100000500679016
    {"QuadOut", 0x3F000000u, 0x3F400000u},           // 0.5 -> 0.75
    {"QuadOut", 0x3F19999Au, 0x3F570A3Eu},           // 0.6000000238418579 -> 0.8400000333786011
    {"QuadOut", 0x3F400000u, 0x3F700000u},           // 0.75 -> 0.9375
    {"QuadOut", 0x3F666666u, 0x3F7D70A4u},           // 0.8999999761581421 -> 0.9900000095367432
    {"QuadOut", 0x3F800000u, 0x3F800000u},           // 1.0 -> 1.0
    {"QuadInOut", 0x00000000u, 0x00000000u},         // 0.0 -> 0.0
    {"QuadInOut", 0x3DCCCCCDu, 0x3CA3D70Bu},         // 0.10000000149011612 -> 0.020000001415610313
    {"QuadInOut", 0x3E800000u, 0x3E000000u},         // 0.25 -> 0.125
    {"QuadInOut", 0x3E99999Au, 0x3E3851ECu},         // 0.30000001192092896 -> 0.18000000715255737
    {"QuadInOut", 0x3F000000u, 0x3F000000u},         // 0.5 -> 0.5
    {"QuadInOut", 0x3F19999Au, 0x3F2E147Cu},         // 0.6000000238418579 -> 0.6800000667572021
    {"QuadInOut", 0x3F400000u, 0x3F600000u},         // 0.75 -> 0.875
    {"QuadInOut", 0x3F666666u, 0x3F7AE148u},         // 0.8999999761581421 -> 0.9800000190734863
    {"QuadInOut", 0x3F800000u, 0x3F800000u},         // 1.0 -> 1.0
    {"CubicIn", 0x00000000u, 0x00000000u},           // 0.0 -> 0.0
    {"CubicIn", 0x3DCCCCCDu, 0x3A83126Fu},           // 0.10000000149011612 -> 0.0010000000474974513
    {"CubicIn", 0x3E800000u, 0x3C800000u},           // 0.25 -> 0.015625
    {"CubicIn", 0x3E99999Au, 0x3CDD2F1Cu},           // 0.30000001192092896 -> 0.027000002562999725
    {"CubicIn", 0x3F000000u, 0x3E000000u},           // 0.5 -> 0.125
    {"CubicIn", 0x3F19999Au, 0x3E5D2F1Cu},           // 0.6000000238418579 -> 0.2160000205039978
    {"CubicIn", 0x3F400000u, 0x3ED80000u},           // 0.75 -> 0.421875
    {"CubicIn", 0x3F666666u, 0x3F3A9FBDu},           // 0.8999999761581421 -> 0.7289999127388
    {"CubicIn", 0x3F800000u, 0x3F800000u},           // 1.0 -> 1.0
    {"CubicOut", 0x00000000u, 0x00000000u},          // 0.0 -> 0.0
    {"CubicOut", 0x3DCCCCCDu, 0x3E8AC086u},          // 0.10000000149011612 -> 0.27100008726119995
    {"CubicOut", 0x3E800000u, 0x3F140000u},          // 0.25 -> 0.578125
    {"CubicOut", 0x3E99999Au, 0x3F283127u},          // 0.30000001192092896 -> 0.6570000052452087
    {"CubicOut", 0x3F000000u, 0x3F600000u},          // 0.5 -> 0.875
    {"CubicOut", 0x3F19999Au, 0x3F6F9DB2u},          // 0.6000000238418579 -> 0.9359999895095825
    {"CubicOut", 0x3F400000u, 0x3F7C0000u},          // 0.75 -> 0.984375
    {"CubicOut", 0x3F666666u, 0x3F7FBE77u},          // 0.8999999761581421 -> 0.9990000128746033
    {"CubicOut", 0x3F800000u, 0x3F800000u},          // 1.0 -> 1.0
    {"CubicInOut", 0x00000000u, 0x00000000u},        // 0.0 -> 0.0
    {"CubicInOut", 0x3DCCCCCDu, 0x3B83126Fu},        // 0.10000000149011612 -> 0.004000000189989805
    {"CubicInOut", 0x3E800000u, 0x3D800000u},        // 0.25 -> 0.0625
    {"CubicInOut", 0x3E99999Au, 0x3DDD2F1Cu},        // 0.30000001192092896 -> 0.1080000102519989
    {"CubicInOut", 0x3F000000u, 0x3F000000u},        // 0.5 -> 0.5
    {"CubicInOut", 0x3F19999Au, 0x3F3E76CAu},        // 0.6000000238418579 -> 0.7440000772476196
    {"CubicInOut", 0x3F400000u, 0x3F700000u},        // 0.75 -> 0.9375
    {"CubicInOut", 0x3F666666u, 0x3F7EF9DBu},        // 0.8999999761581421 -> 0.9959999918937683
    {"CubicInOut", 0x3F800000u, 0x3F800000u},        // 1.0 -> 1.0
    {"QuartIn", 0x00000000u, 0x00000000u},           // 0.0 -> 0.0
    {"QuartIn", 0x3DCCCCCDu, 0x38D1B718u},           // 0.10000000149011612 -> 0.00010000000474974513
    {"QuartIn", 0x3E800000u, 0x3B800000u},           // 0.25 -> 0.00390625
    {"QuartIn", 0x3E99999Au, 0x3C04B5DEu},           // 0.30000001192092896 -> 0.008100001141428947
    {"QuartIn", 0x3F000000u, 0x3D800000u},           // 0.5 -> 0.0625
    {"QuartIn", 0x3F19999Au, 0x3E04B5DEu},           // 0.6000000238418579 -> 0.12960001826286316
    {"QuartIn", 0x3F400000u, 0x3EA20000u},           // 0.75 -> 0.31640625
    {"QuartIn", 0x3F666666u, 0x3F27F62Au},           // 0.8999999761581421 -> 0.6560999155044556
    {"QuartIn", 0x3F800000u, 0x3F800000u},           // 1.0 -> 1.0
    {"QuartOut", 0x00000000u, 0x80000000u},          // 0.0 -> -0.0
    {"QuartOut", 0x3DCCCCCDu, 0x3EB013ACu},          // 0.10000000149011612 -> 0.34390008449554443
    {"QuartOut", 0x3E800000u, 0x3F2F0000u},          // 0.25 -> 0.68359375
    {"QuartOut", 0x3E99999Au, 0x3F4288CEu},          // 0.30000001192092896 -> 0.7598999738693237
    {"QuartOut", 0x3F000000u, 0x3F700000u},          // 0.5 -> 0.9375
    {"QuartOut", 0x3F19999Au, 0x3F797247u},          // 0.6000000238418579 -> 0.974399983882904
    {"QuartOut", 0x3F400000u, 0x3F7F0000u},          // 0.75 -> 0.99609375
    {"QuartOut", 0x3F666666u, 0x3F7FF972u},          // 0.8999999761581421 -> 0.9998999834060669
    {"QuartOut", 0x3F800000u, 0x3F800000u},          // 1.0 -> 1.0
    {"QuartInOut", 0x00000000u, 0x00000000u},        // 0.0 -> 0.0
    {"QuartInOut", 0x3DCCCCCDu, 0x3A51B718u},        // 0.10000000149011612 -> 0.000800000037997961
    {"QuartInOut", 0x3E800000u, 0x3D000000u},        // 0.25 -> 0.03125
    {"QuartInOut", 0x3E99999Au, 0x3D84B5DEu},        // 0.30000001192092896 -> 0.06480000913143158
    {"QuartInOut", 0x3F000000u, 0x3F000000u},        // 0.5 -> 0.5
    {"QuartInOut", 0x3F19999Au, 0x3F4B923Bu},        // 0.6000000238418579 -> 0.7952000498771667
    {"QuartInOut", 0x3F400000u, 0x3F780000u},        // 0.75 -> 0.96875
    {"QuartInOut", 0x3F666666u, 0x3F7FCB92u},        // 0.8999999761581421 -> 0.9991999864578247
    {"QuartInOut", 0x3F800000u, 0x3F800000u},        // 1.0 -> 1.0
    {"QuintIn", 0x00000000u, 0x00000000u},           // 0.0 -> 0.0
    {"QuintIn", 0x3DCCCCCDu, 0x3727C5ADu},           // 0.10000000149011612 -> 1.0000000656873453e-05
    {"QuintIn", 0x3E800000u, 0x3A800000u},           // 0.25 -> 0.0009765625
    {"QuintIn", 0x3E99999Au, 0x3B1F40A4u},           // 0.30000001192092896 -> 0.0024300003424286842
    {"QuintIn", 0x3F000000u, 0x3D000000u},           // 0.5 -> 0.03125
    {"QuintIn", 0x3F19999Au, 0x3D9F40A4u},           // 0.6000000238418579 -> 0.0777600109577179
    {"QuintIn", 0x3F400000u, 0x3E730000u},           // 0.75 -> 0.2373046875
    {"QuintIn", 0x3F666666u, 0x3F172A59u},           // 0.8999999761581421 -> 0.59048992395401
    {"QuintIn", 0x3F800000u, 0x3F800000u},           // 1.0 -> 1.0
    {"QuintOut", 0x00000000u, 0x00000000u},          // 0.0 -> 0.0
    {"QuintOut", 0x3DCCCCCDu, 0x3ED1AB4Eu},          // 0.10000000149011612 -> 0.40951007604599
    {"QuintOut", 0x3E800000u, 0x3F434000u},          // 0.25 -> 0.7626953125
    {"QuintOut", 0x3E99999Au, 0x3F54F95Eu},          // 0.30000001192092896 -> 0.8319300413131714
    {"QuintOut", 0x3F000000u, 0x3F780000u},          // 0.5 -> 0.96875
    {"QuintOut", 0x3F19999Au, 0x3F7D60E9u},          // 0.6000000238418579 -> 0.9897599816322327
    {"QuintOut", 0x3F400000u, 0x3F7FC000u},          // 0.75 -> 0.9990234375
    {"QuintOut", 0x3F666666u, 0x3F7FFF58u},          // 0.8999999761581421 -> 0.9999899864196777
    {"QuintOut", 0x3F800000u, 0x3F800000u},          // 1.0 -> 1.0
    {"QuintInOut", 0x00000000u, 0x00000000u},        // 0.0 -> 0.0
    {"QuintInOut", 0x3DCCCCCDu, 0x3927C5ADu},        // 0.10000000149011612 -> 0.00016000001050997525
    {"QuintInOut", 0x3E800000u, 0x3C800000u},        // 0.25 -> 0.015625
    {"QuintInOut", 0x3E99999Au, 0x3D1F40A4u},        // 0.30000001192092896 -> 0.03888000547885895
    {"QuintInOut", 0x3F000000u, 0x3F000000u},        // 0.5 -> 0.5
    {"QuintInOut", 0x3F19999Au, 0x3F560E96u},        // 0.6000000238418579 -> 0.8361600637435913
    {"QuintInOut", 0x3F400000u, 0x3F7C0000u},        // 0.75 -> 0.984375
    {"QuintInOut", 0x3F666666u, 0x3F7FF584u},        // 0.8999999761581421 -> 0.9998400211334229
    {"QuintInOut", 0x3F800000u, 0x3F800000u},        // 1.0 -> 1.0
    {"ExpoIn", 0x00000000u, 0x00000000u},            // 0.0 -> 0.0
    {"ExpoIn", 0x3DCCCCCDu, 0x3A79DB22u},            // 0.10000000149011612 -> 0.0009531249525025487
    {"ExpoIn", 0x3E800000u, 0x3B944057u},            // 0.25 -> 0.004524271469563246
    {"ExpoIn", 0x3E99999Au, 0x3BDF3B64u},            // 0.30000001192092896 -> 0.006812499836087227
    {"ExpoIn", 0x3F000000u, 0x3CF7CED9u},            // 0.5 -> 0.030249999836087227
    {"ExpoIn", 0x3F19999Au, 0x3D7BE76Fu},            // 0.6000000238418579 -> 0.06150000914931297
    {"ExpoIn", 0x3F400000u, 0x3E33FECEu},            // 0.75 -> 0.17577669024467468
    {"ExpoIn", 0x3F666666u, 0x3EFF7CEBu},            // 0.8999999761581421 -> 0.4989999234676361
    {"ExpoIn", 0x3F800000u, 0x3F7FBE77u},            // 1.0 -> 0.9990000128746033
    {"ExpoOut", 0x00000000u, 0x00000000u},           // 0.0 -> 0.0
    {"ExpoOut", 0x3DCCCCCDu, 0x3F000000u},           // 0.10000000149011612 -> 0.5
    {"ExpoOut", 0x3E800000u, 0x3F52BEC3u},           // 0.25 -> 0.8232232928276062
    {"ExpoOut", 0x3E99999Au, 0x3F600000u},           // 0.30000001192092896 -> 0.875
    {"ExpoOut", 0x3F000000u, 0x3F780000u},           // 0.5 -> 0.96875
    {"ExpoOut", 0x3F19999Au, 0x3F7C0000u},           // 0.6000000238418579 -> 0.984375
    {"ExpoOut", 0x3F400000u, 0x3F7E95F6u},           // 0.75 -> 0.9944757223129272
    {"ExpoOut", 0x3F666666u, 0x3F7F8000u},           // 0.8999999761581421 -> 0.998046875
    {"ExpoOut", 0x3F800000u, 0x3F800000u},           // 1.0 -> 1.0
    {"ExpoInOut", 0x00000000u, 0x3A000000u},         // 0.0 -> 0.00048828125
    {"ExpoInOut", 0x3DCCCCCDu, 0x3B000000u},         // 0.10000000149011612 -> 0.001953125
    {"ExpoInOut", 0x3E800000u, 0x3C800000u},         // 0.25 -> 0.015625
    {"ExpoInOut", 0x3E99999Au, 0x3D000001u},         // 0.30000001192092896 -> 0.0312500037252903
    {"ExpoInOut", 0x3F000000u, 0x3F000000u},         // 0.5 -> 0.5
    {"ExpoInOut", 0x3F19999Au, 0x3F600001u},         // 0.6000000238418579 -> 0.8750000596046448
    {"ExpoInOut", 0x3F400000u, 0x3F7C0000u},         // 0.75 -> 0.984375
    {"ExpoInOut", 0x3F666666u, 0x3F7F8000u},         // 0.8999999761581421 -> 0.998046875
    {"ExpoInOut", 0x3F800000u, 0x3F7FE000u},         // 1.0 -> 0.99951171875
    {"CircIn", 0x00000000u, 0x80000000u},            // 0.0 -> -0.0
    {"CircIn", 0x3DCCCCCDu, 0x3BA44080u},            // 0.10000000149011612 -> 0.005012571811676025
    {"CircIn", 0x3E800000u, 0x3D0210A0u},            // 0.25 -> 0.031754136085510254
    {"CircIn", 0x3E99999Au, 0x3D3CAA40u},            // 0.30000001192092896 -> 0.046060800552368164
    {"CircIn", 0x3F000000u, 0x3E0930A4u},            // 0.5 -> 0.1339746117591858
    {"CircIn", 0x3F19999Au, 0x3E4CCCCCu},            // 0.6000000238418579 -> 0.19999998807907104
    {"CircIn", 0x3F400000u, 0x3EAD5806u},            // 0.75 -> 0.3385621905326843
    {"CircIn", 0x3F666666u, 0x3F106984u},            // 0.8999999761581421 -> 0.5641100406646729
    {"CircIn", 0x3F800000u, 0x3F800000u},            // 1.0 -> 1.0
    {"CircOut", 0x00000000u, 0x00000000u},           // 0.0 -> 0.0
    {"CircOut", 0x3DCCCCCDu, 0x3EDF2CF8u},           // 0.10000000149011612 -> 0.43588995933532715
    {"CircOut", 0x3E800000u, 0x3F2953FDu},           // 0.25 -> 0.6614378094673157
    {"CircOut", 0x3E99999Au, 0x3F36D211u},           // 0.30000001192092896 -> 0.7141428589820862
    {"CircOut", 0x3F000000u, 0x3F5DB3D7u},           // 0.5 -> 0.8660253882408142
    {"CircOut", 0x3F19999Au, 0x3F6AA0BDu},           // 0.6000000238418579 -> 0.9165151715278625
    {"CircOut", 0x3F400000u, 0x3F77DEF6u},           // 0.75 -> 0.9682458639144897
    {"CircOut", 0x3F666666u, 0x3F7EB77Fu},           // 0.8999999761581421 -> 0.994987428188324
    {"CircOut", 0x3F800000u, 0x3F800000u},           // 1.0 -> 1.0
    {"CircInOut", 0x00000000u, 0x80000000u},         // 0.0 -> -0.0
    {"CircInOut", 0x3DCCCCCDu, 0x3C258320u},         // 0.10000000149011612 -> 0.010102063417434692
    {"CircInOut", 0x3E800000u, 0x3D8930A4u},         // 0.25 -> 0.0669873058795929
    {"CircInOut", 0x3E99999Au, 0x3DCCCCCCu},         // 0.30000001192092896 -> 0.09999999403953552
    {"CircInOut", 0x3F000000u, 0x3F000000u},         // 0.5 -> 0.5
    {"CircInOut", 0x3F19999Au, 0x3F4CCCCEu},         // 0.6000000238418579 -> 0.8000000715255737
    {"CircInOut", 0x3F400000u, 0x3F6ED9ECu},         // 0.75 -> 0.9330127239227295
    {"CircInOut", 0x3F666666u, 0x3F7D69F4u},         // 0.8999999761581421 -> 0.9898979663848877
    {"CircInOut", 0x3F800000u, 0x3F800000u},         // 1.0 -> 1.0
    {"ElasticIn", 0x00000000u, 0x00000000u},         // 0.0 -> 0.0
    {"ElasticIn", 0x3DCCCCCDu, 0x3B000000u},         // 0.10000000149011612 -> 0.001953125
    {"ElasticIn", 0x3E800000u, 0xBBB504F3u},         // 0.25 -> -0.005524271633476019
    {"ElasticIn", 0x3E99999Au, 0xBB7FFFF5u},         // 0.30000001192092896 -> -0.00390624743886292
    {"ElasticIn", 0x3F000000u, 0xBC800007u},         // 0.5 -> -0.015625013038516045
    {"ElasticIn", 0x3F19999Au, 0xBCFFFFE5u},         // 0.6000000238418579 -> -0.03124994970858097
    {"ElasticIn", 0x3F400000u, 0x3DB504E1u},         // 0.75 -> 0.08838821202516556
    {"ElasticIn", 0x3F666666u, 0xBE800005u},         // 0.8999999761581421 -> -0.25000014901161194
    {"ElasticIn", 0x3F800000u, 0x3F800000u},         // 1.0 -> 1.0
    {"ElasticOut", 0x00000000u, 0x00000000u},        // 0.0 -> 0.0
    {"ElasticOut", 0x3DCCCCCDu, 0x3FA00000u},        // 0.10000000149011612 -> 1.25
    {"ElasticOut", 0x3E800000u, 0x3F695F62u},        // 0.25 -> 0.9116116762161255
    {"ElasticOut", 0x3E99999Au, 0x3F600000u},        // 0.30000001192092896 -> 0.875
    {"ElasticOut", 0x3F000000u, 0x3F820000u},        // 0.5 -> 1.015625
    {"ElasticOut", 0x3F19999Au, 0x3F7C0000u},        // 0.6000000238418579 -> 0.984375
    {"ElasticOut", 0x3F400000u, 0x3F80B505u},        // 0.75 -> 1.0055242776870728
    {"ElasticOut", 0x3F666666u, 0x3F7F8000u},        // 0.8999999761581421 -> 0.998046875
    {"ElasticOut", 0x3F800000u, 0x3F800000u},        // 1.0 -> 1.0
    {"ElasticInOut", 0x00000000u, 0x00000000u},      // 0.0 -> 0.0
    {"ElasticInOut", 0x3DCCCCCDu, 0xBA7FFFE0u},      // 0.10000000149011612 -> -0.0009765606373548508
    {"ElasticInOut", 0x3E800000u, 0xBC000007u},      // 0.25 -> -0.007812506519258022
    {"ElasticInOut", 0x3E99999Au, 0xBC7FFFE5u},      // 0.30000001192092896 -> -0.015624974854290485
    {"ElasticInOut", 0x3F000000u, 0x3F000000u},      // 0.5 -> 0.5
    {"ElasticInOut", 0x3F19999Au, 0x3F87FFFFu},      // 0.6000000238418579 -> 1.0624998807907104
    {"ElasticInOut", 0x3F400000u, 0x3F810000u},      // 0.75 -> 1.0078125
    {"ElasticInOut", 0x3F666666u, 0x3F802000u},      // 0.8999999761581421 -> 1.0009765625
    {"ElasticInOut", 0x3F800000u, 0x3F800000u},      // 1.0 -> 1.0
    {"ElasticInOutZero", 0x00000000u, 0x00000000u},  // 0.0 -> 0.0
    {"ElasticInOutZero", 0x3DCCCCCDu, 0x39B1D0E9u},  // 0.10000000149011612 -> 0.0003391572099644691
    {"ElasticInOutZero", 0x3E800000u, 0x3C441B7Bu},  // 0.25 -> 0.01196944247931242
    {"ElasticInOutZero", 0x3E99999Au, 0x3CC41B7Fu},  // 0.30000001192092896 -> 0.023938892409205437
    {"ElasticInOutZero", 0x3F000000u, 0x3F000000u},  // 0.5 -> 0.5
    {"ElasticInOutZero", 0x3F19999Au, 0x3F8F08FBu},  // 0.6000000238418579 -> 1.1174615621566772
    {"ElasticInOutZero", 0x3F400000u, 0x3F7CEF92u},  // 0.75 -> 0.9880305528640747
    {"ElasticInOutZero", 0x3F666666u, 0x3F7FE9C6u},  // 0.8999999761581421 -> 0.999660849571228
    {"ElasticInOutZero", 0x3F800000u, 0x3F800000u},  // 1.0 -> 1.0
    {"BackIn", 0x00000000u, 0x80000000u},            // 0.0 -> -0.0
    {"BackIn", 0x3DCCCCCDu, 0xBC6A8632u},            // 0.10000000149011612 -> -0.01431422121822834
    {"BackIn", 0x3E800000u, 0xBD835A08u},            // 0.25 -> -0.0641365647315979
    {"BackIn", 0x3E99999Au, 0xBDA43FA9u},            // 0.30000001192092896 -> -0.08019954711198807
    {"BackIn", 0x3F000000u, 0xBDB39AC0u},            // 0.5 -> -0.08769750595092773
    {"BackIn", 0x3F19999Au, 0xBCEDCB1Au},            // 0.6000000238418579 -> -0.029027510434389114
    {"BackIn", 0x3F400000u, 0x3E3AF8F4u},            // 0.75 -> 0.1825903058052063
    {"BackIn", 0x3F666666u, 0x3F17570Bu},            // 0.8999999761581421 -> 0.59117192029953
    {"BackIn", 0x3F800000u, 0x3F800000u},            // 1.0 -> 1.0
    {"BackOut", 0x00000000u, 0x00000000u},           // 0.0 -> 0.0
    {"BackOut", 0x3DCCCCCDu, 0x3ED151EAu},           // 0.10000000149011612 -> 0.40882807970046997
    {"BackOut", 0x3E800000u, 0x3F5141C3u},           // 0.25 -> 0.8174096941947937
    {"BackOut", 0x3E99999Au, 0x3F6839D2u},           // 0.30000001192092896 -> 0.9071322679519653
    {"BackOut", 0x3F000000u, 0x3F8B39ACu},           // 0.5 -> 1.0876975059509277
    {"BackOut", 0x3F19999Au, 0x3F8CB78Eu},           // 0.6000000238418579 -> 1.0993516445159912
    {"BackOut", 0x3F400000u, 0x3F8835A0u},           // 0.75 -> 1.0641365051269531
    {"BackOut", 0x3F666666u, 0x3F81D50Cu},           // 0.8999999761581421 -> 1.0143141746520996
    {"BackOut", 0x3F800000u, 0x3F800000u},           // 1.0 -> 1.0
    {"BackInOut", 0x00000000u, 0x80000000u},         // 0.0 -> -0.0
    {"BackInOut", 0x3DCCCCCDu, 0xBD19AD0Eu},         // 0.10000000149011612 -> -0.03751855343580246
    {"BackInOut", 0x3E800000u, 0xBDCC25FEu},         // 0.25 -> -0.09968183934688568
    {"BackInOut", 0x3E99999Au, 0xBDA17372u},         // 0.30000001192092896 -> -0.07883347570896149
    {"BackInOut", 0x3F000000u, 0x3F000000u},         // 0.5 -> 0.5
    {"BackInOut", 0x3F19999Au, 0x3F68FAA0u},         // 0.6000000238418579 -> 0.9100742340087891
    {"BackInOut", 0x3F400000u, 0x3F8CC260u},         // 0.75 -> 1.0996818542480469
    {"BackInOut", 0x3F666666u, 0x3F84CD69u},         // 0.8999999761581421 -> 1.0375186204910278
    {"BackInOut", 0x3F800000u, 0x3F800000u},         // 1.0 -> 1.0
    {"BounceOut", 0x00000000u, 0x00000000u},         // 0.0 -> 0.0
    {"BounceOut", 0x3DCCCCCDu, 0x3D9AE148u},         // 0.10000000149011612 -> 0.07562500238418579
    {"BounceOut", 0x3E800000u, 0x3EF20000u},         // 0.25 -> 0.47265625
    {"BounceOut", 0x3E99999Au, 0x3F2E3D72u},         // 0.30000001192092896 -> 0.6806250810623169
    {"BounceOut", 0x3F000000u, 0x3F440000u},         // 0.5 -> 0.765625
    {"BounceOut", 0x3F19999Au, 0x3F45C28Fu},         // 0.6000000238418579 -> 0.7724999785423279
    {"BounceOut", 0x3F400000u, 0x3F790000u},         // 0.75 -> 0.97265625
    {"BounceOut", 0x3F666666u, 0x3F7CF5C2u},         // 0.8999999761581421 -> 0.9881249666213989
    {"BounceOut", 0x3F800000u, 0x3F800000u},         // 1.0 -> 1.0
    {"BounceIn", 0x00000000u, 0x00000000u},          // 0.0 -> 0.0
    {"BounceIn", 0x3DCCCCCDu, 0x3C428F80u},          // 0.10000000149011612 -> 0.011875033378601074
    {"BounceIn", 0x3E800000u, 0x3CE00000u},          // 0.25 -> 0.02734375
    {"BounceIn", 0x3E99999Au, 0x3D8E1480u},          // 0.30000001192092896 -> 0.06937503814697266
    {"BounceIn", 0x3F000000u, 0x3E700000u},          // 0.5 -> 0.234375
    {"BounceIn", 0x3F19999Au, 0x3DB851E0u},          // 0.6000000238418579 -> 0.08999991416931152
    {"BounceIn", 0x3F400000u, 0x3F070000u},          // 0.75 -> 0.52734375
    {"BounceIn", 0x3F666666u, 0x3F6CA3D6u},          // 0.8999999761581421 -> 0.9243749380111694
    {"BounceIn", 0x3F800000u, 0x3F800000u},          // 1.0 -> 1.0
    {"BounceInOut", 0x00000000u, 0x00000000u},       // 0.0 -> 0.0
    {"BounceInOut", 0x3DCCCCCDu, 0x3CF5C290u},       // 0.10000000149011612 -> 0.030000001192092896
    {"BounceInOut", 0x3E800000u, 0x3DF00000u},       // 0.25 -> 0.1171875
    {"BounceInOut", 0x3E99999Au, 0x3D3851E0u},       // 0.30000001192092896 -> 0.04499995708465576
    {"BounceInOut", 0x3F000000u, 0x3F000000u},       // 0.5 -> 0.5
    {"BounceInOut", 0x3F19999Au, 0x3F26B853u},       // 0.6000000238418579 -> 0.6512500643730164
    {"BounceInOut", 0x3F400000u, 0x3F620000u},       // 0.75 -> 0.8828125
    {"BounceInOut", 0x3F666666u, 0x3F7851ECu},       // 0.8999999761581421 -> 0.9700000286102295
    {"BounceInOut", 0x3F800000u, 0x3F800000u},       // 1.0 -> 1.0
};

// Gives every curve the same shape, one float in and one float out, so that a single test body can
// run any row of the table. Each name used in kCases needs an entry here; an entry without rows
// would simply not be exercised by the table test.
const std::map<std::string, std::function<float(float)>>& Curves() {
    // Built on the first call and reused by all later cases. Entries given as a bare function name
    // convert to std::function only while that name has a single overload. The elastic curves take
    // a period as well, so lambdas fix it: 0.3 for the three ordinary entries, and 0 for
    // ElasticInOutZero, which has its own rows because the period changes the result (at 0.25,
    // about 0.01197 instead of -0.00781).
    static const std::map<std::string, std::function<float(float)>> curves = {
        {"SineIn", E::SineIn},
        {"SineOut", E::SineOut},
        {"SineInOut", E::SineInOut},
        {"QuadIn", E::QuadIn},
        {"QuadOut", E::QuadOut},
        {"QuadInOut", E::QuadInOut},
        {"CubicIn", E::CubicIn},
        {"CubicOut", E::CubicOut},
        {"CubicInOut", E::CubicInOut},
        {"QuartIn", E::QuartIn},
        {"QuartOut", E::QuartOut},
        {"QuartInOut", E::QuartInOut},
        {"QuintIn", E::QuintIn},
        {"QuintOut", E::QuintOut},
        {"QuintInOut", E::QuintInOut},
        {"ExpoIn", E::ExpoIn},
        {"ExpoOut", E::ExpoOut},
        {"ExpoInOut", E::ExpoInOut},
        {"CircIn", E::CircIn},
        {"CircOut", E::CircOut},
        {"CircInOut", E::CircInOut},
        {"ElasticIn", [](float t) { return E::ElasticIn(t, 0.3f); }},
        {"ElasticOut", [](float t) { return E::ElasticOut(t, 0.3f); }},
        {"ElasticInOut", [](float t) { return E::ElasticInOut(t, 0.3f); }},
        {"ElasticInOutZero", [](float t) { return E::ElasticInOut(t, 0.0f); }},
        {"BackIn", E::BackIn},
        {"BackOut", E::BackOut},
        {"BackInOut", E::BackInOut},
        {"BounceIn", E::BounceIn},
        {"BounceOut", E::BounceOut},
        {"BounceInOut", E::BounceInOut},
    };
    // Returning a reference is sound because the map is a function-local static and outlives the
    // call. It is const, so callers have to look entries up with at() or find(); operator[] would
    // not compile, and so cannot quietly add an empty function for a misspelt name.
    return curves;
}

// Holds no state of its own. It exists to tie the three parts together: TestWithParam supplies
// GetParam(), TEST_P supplies the body, and the instantiation below supplies the rows. Each row
// runs with a fresh fixture object, so cases don't depend on each other or on their order.
class EaseCurveTest : public ::testing::TestWithParam<CurveCase> {};

// Runs once per table row: decodes the two bit patterns, finds the curve by name, calls it and
// compares. For the QuadIn row at 0.25, 0x3E800000 decodes to 0.25, the curve is called with it,
// and the result must equal 0x3D800000, which is 0.0625.
TEST_P(EaseCurveTest, MatchesTheSinglePrecisionModel) {
    // A reference is enough, since gtest keeps the parameter alive for as long as the test body
    // runs.
    const CurveCase& c = GetParam();
    // The bits have to be reinterpreted, not converted. For 0x3F000000, bit_cast gives 0.5,
    // whereas a static_cast would turn the integer into 1056964608.0.
    const float t = std::bit_cast<float>(c.t);
    // No row expects a NaN, so plain equality is a meaningful check. If a curve did return NaN,
    // the comparison would fail, as NaN equals nothing.
    const float expected = std::bit_cast<float>(c.expected);
    // A name missing from the map makes at() throw std::out_of_range, which ends this case as a
    // failure instead of skipping the row unnoticed.
    const float got = Curves().at(c.curve)(t);
    // Exact: the curves' single-precision steps are part of their contract (-0 and 0 are the same value).
    EXPECT_EQ(got, expected) << c.curve << "(" << t << ") = " << got << ", model " << expected;
}

// ValuesIn copies the rows, and the lambda replaces gtest's default numeric suffix with a readable
// one. The first row runs as Table/EaseCurveTest.MatchesTheSinglePrecisionModel/SineIn_0, so a
// filter such as *SineIn_* picks out one curve's cases.
INSTANTIATE_TEST_SUITE_P(Table, EaseCurveTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    // The curve name alone would occur nine times, and gtest requires unique names within a suite,
    // so the index is appended. It counts through the whole table and does not restart per curve:
    // the SineOut rows begin at SineOut_9.
    return std::string(info.param.curve) + "_" + std::to_string(info.index);
});

// Spells out the properties a caller might rely on or trip over, so that they stay fixed even if
// the table is regenerated: ends that miss 0 or 1, ends that are exact, and curves that leave the
// [0, 1] range on the way.
TEST(EaseMathTest, DocumentedEndValues) {
    // The table's inner values follow 2^(10(t - 1)) - 0.001; at 0.5 that is 0.03125 - 0.001 =
    // 0.03025. At 1 the same expression leaves 0.999, and that shortfall is expected here. The
    // expected value is written as a float subtraction so that it is rounded in single precision,
    // giving the same bits as the table's 0x3F7FBE77.
    EXPECT_EQ(E::ExpoIn(1.0f), 1.0f - 0.001f);
    // This is 2^-11, half of 2^-10, so the curve starts slightly above zero. Powers of two like
    // this are exact in a float, so the equality involves no rounding.
    EXPECT_EQ(E::ExpoInOut(0.0f), 0.00048828125f);
    // The mirror image of the start: 1 - 2^-11, also exact in a float. An animation using this
    // curve therefore has to set its final value itself if it must land exactly on the target.
    EXPECT_EQ(E::ExpoInOut(1.0f), 0.99951171875f);
    // Unlike the exponential in-curve, the elastic one has to arrive at exactly 1, with no
    // remainder of its oscillation left over.
    EXPECT_EQ(E::ElasticOut(1.0f, 0.3f), 1.0f);
    // The table uses a zero period only with ElasticInOut, so this is the one place where
    // ElasticIn is called with it.
    EXPECT_EQ(E::ElasticIn(0.0f, 0.0f), 0.0f);  // the ends are exact whatever the period
    // The curve pulls back below its start before moving forward. The table has about -0.0802 for
    // this input, so code that uses the result must accept negative values.
    EXPECT_LT(E::BackIn(0.3f), 0.0f);
    // BackOut mirrors BackIn, as the table rows show: BackOut(0.1) is about 0.4088 and 1 -
    // BackIn(0.9) is the same. At 0.7 that gives roughly 1 + 0.0802, an overshoot past the target.
    // The input 0.7 is not in the table.
    EXPECT_GT(E::BackOut(0.7f), 1.0f);
    // Starting below 1 matters: the last check can only pass if a sampled value really rises above
    // the target.
    float highest = 0.0f;
    // Samples 0.01 to 0.99. The float divisor keeps this from being integer division, which would
    // give 0 for every i. The ends are left out because they return exactly 0 and 1 and could not
    // show an overshoot.
    for (int i = 1; i < 100; ++i) highest = std::fmax(highest, E::ElasticOut(i / 100.0f, 0.3f));
    // The sample at i = 10 alone settles this, since the table puts ElasticOut at 1.25 for 0.1.
    // The check asks only for some overshoot and leaves the exact height to the table.
    EXPECT_GT(highest, 1.0f);
}

}  // namespace

// The sine eases compute their cosine and sine themselves; every float they return must be the one the
// double-precision libm value rounds to. A stride through all floats of [0, 1] (the whole range passes too,
// but takes half a minute), plus the ends and the arguments just past pi/2 and pi that 1.0 maps to.
TEST(EaseMathTest, SineEasesRoundLikeLibm) {
    // The parameter is a float, so a product such as E::Pi * t is rounded to single precision
    // before the cosine is taken. Widening it to double is exact and selects the double overload
    // of std::cos; the result is then rounded to float once. Passing the float straight to
    // std::cos would select the single-precision overload, which may differ in the last bit.
    auto cosOf = [](float x) { return static_cast<float>(std::cos(static_cast<double>(x))); };
    // The same route for the sine: a float argument, a double-precision evaluation, and one
    // rounding at the end.
    auto sinOf = [](float x) { return static_cast<float>(std::sin(static_cast<double>(x))); };
    // Counts inputs, not individual mismatches: an input at which two of the three eases differ
    // adds one.
    int differing = 0;
    // Compares all three sine eases with their reference at one input. It captures by reference so
    // that the three sweeps below add to the same counter.
    auto check = [&](float t) {
        // The form of this expression matters as well as its value. At t = 0 it is -0.5 * (1 - 1),
        // which is -0.0, the 0x80000000 in the SineInOut table row. Rewriting it as 0.5 * (1 -
        // cos) would give +0.0 and fail the bit comparison below.
        const float inOut = -0.5f * (cosOf(E::Pi * t) - 1.0f);
        // Here the subtraction runs the other way, so t = 0 gives 1 - 1 = +0.0, matching the
        // positive zero in the SineIn rows.
        const float in = 1.0f - cosOf(t * E::PiOver2);
        // No further arithmetic follows the sine, so this ease shows the rounding of the sine
        // itself. At 0.5 it is the sine of a quarter of pi, 0.70710677, as in the table.
        const float out = sinOf(t * E::PiOver2);
        // Compares bits instead of values, which is stricter than the table test: here -0.0 and
        // +0.0 count as different.
        if (std::bit_cast<uint32_t>(E::SineInOut(t)) != std::bit_cast<uint32_t>(inOut) ||
            std::bit_cast<uint32_t>(E::SineIn(t)) != std::bit_cast<uint32_t>(in) ||
            std::bit_cast<uint32_t>(E::SineOut(t)) != std::bit_cast<uint32_t>(out)) {
            // ADD_FAILURE does not stop the test, so the sweep goes on and the count stays
            // complete. Only the first five inputs are printed; otherwise a systematic error could
            // produce over a million messages. The increment comes first, so the fifth mismatch is
            // still reported and the sixth is not.
            if (++differing <= 5) ADD_FAILURE() << "t = " << t;
        }
    };
    // For non-negative floats, the bit patterns taken as integers sort in the same order as the
    // values. Counting from 0 up to this pattern, 0x3F800000, therefore visits every float from 0
    // to 1 in ascending order.
    const uint32_t one = std::bit_cast<uint32_t>(1.0f);
    // Takes 1,068,559 samples, evenly spaced in bit patterns and not in value. Each power-of-two
    // interval gets about 8,414 of them, so [0.5, 1) receives only about one in 127 and the rest
    // go to smaller numbers, down to subnormals. The odd stride keeps the low mantissa bits
    // changing. The last sample lies 890 patterns below 1.0, so this loop never reaches 1.0
    // itself.
    for (uint32_t bits = 0; bits <= one; bits += 997) check(std::bit_cast<float>(bits));
    // Checks the top of the range without gaps: 4097 neighbouring floats from 1 - 2^-12
    // (0.999755859375) to 1.0. The comparison has to be <= for 1.0 to be included.
    for (uint32_t bits = one - 4096; bits <= one; ++bits) check(std::bit_cast<float>(bits));
    // Adds the exact quarter points and three inputs outside [0, 1], which the bit loops cannot
    // produce. The eases must follow the sine and cosine there too and not clamp: SineOut(-0.25)
    // has to be about -0.3827, the negative of its value at 0.25.
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, -0.25f, 1.25f, 2.0f}) check(t);
    // Restates the result as a total, which tells a few stray inputs from a general mismatch once
    // the printed list has stopped at five.
    EXPECT_EQ(differing, 0);
}
