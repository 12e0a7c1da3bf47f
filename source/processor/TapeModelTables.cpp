#include "TapeModelTables.h"

// Measured anchors of the tape model: for every formula and speed, the 81 internal parameters at
// four input levels, quietest (T3) first. Written exactly as measured; do not round or reformat.
// 1.78814e-07f stands for a band gain of practically 0 dB.

namespace TapeModel
{
const float tables[numTables][numEntries] = {
    // table 1: 900 at 15 ips, T3
    {
        1.0f,         // 0 b1 on
        24.12f,       // 1 b1 freq
        1.17f,        // 2 b1 Q
        1.78814e-07f, // 3 b1 gain dB
        0.0f,         // 4 b1 mode
        -21.1f,       // 5 b1 thr dB
        20.0f,        // 6 b1 rel ms
        61.8f,        // 7 b1 att ms
        0.9f,         // 8 b1 knee dB
        1.2f,         // 9 b1 ratio
        120.0f,       // 10 b1 sc LP
        10.0f,        // 11 b1 sc HP
        0.0f,         // 12 b1 solo
        1.0f,         // 13 b2 on
        62.89f,       // 14 b2 freq
        3.58f,        // 15 b2 Q
        1.78814e-07f, // 16 b2 gain dB
        0.0f,         // 17 b2 mode
        -23.0f,       // 18 b2 thr dB
        12.0f,        // 19 b2 rel ms
        182.3f,       // 20 b2 att ms
        0.9f,         // 21 b2 knee dB
        2.3f,         // 22 b2 ratio
        121.27f,      // 23 b2 sc LP
        10.0f,        // 24 b2 sc HP
        0.0f,         // 25 b2 solo
        1.0f,         // 26 b3 on
        143.67f,      // 27 b3 freq
        1.0f,         // 28 b3 Q
        1.78814e-07f, // 29 b3 gain dB
        0.0f,         // 30 b3 mode
        -20.0f,       // 31 b3 thr dB
        42.7f,        // 32 b3 rel ms
        48.1f,        // 33 b3 att ms
        0.9f,         // 34 b3 knee dB
        1.6f,         // 35 b3 ratio
        653.66f,      // 36 b3 sc LP
        60.46f,       // 37 b3 sc HP
        0.0f,         // 38 b3 solo
        1.0f,         // 39 b4 on
        2564.5f,      // 40 b4 freq
        1.56f,        // 41 b4 Q
        -0.2f,        // 42 b4 gain dB
        1.0f,         // 43 b4 mode
        -36.6f,       // 44 b4 thr dB
        7.1f,         // 45 b4 rel ms
        13.6f,        // 46 b4 att ms
        1.7f,         // 47 b4 knee dB
        2.5f,         // 48 b4 ratio
        20000.0f,     // 49 b4 sc LP
        927.24f,      // 50 b4 sc HP
        0.0f,         // 51 b4 solo
        1.0f,         // 52 b5 on
        9210.0f,      // 53 b5 freq
        0.56f,        // 54 b5 Q
        -0.2f,        // 55 b5 gain dB
        1.0f,         // 56 b5 mode
        -23.5f,       // 57 b5 thr dB
        229.1f,       // 58 b5 rel ms
        93.0f,        // 59 b5 att ms
        4.0f,         // 60 b5 knee dB
        3.1f,         // 61 b5 ratio
        20000.0f,     // 62 b5 sc LP
        10.0f,        // 63 b5 sc HP
        0.0f,         // 64 b5 solo
        10.0f,        // 65 wow
        1.0f,         // 66 flutter
        1.0f,         // 67 engine on
        1.0f,         // 68 mid/side on
        3.0f,         // 69 filter mode
        1.14f,        // 70 drive %
        1.0f,         // 71 tone on
        21.7f,        // 72 tone freq
        75.0f,        // 73 tone amount
        1.0f,         // 74 limiter on
        -7.1f,        // 75 lim thr dB
        3.3f,         // 76 lim rel ms
        10.0f,        // 77 drive stages %
        0.38f,        // 78 widener
        0.0f,         // 79 wid. position
        1.0f,         // 80 wid. mode
    },
    // table 2: 900 at 15 ips, T2
    {
        1.0f,         // 0 b1 on
        24.12f,       // 1 b1 freq
        1.17f,        // 2 b1 Q
        1.78814e-07f, // 3 b1 gain dB
        0.0f,         // 4 b1 mode
        -25.1f,       // 5 b1 thr dB
        20.0f,        // 6 b1 rel ms
        61.8f,        // 7 b1 att ms
        0.9f,         // 8 b1 knee dB
        1.2f,         // 9 b1 ratio
        120.0f,       // 10 b1 sc LP
        10.0f,        // 11 b1 sc HP
        0.0f,         // 12 b1 solo
        0.0f,         // 13 b2 on
        43.84f,       // 14 b2 freq
        3.5f,         // 15 b2 Q
        1.78814e-07f, // 16 b2 gain dB
        0.0f,         // 17 b2 mode
        -26.6f,       // 18 b2 thr dB
        12.0f,        // 19 b2 rel ms
        182.3f,       // 20 b2 att ms
        0.9f,         // 21 b2 knee dB
        2.3f,         // 22 b2 ratio
        121.27f,      // 23 b2 sc LP
        20.0f,        // 24 b2 sc HP
        0.0f,         // 25 b2 solo
        1.0f,         // 26 b3 on
        173.79f,      // 27 b3 freq
        1.0f,         // 28 b3 Q
        0.2f,         // 29 b3 gain dB
        0.0f,         // 30 b3 mode
        -20.4f,       // 31 b3 thr dB
        44.8f,        // 32 b3 rel ms
        48.1f,        // 33 b3 att ms
        0.9f,         // 34 b3 knee dB
        1.6f,         // 35 b3 ratio
        678.15f,      // 36 b3 sc LP
        71.64f,       // 37 b3 sc HP
        0.0f,         // 38 b3 solo
        1.0f,         // 39 b4 on
        2615.94f,     // 40 b4 freq
        0.92f,        // 41 b4 Q
        -0.3f,        // 42 b4 gain dB
        1.0f,         // 43 b4 mode
        -20.1f,       // 44 b4 thr dB
        4.3f,         // 45 b4 rel ms
        26.5f,        // 46 b4 att ms
        0.6f,         // 47 b4 knee dB
        4.1f,         // 48 b4 ratio
        20000.0f,     // 49 b4 sc LP
        20.0f,        // 50 b4 sc HP
        0.0f,         // 51 b4 solo
        1.0f,         // 52 b5 on
        9590.0f,      // 53 b5 freq
        0.56f,        // 54 b5 Q
        -0.2f,        // 55 b5 gain dB
        1.0f,         // 56 b5 mode
        -16.1f,       // 57 b5 thr dB
        48.2f,        // 58 b5 rel ms
        24.1f,        // 59 b5 att ms
        4.0f,         // 60 b5 knee dB
        3.1f,         // 61 b5 ratio
        20000.0f,     // 62 b5 sc LP
        10.0f,        // 63 b5 sc HP
        0.0f,         // 64 b5 solo
        9.0f,         // 65 wow
        3.0f,         // 66 flutter
        1.0f,         // 67 engine on
        1.0f,         // 68 mid/side on
        3.0f,         // 69 filter mode
        1.14f,        // 70 drive %
        1.0f,         // 71 tone on
        21.7f,        // 72 tone freq
        75.0f,        // 73 tone amount
        1.0f,         // 74 limiter on
        -4.6f,        // 75 lim thr dB
        3.0f,         // 76 lim rel ms
        11.2f,        // 77 drive stages %
        1.49f,        // 78 widener
        0.0f,         // 79 wid. position
        1.0f,         // 80 wid. mode
    },
    // table 3: 900 at 15 ips, T1
    {
        1.0f,         // 0 b1 on
        26.49f,       // 1 b1 freq
        1.17f,        // 2 b1 Q
        1.78814e-07f, // 3 b1 gain dB
        1.0f,         // 4 b1 mode
        -27.2f,       // 5 b1 thr dB
        18.5f,        // 6 b1 rel ms
        31.4f,        // 7 b1 att ms
        0.9f,         // 8 b1 knee dB
        1.2f,         // 9 b1 ratio
        120.0f,       // 10 b1 sc LP
        10.0f,        // 11 b1 sc HP
        0.0f,         // 12 b1 solo
        1.0f,         // 13 b2 on
        62.89f,       // 14 b2 freq
        3.5f,         // 15 b2 Q
        1.78814e-07f, // 16 b2 gain dB
        0.0f,         // 17 b2 mode
        -26.6f,       // 18 b2 thr dB
        12.0f,        // 19 b2 rel ms
        182.3f,       // 20 b2 att ms
        0.9f,         // 21 b2 knee dB
        2.3f,         // 22 b2 ratio
        121.27f,      // 23 b2 sc LP
        10.0f,        // 24 b2 sc HP
        0.0f,         // 25 b2 solo
        1.0f,         // 26 b3 on
        173.79f,      // 27 b3 freq
        1.0f,         // 28 b3 Q
        0.2f,         // 29 b3 gain dB
        0.0f,         // 30 b3 mode
        -20.4f,       // 31 b3 thr dB
        44.8f,        // 32 b3 rel ms
        48.1f,        // 33 b3 att ms
        0.9f,         // 34 b3 knee dB
        1.6f,         // 35 b3 ratio
        678.15f,      // 36 b3 sc LP
        71.64f,       // 37 b3 sc HP
        0.0f,         // 38 b3 solo
        1.0f,         // 39 b4 on
        2560.0f,      // 40 b4 freq
        0.92f,        // 41 b4 Q
        1.78814e-07f, // 42 b4 gain dB
        1.0f,         // 43 b4 mode
        -20.1f,       // 44 b4 thr dB
        5.4f,         // 45 b4 rel ms
        26.5f,        // 46 b4 att ms
        0.6f,         // 47 b4 knee dB
        4.1f,         // 48 b4 ratio
        20000.0f,     // 49 b4 sc LP
        20.0f,        // 50 b4 sc HP
        0.0f,         // 51 b4 solo
        1.0f,         // 52 b5 on
        9590.0f,      // 53 b5 freq
        0.56f,        // 54 b5 Q
        -0.2f,        // 55 b5 gain dB
        1.0f,         // 56 b5 mode
        -16.1f,       // 57 b5 thr dB
        124.0f,       // 58 b5 rel ms
        93.0f,        // 59 b5 att ms
        4.0f,         // 60 b5 knee dB
        3.1f,         // 61 b5 ratio
        20000.0f,     // 62 b5 sc LP
        10.0f,        // 63 b5 sc HP
        0.0f,         // 64 b5 solo
        10.0f,        // 65 wow
        1.0f,         // 66 flutter
        1.0f,         // 67 engine on
        1.0f,         // 68 mid/side on
        3.0f,         // 69 filter mode
        1.14f,        // 70 drive %
        1.0f,         // 71 tone on
        21.7f,        // 72 tone freq
        70.0f,        // 73 tone amount
        1.0f,         // 74 limiter on
        -2.8f,        // 75 lim thr dB
        3.0f,         // 76 lim rel ms
        14.7f,        // 77 drive stages %
        0.38f,        // 78 widener
        0.0f,         // 79 wid. position
        1.0f,         // 80 wid. mode
    },
    // table 4: 900 at 15 ips, T0
    {
        1.0f,         // 0 b1 on
        26.49f,       // 1 b1 freq
        1.17f,        // 2 b1 Q
        1.78814e-07f, // 3 b1 gain dB
        1.0f,         // 4 b1 mode
        -27.2f,       // 5 b1 thr dB
        18.5f,        // 6 b1 rel ms
        31.4f,        // 7 b1 att ms
        0.9f,         // 8 b1 knee dB
        1.2f,         // 9 b1 ratio
        120.0f,       // 10 b1 sc LP
        10.0f,        // 11 b1 sc HP
        0.0f,         // 12 b1 solo
        1.0f,         // 13 b2 on
        62.89f,       // 14 b2 freq
        3.5f,         // 15 b2 Q
        1.78814e-07f, // 16 b2 gain dB
        0.0f,         // 17 b2 mode
        -26.6f,       // 18 b2 thr dB
        12.0f,        // 19 b2 rel ms
        182.3f,       // 20 b2 att ms
        0.9f,         // 21 b2 knee dB
        2.3f,         // 22 b2 ratio
        121.27f,      // 23 b2 sc LP
        10.0f,        // 24 b2 sc HP
        0.0f,         // 25 b2 solo
        1.0f,         // 26 b3 on
        173.79f,      // 27 b3 freq
        1.0f,         // 28 b3 Q
        0.2f,         // 29 b3 gain dB
        0.0f,         // 30 b3 mode
        -20.4f,       // 31 b3 thr dB
        44.8f,        // 32 b3 rel ms
        48.1f,        // 33 b3 att ms
        0.9f,         // 34 b3 knee dB
        1.6f,         // 35 b3 ratio
        678.15f,      // 36 b3 sc LP
        71.64f,       // 37 b3 sc HP
        0.0f,         // 38 b3 solo
        1.0f,         // 39 b4 on
        2560.0f,      // 40 b4 freq
        0.92f,        // 41 b4 Q
        1.78814e-07f, // 42 b4 gain dB
        1.0f,         // 43 b4 mode
        -20.1f,       // 44 b4 thr dB
        5.4f,         // 45 b4 rel ms
        26.5f,        // 46 b4 att ms
        0.6f,         // 47 b4 knee dB
        4.1f,         // 48 b4 ratio
        20000.0f,     // 49 b4 sc LP
        20.0f,        // 50 b4 sc HP
        0.0f,         // 51 b4 solo
        1.0f,         // 52 b5 on
        9590.0f,      // 53 b5 freq
        0.56f,        // 54 b5 Q
        -0.2f,        // 55 b5 gain dB
        1.0f,         // 56 b5 mode
        -16.1f,       // 57 b5 thr dB
        124.0f,       // 58 b5 rel ms
        93.0f,        // 59 b5 att ms
        4.0f,         // 60 b5 knee dB
        3.1f,         // 61 b5 ratio
        20000.0f,     // 62 b5 sc LP
        10.0f,        // 63 b5 sc HP
        0.0f,         // 64 b5 solo
        10.0f,        // 65 wow
        1.0f,         // 66 flutter
        1.0f,         // 67 engine on
        1.0f,         // 68 mid/side on
        3.0f,         // 69 filter mode
        1.14f,        // 70 drive %
        1.0f,         // 71 tone on
        21.7f,        // 72 tone freq
        70.0f,        // 73 tone amount
        1.0f,         // 74 limiter on
        0.0f,         // 75 lim thr dB
        3.0f,         // 76 lim rel ms
        14.7f,        // 77 drive stages %
        0.38f,        // 78 widener
        0.0f,         // 79 wid. position
        1.0f,         // 80 wid. mode
    },
    // table 5: 900 at 30 ips, T3
    {
        1.0f,         // 0 b1 on
        24.12f,       // 1 b1 freq
        0.93f,        // 2 b1 Q
        1.78814e-07f, // 3 b1 gain dB
        0.0f,         // 4 b1 mode
        -16.0f,       // 5 b1 thr dB
        19.5f,        // 6 b1 rel ms
        27.1f,        // 7 b1 att ms
        0.9f,         // 8 b1 knee dB
        1.2f,         // 9 b1 ratio
        120.0f,       // 10 b1 sc LP
        10.0f,        // 11 b1 sc HP
        0.0f,         // 12 b1 solo
        1.0f,         // 13 b2 on
        85.62f,       // 14 b2 freq
        1.0f,         // 15 b2 Q
        1.78814e-07f, // 16 b2 gain dB
        0.0f,         // 17 b2 mode
        -16.4f,       // 18 b2 thr dB
        81.5f,        // 19 b2 rel ms
        182.3f,       // 20 b2 att ms
        1.2f,         // 21 b2 knee dB
        3.8f,         // 22 b2 ratio
        201.96f,      // 23 b2 sc LP
        40.02f,       // 24 b2 sc HP
        0.0f,         // 25 b2 solo
        1.0f,         // 26 b3 on
        778.14f,      // 27 b3 freq
        1.13f,        // 28 b3 Q
        1.78814e-07f, // 29 b3 gain dB
        0.0f,         // 30 b3 mode
        -16.2f,       // 31 b3 thr dB
        46.7f,        // 32 b3 rel ms
        53.8f,        // 33 b3 att ms
        0.9f,         // 34 b3 knee dB
        1.6f,         // 35 b3 ratio
        2162.0f,      // 36 b3 sc LP
        98.16f,       // 37 b3 sc HP
        0.0f,         // 38 b3 solo
        1.0f,         // 39 b4 on
        2397.46f,     // 40 b4 freq
        1.89f,        // 41 b4 Q
        1.78814e-07f, // 42 b4 gain dB
        0.0f,         // 43 b4 mode
        -18.8f,       // 44 b4 thr dB
        25.9f,        // 45 b4 rel ms
        32.4f,        // 46 b4 att ms
        0.2f,         // 47 b4 knee dB
        4.0f,         // 48 b4 ratio
        20000.0f,     // 49 b4 sc LP
        479.61f,      // 50 b4 sc HP
        0.0f,         // 51 b4 solo
        1.0f,         // 52 b5 on
        9561.79f,     // 53 b5 freq
        1.46f,        // 54 b5 Q
        1.78814e-07f, // 55 b5 gain dB
        0.0f,         // 56 b5 mode
        -9.4f,        // 57 b5 thr dB
        61.5f,        // 58 b5 rel ms
        10.6f,        // 59 b5 att ms
        2.9f,         // 60 b5 knee dB
        3.6f,         // 61 b5 ratio
        20000.0f,     // 62 b5 sc LP
        10.0f,        // 63 b5 sc HP
        0.0f,         // 64 b5 solo
        16.0f,        // 65 wow
        9.0f,         // 66 flutter
        1.0f,         // 67 engine on
        1.0f,         // 68 mid/side on
        4.0f,         // 69 filter mode
        3.98f,        // 70 drive %
        1.0f,         // 71 tone on
        36.6f,        // 72 tone freq
        60.0f,        // 73 tone amount
        1.0f,         // 74 limiter on
        -4.0f,        // 75 lim thr dB
        3.1f,         // 76 lim rel ms
        19.3f,        // 77 drive stages %
        0.2f,         // 78 widener
        0.0f,         // 79 wid. position
        1.0f,         // 80 wid. mode
    },
    // table 6: 900 at 30 ips, T2
    {
        1.0f,         // 0 b1 on
        24.12f,       // 1 b1 freq
        0.93f,        // 2 b1 Q
        1.78814e-07f, // 3 b1 gain dB
        0.0f,         // 4 b1 mode
        -18.0f,       // 5 b1 thr dB
        19.5f,        // 6 b1 rel ms
        27.1f,        // 7 b1 att ms
        0.9f,         // 8 b1 knee dB
        1.2f,         // 9 b1 ratio
        120.0f,       // 10 b1 sc LP
        10.0f,        // 11 b1 sc HP
        0.0f,         // 12 b1 solo
        1.0f,         // 13 b2 on
        79.58f,       // 14 b2 freq
        0.6f,         // 15 b2 Q
        1.78814e-07f, // 16 b2 gain dB
        0.0f,         // 17 b2 mode
        -18.2f,       // 18 b2 thr dB
        81.5f,        // 19 b2 rel ms
        182.3f,       // 20 b2 att ms
        1.2f,         // 21 b2 knee dB
        3.8f,         // 22 b2 ratio
        201.96f,      // 23 b2 sc LP
        40.02f,       // 24 b2 sc HP
        0.0f,         // 25 b2 solo
        1.0f,         // 26 b3 on
        778.14f,      // 27 b3 freq
        1.13f,        // 28 b3 Q
        1.78814e-07f, // 29 b3 gain dB
        0.0f,         // 30 b3 mode
        -16.2f,       // 31 b3 thr dB
        46.9f,        // 32 b3 rel ms
        53.8f,        // 33 b3 att ms
        0.9f,         // 34 b3 knee dB
        1.6f,         // 35 b3 ratio
        2162.0f,      // 36 b3 sc LP
        98.16f,       // 37 b3 sc HP
        0.0f,         // 38 b3 solo
        1.0f,         // 39 b4 on
        2397.46f,     // 40 b4 freq
        1.89f,        // 41 b4 Q
        1.78814e-07f, // 42 b4 gain dB
        0.0f,         // 43 b4 mode
        -18.8f,       // 44 b4 thr dB
        26.5f,        // 45 b4 rel ms
        32.4f,        // 46 b4 att ms
        0.2f,         // 47 b4 knee dB
        4.0f,         // 48 b4 ratio
        20000.0f,     // 49 b4 sc LP
        479.61f,      // 50 b4 sc HP
        0.0f,         // 51 b4 solo
        1.0f,         // 52 b5 on
        9561.79f,     // 53 b5 freq
        1.46f,        // 54 b5 Q
        1.78814e-07f, // 55 b5 gain dB
        0.0f,         // 56 b5 mode
        -9.4f,        // 57 b5 thr dB
        61.5f,        // 58 b5 rel ms
        10.6f,        // 59 b5 att ms
        2.9f,         // 60 b5 knee dB
        3.6f,         // 61 b5 ratio
        20000.0f,     // 62 b5 sc LP
        10.0f,        // 63 b5 sc HP
        0.0f,         // 64 b5 solo
        16.0f,        // 65 wow
        9.0f,         // 66 flutter
        1.0f,         // 67 engine on
        1.0f,         // 68 mid/side on
        4.0f,         // 69 filter mode
        12.94f,       // 70 drive %
        1.0f,         // 71 tone on
        36.6f,        // 72 tone freq
        89.0f,        // 73 tone amount
        1.0f,         // 74 limiter on
        -3.6f,        // 75 lim thr dB
        3.1f,         // 76 lim rel ms
        21.9f,        // 77 drive stages %
        0.19f,        // 78 widener
        0.0f,         // 79 wid. position
        1.0f,         // 80 wid. mode
    },
    // table 7: 900 at 30 ips, T1
    {
        1.0f,         // 0 b1 on
        24.12f,       // 1 b1 freq
        0.93f,        // 2 b1 Q
        1.78814e-07f, // 3 b1 gain dB
        0.0f,         // 4 b1 mode
        -22.0f,       // 5 b1 thr dB
        19.5f,        // 6 b1 rel ms
        27.1f,        // 7 b1 att ms
        0.9f,         // 8 b1 knee dB
        1.2f,         // 9 b1 ratio
        120.0f,       // 10 b1 sc LP
        10.0f,        // 11 b1 sc HP
        0.0f,         // 12 b1 solo
        1.0f,         // 13 b2 on
        79.58f,       // 14 b2 freq
        0.6f,         // 15 b2 Q
        1.78814e-07f, // 16 b2 gain dB
        0.0f,         // 17 b2 mode
        -22.2f,       // 18 b2 thr dB
        81.5f,        // 19 b2 rel ms
        182.3f,       // 20 b2 att ms
        1.2f,         // 21 b2 knee dB
        3.8f,         // 22 b2 ratio
        201.96f,      // 23 b2 sc LP
        40.02f,       // 24 b2 sc HP
        0.0f,         // 25 b2 solo
        1.0f,         // 26 b3 on
        778.14f,      // 27 b3 freq
        1.13f,        // 28 b3 Q
        1.78814e-07f, // 29 b3 gain dB
        0.0f,         // 30 b3 mode
        -20.2f,       // 31 b3 thr dB
        46.9f,        // 32 b3 rel ms
        53.8f,        // 33 b3 att ms
        0.9f,         // 34 b3 knee dB
        1.6f,         // 35 b3 ratio
        2162.0f,      // 36 b3 sc LP
        98.16f,       // 37 b3 sc HP
        0.0f,         // 38 b3 solo
        1.0f,         // 39 b4 on
        2501.06f,     // 40 b4 freq
        1.89f,        // 41 b4 Q
        1.78814e-07f, // 42 b4 gain dB
        0.0f,         // 43 b4 mode
        -19.8f,       // 44 b4 thr dB
        30.2f,        // 45 b4 rel ms
        32.4f,        // 46 b4 att ms
        0.2f,         // 47 b4 knee dB
        4.0f,         // 48 b4 ratio
        20000.0f,     // 49 b4 sc LP
        479.61f,      // 50 b4 sc HP
        0.0f,         // 51 b4 solo
        1.0f,         // 52 b5 on
        9561.79f,     // 53 b5 freq
        1.46f,        // 54 b5 Q
        1.78814e-07f, // 55 b5 gain dB
        0.0f,         // 56 b5 mode
        -13.4f,       // 57 b5 thr dB
        61.5f,        // 58 b5 rel ms
        10.6f,        // 59 b5 att ms
        2.9f,         // 60 b5 knee dB
        3.6f,         // 61 b5 ratio
        20000.0f,     // 62 b5 sc LP
        10.0f,        // 63 b5 sc HP
        0.0f,         // 64 b5 solo
        16.0f,        // 65 wow
        9.0f,         // 66 flutter
        1.0f,         // 67 engine on
        1.0f,         // 68 mid/side on
        4.0f,         // 69 filter mode
        12.94f,       // 70 drive %
        1.0f,         // 71 tone on
        36.6f,        // 72 tone freq
        89.0f,        // 73 tone amount
        1.0f,         // 74 limiter on
        -2.0f,        // 75 lim thr dB
        4.1f,         // 76 lim rel ms
        25.5f,        // 77 drive stages %
        0.19f,        // 78 widener
        0.0f,         // 79 wid. position
        1.0f,         // 80 wid. mode
    },
    // table 8: 900 at 30 ips, T0
    {
        1.0f,         // 0 b1 on
        24.12f,       // 1 b1 freq
        0.93f,        // 2 b1 Q
        1.78814e-07f, // 3 b1 gain dB
        0.0f,         // 4 b1 mode
        -22.0f,       // 5 b1 thr dB
        19.5f,        // 6 b1 rel ms
        27.1f,        // 7 b1 att ms
        0.9f,         // 8 b1 knee dB
        1.2f,         // 9 b1 ratio
        120.0f,       // 10 b1 sc LP
        10.0f,        // 11 b1 sc HP
        0.0f,         // 12 b1 solo
        1.0f,         // 13 b2 on
        79.58f,       // 14 b2 freq
        0.6f,         // 15 b2 Q
        1.78814e-07f, // 16 b2 gain dB
        0.0f,         // 17 b2 mode
        -22.2f,       // 18 b2 thr dB
        81.5f,        // 19 b2 rel ms
        182.3f,       // 20 b2 att ms
        1.2f,         // 21 b2 knee dB
        3.8f,         // 22 b2 ratio
        201.96f,      // 23 b2 sc LP
        40.02f,       // 24 b2 sc HP
        0.0f,         // 25 b2 solo
        1.0f,         // 26 b3 on
        778.14f,      // 27 b3 freq
        1.13f,        // 28 b3 Q
        1.78814e-07f, // 29 b3 gain dB
        0.0f,         // 30 b3 mode
        -20.2f,       // 31 b3 thr dB
        46.9f,        // 32 b3 rel ms
        53.8f,        // 33 b3 att ms
        0.9f,         // 34 b3 knee dB
        1.6f,         // 35 b3 ratio
        2162.0f,      // 36 b3 sc LP
        98.16f,       // 37 b3 sc HP
        0.0f,         // 38 b3 solo
        1.0f,         // 39 b4 on
        2501.06f,     // 40 b4 freq
        1.89f,        // 41 b4 Q
        1.78814e-07f, // 42 b4 gain dB
        0.0f,         // 43 b4 mode
        -19.8f,       // 44 b4 thr dB
        30.2f,        // 45 b4 rel ms
        32.4f,        // 46 b4 att ms
        0.2f,         // 47 b4 knee dB
        4.0f,         // 48 b4 ratio
        20000.0f,     // 49 b4 sc LP
        479.61f,      // 50 b4 sc HP
        0.0f,         // 51 b4 solo
        1.0f,         // 52 b5 on
        9561.79f,     // 53 b5 freq
        1.46f,        // 54 b5 Q
        1.78814e-07f, // 55 b5 gain dB
        0.0f,         // 56 b5 mode
        -13.4f,       // 57 b5 thr dB
        61.5f,        // 58 b5 rel ms
        10.6f,        // 59 b5 att ms
        2.9f,         // 60 b5 knee dB
        3.6f,         // 61 b5 ratio
        20000.0f,     // 62 b5 sc LP
        10.0f,        // 63 b5 sc HP
        0.0f,         // 64 b5 solo
        16.0f,        // 65 wow
        9.0f,         // 66 flutter
        1.0f,         // 67 engine on
        1.0f,         // 68 mid/side on
        4.0f,         // 69 filter mode
        12.94f,       // 70 drive %
        1.0f,         // 71 tone on
        36.6f,        // 72 tone freq
        89.0f,        // 73 tone amount
        1.0f,         // 74 limiter on
        0.0f,         // 75 lim thr dB
        4.1f,         // 76 lim rel ms
        25.5f,        // 77 drive stages %
        0.19f,        // 78 widener
        0.0f,         // 79 wid. position
        1.0f,         // 80 wid. mode
    },
    // table 9: 456 at 15 ips, T3
    {
        1.0f,         // 0 b1 on
        24.12f,       // 1 b1 freq
        0.9f,         // 2 b1 Q
        1.78814e-07f, // 3 b1 gain dB
        1.0f,         // 4 b1 mode
        -25.1f,       // 5 b1 thr dB
        18.3f,        // 6 b1 rel ms
        10.7f,        // 7 b1 att ms
        0.8f,         // 8 b1 knee dB
        1.2f,         // 9 b1 ratio
        120.0f,       // 10 b1 sc LP
        10.0f,        // 11 b1 sc HP
        0.0f,         // 12 b1 solo
        1.0f,         // 13 b2 on
        47.34f,       // 14 b2 freq
        3.5f,         // 15 b2 Q
        0.3f,         // 16 b2 gain dB
        0.0f,         // 17 b2 mode
        -30.2f,       // 18 b2 thr dB
        12.0f,        // 19 b2 rel ms
        182.3f,       // 20 b2 att ms
        0.9f,         // 21 b2 knee dB
        2.3f,         // 22 b2 ratio
        121.27f,      // 23 b2 sc LP
        10.0f,        // 24 b2 sc HP
        0.0f,         // 25 b2 solo
        1.0f,         // 26 b3 on
        178.82f,      // 27 b3 freq
        1.06f,        // 28 b3 Q
        0.4f,         // 29 b3 gain dB
        0.0f,         // 30 b3 mode
        -22.9f,       // 31 b3 thr dB
        60.0f,        // 32 b3 rel ms
        25.7f,        // 33 b3 att ms
        0.9f,         // 34 b3 knee dB
        2.1f,         // 35 b3 ratio
        454.62f,      // 36 b3 sc LP
        98.97f,       // 37 b3 sc HP
        0.0f,         // 38 b3 solo
        1.0f,         // 39 b4 on
        2615.94f,     // 40 b4 freq
        0.89f,        // 41 b4 Q
        -0.2f,        // 42 b4 gain dB
        1.0f,         // 43 b4 mode
        -23.0f,       // 44 b4 thr dB
        4.3f,         // 45 b4 rel ms
        26.5f,        // 46 b4 att ms
        0.6f,         // 47 b4 knee dB
        4.1f,         // 48 b4 ratio
        20000.0f,     // 49 b4 sc LP
        20.0f,        // 50 b4 sc HP
        0.0f,         // 51 b4 solo
        1.0f,         // 52 b5 on
        9911.5f,      // 53 b5 freq
        0.52f,        // 54 b5 Q
        -0.2f,        // 55 b5 gain dB
        1.0f,         // 56 b5 mode
        -18.5f,       // 57 b5 thr dB
        48.2f,        // 58 b5 rel ms
        24.1f,        // 59 b5 att ms
        4.0f,         // 60 b5 knee dB
        3.1f,         // 61 b5 ratio
        20000.0f,     // 62 b5 sc LP
        10.0f,        // 63 b5 sc HP
        0.0f,         // 64 b5 solo
        11.0f,        // 65 wow
        2.0f,         // 66 flutter
        1.0f,         // 67 engine on
        1.0f,         // 68 mid/side on
        3.0f,         // 69 filter mode
        30.45f,       // 70 drive %
        1.0f,         // 71 tone on
        22.1f,        // 72 tone freq
        37.0f,        // 73 tone amount
        1.0f,         // 74 limiter on
        -6.2f,        // 75 lim thr dB
        3.0f,         // 76 lim rel ms
        9.3f,         // 77 drive stages %
        2.24f,        // 78 widener
        1.0f,         // 79 wid. position
        0.0f,         // 80 wid. mode
    },
    // table 10: 456 at 15 ips, T2
    {
        1.0f,         // 0 b1 on
        24.12f,       // 1 b1 freq
        0.9f,         // 2 b1 Q
        1.78814e-07f, // 3 b1 gain dB
        0.0f,         // 4 b1 mode
        -25.1f,       // 5 b1 thr dB
        20.0f,        // 6 b1 rel ms
        61.8f,        // 7 b1 att ms
        0.9f,         // 8 b1 knee dB
        1.2f,         // 9 b1 ratio
        120.0f,       // 10 b1 sc LP
        10.0f,        // 11 b1 sc HP
        0.0f,         // 12 b1 solo
        1.0f,         // 13 b2 on
        43.84f,       // 14 b2 freq
        3.5f,         // 15 b2 Q
        0.2f,         // 16 b2 gain dB
        0.0f,         // 17 b2 mode
        -30.0f,       // 18 b2 thr dB
        12.0f,        // 19 b2 rel ms
        182.3f,       // 20 b2 att ms
        0.9f,         // 21 b2 knee dB
        2.3f,         // 22 b2 ratio
        121.27f,      // 23 b2 sc LP
        10.0f,        // 24 b2 sc HP
        0.0f,         // 25 b2 solo
        1.0f,         // 26 b3 on
        170.0f,       // 27 b3 freq
        1.06f,        // 28 b3 Q
        0.3f,         // 29 b3 gain dB
        0.0f,         // 30 b3 mode
        -18.9f,       // 31 b3 thr dB
        60.0f,        // 32 b3 rel ms
        25.7f,        // 33 b3 att ms
        0.9f,         // 34 b3 knee dB
        2.1f,         // 35 b3 ratio
        561.09f,      // 36 b3 sc LP
        71.64f,       // 37 b3 sc HP
        0.0f,         // 38 b3 solo
        1.0f,         // 39 b4 on
        2615.94f,     // 40 b4 freq
        0.92f,        // 41 b4 Q
        -0.3f,        // 42 b4 gain dB
        1.0f,         // 43 b4 mode
        -19.3f,       // 44 b4 thr dB
        4.3f,         // 45 b4 rel ms
        26.5f,        // 46 b4 att ms
        0.6f,         // 47 b4 knee dB
        4.1f,         // 48 b4 ratio
        20000.0f,     // 49 b4 sc LP
        20.0f,        // 50 b4 sc HP
        0.0f,         // 51 b4 solo
        1.0f,         // 52 b5 on
        9911.5f,      // 53 b5 freq
        0.52f,        // 54 b5 Q
        -0.2f,        // 55 b5 gain dB
        1.0f,         // 56 b5 mode
        -13.9f,       // 57 b5 thr dB
        48.2f,        // 58 b5 rel ms
        24.1f,        // 59 b5 att ms
        4.0f,         // 60 b5 knee dB
        3.1f,         // 61 b5 ratio
        20000.0f,     // 62 b5 sc LP
        10.0f,        // 63 b5 sc HP
        0.0f,         // 64 b5 solo
        10.0f,        // 65 wow
        2.0f,         // 66 flutter
        1.0f,         // 67 engine on
        1.0f,         // 68 mid/side on
        3.0f,         // 69 filter mode
        0.35f,        // 70 drive %
        1.0f,         // 71 tone on
        21.7f,        // 72 tone freq
        39.0f,        // 73 tone amount
        1.0f,         // 74 limiter on
        -4.7f,        // 75 lim thr dB
        3.0f,         // 76 lim rel ms
        7.1f,         // 77 drive stages %
        2.24f,        // 78 widener
        1.0f,         // 79 wid. position
        0.0f,         // 80 wid. mode
    },
    // table 11: 456 at 15 ips, T1
    {
        1.0f,         // 0 b1 on
        24.12f,       // 1 b1 freq
        0.9f,         // 2 b1 Q
        1.78814e-07f, // 3 b1 gain dB
        0.0f,         // 4 b1 mode
        -25.1f,       // 5 b1 thr dB
        20.0f,        // 6 b1 rel ms
        61.8f,        // 7 b1 att ms
        0.9f,         // 8 b1 knee dB
        1.2f,         // 9 b1 ratio
        120.0f,       // 10 b1 sc LP
        10.0f,        // 11 b1 sc HP
        0.0f,         // 12 b1 solo
        1.0f,         // 13 b2 on
        51.05f,       // 14 b2 freq
        3.3f,         // 15 b2 Q
        0.2f,         // 16 b2 gain dB
        0.0f,         // 17 b2 mode
        -30.0f,       // 18 b2 thr dB
        12.0f,        // 19 b2 rel ms
        182.3f,       // 20 b2 att ms
        0.9f,         // 21 b2 knee dB
        2.3f,         // 22 b2 ratio
        121.27f,      // 23 b2 sc LP
        10.0f,        // 24 b2 sc HP
        0.0f,         // 25 b2 solo
        1.0f,         // 26 b3 on
        167.39f,      // 27 b3 freq
        1.03f,        // 28 b3 Q
        0.4f,         // 29 b3 gain dB
        0.0f,         // 30 b3 mode
        -17.9f,       // 31 b3 thr dB
        57.5f,        // 32 b3 rel ms
        25.7f,        // 33 b3 att ms
        0.9f,         // 34 b3 knee dB
        2.1f,         // 35 b3 ratio
        561.09f,      // 36 b3 sc LP
        71.64f,       // 37 b3 sc HP
        0.0f,         // 38 b3 solo
        1.0f,         // 39 b4 on
        2615.94f,     // 40 b4 freq
        0.79f,        // 41 b4 Q
        -0.3f,        // 42 b4 gain dB
        1.0f,         // 43 b4 mode
        -19.6f,       // 44 b4 thr dB
        4.3f,         // 45 b4 rel ms
        26.5f,        // 46 b4 att ms
        0.6f,         // 47 b4 knee dB
        4.1f,         // 48 b4 ratio
        20000.0f,     // 49 b4 sc LP
        20.0f,        // 50 b4 sc HP
        0.0f,         // 51 b4 solo
        1.0f,         // 52 b5 on
        9911.5f,      // 53 b5 freq
        0.52f,        // 54 b5 Q
        -0.2f,        // 55 b5 gain dB
        1.0f,         // 56 b5 mode
        -13.6f,       // 57 b5 thr dB
        48.2f,        // 58 b5 rel ms
        24.1f,        // 59 b5 att ms
        4.0f,         // 60 b5 knee dB
        3.1f,         // 61 b5 ratio
        20000.0f,     // 62 b5 sc LP
        10.0f,        // 63 b5 sc HP
        0.0f,         // 64 b5 solo
        7.0f,         // 65 wow
        2.0f,         // 66 flutter
        1.0f,         // 67 engine on
        1.0f,         // 68 mid/side on
        3.0f,         // 69 filter mode
        0.35f,        // 70 drive %
        1.0f,         // 71 tone on
        21.7f,        // 72 tone freq
        39.0f,        // 73 tone amount
        1.0f,         // 74 limiter on
        -2.6f,        // 75 lim thr dB
        3.1f,         // 76 lim rel ms
        7.9f,         // 77 drive stages %
        2.74f,        // 78 widener
        1.0f,         // 79 wid. position
        0.0f,         // 80 wid. mode
    },
    // table 12: 456 at 15 ips, T0
    {
        1.0f,         // 0 b1 on
        24.12f,       // 1 b1 freq
        0.9f,         // 2 b1 Q
        1.78814e-07f, // 3 b1 gain dB
        0.0f,         // 4 b1 mode
        -25.1f,       // 5 b1 thr dB
        20.0f,        // 6 b1 rel ms
        61.8f,        // 7 b1 att ms
        0.9f,         // 8 b1 knee dB
        1.2f,         // 9 b1 ratio
        120.0f,       // 10 b1 sc LP
        10.0f,        // 11 b1 sc HP
        0.0f,         // 12 b1 solo
        1.0f,         // 13 b2 on
        51.05f,       // 14 b2 freq
        3.3f,         // 15 b2 Q
        0.2f,         // 16 b2 gain dB
        0.0f,         // 17 b2 mode
        -30.0f,       // 18 b2 thr dB
        12.0f,        // 19 b2 rel ms
        182.3f,       // 20 b2 att ms
        0.9f,         // 21 b2 knee dB
        2.3f,         // 22 b2 ratio
        121.27f,      // 23 b2 sc LP
        10.0f,        // 24 b2 sc HP
        0.0f,         // 25 b2 solo
        1.0f,         // 26 b3 on
        167.39f,      // 27 b3 freq
        1.03f,        // 28 b3 Q
        0.4f,         // 29 b3 gain dB
        0.0f,         // 30 b3 mode
        -17.9f,       // 31 b3 thr dB
        57.5f,        // 32 b3 rel ms
        25.7f,        // 33 b3 att ms
        0.9f,         // 34 b3 knee dB
        2.1f,         // 35 b3 ratio
        561.09f,      // 36 b3 sc LP
        71.64f,       // 37 b3 sc HP
        0.0f,         // 38 b3 solo
        1.0f,         // 39 b4 on
        2615.94f,     // 40 b4 freq
        0.79f,        // 41 b4 Q
        -0.3f,        // 42 b4 gain dB
        1.0f,         // 43 b4 mode
        -19.6f,       // 44 b4 thr dB
        4.3f,         // 45 b4 rel ms
        26.5f,        // 46 b4 att ms
        0.6f,         // 47 b4 knee dB
        4.1f,         // 48 b4 ratio
        20000.0f,     // 49 b4 sc LP
        20.0f,        // 50 b4 sc HP
        0.0f,         // 51 b4 solo
        1.0f,         // 52 b5 on
        9911.5f,      // 53 b5 freq
        0.52f,        // 54 b5 Q
        -0.2f,        // 55 b5 gain dB
        1.0f,         // 56 b5 mode
        -13.6f,       // 57 b5 thr dB
        48.2f,        // 58 b5 rel ms
        24.1f,        // 59 b5 att ms
        4.0f,         // 60 b5 knee dB
        3.1f,         // 61 b5 ratio
        20000.0f,     // 62 b5 sc LP
        10.0f,        // 63 b5 sc HP
        0.0f,         // 64 b5 solo
        7.0f,         // 65 wow
        2.0f,         // 66 flutter
        1.0f,         // 67 engine on
        1.0f,         // 68 mid/side on
        3.0f,         // 69 filter mode
        0.35f,        // 70 drive %
        1.0f,         // 71 tone on
        21.7f,        // 72 tone freq
        39.0f,        // 73 tone amount
        1.0f,         // 74 limiter on
        0.0f,         // 75 lim thr dB
        3.1f,         // 76 lim rel ms
        7.9f,         // 77 drive stages %
        2.74f,        // 78 widener
        1.0f,         // 79 wid. position
        0.0f,         // 80 wid. mode
    },
    // table 13: 456 at 30 ips, T3
    {
        1.0f,         // 0 b1 on
        24.31f,       // 1 b1 freq
        0.24f,        // 2 b1 Q
        1.78814e-07f, // 3 b1 gain dB
        0.0f,         // 4 b1 mode
        -18.7f,       // 5 b1 thr dB
        30.6f,        // 6 b1 rel ms
        39.0f,        // 7 b1 att ms
        0.9f,         // 8 b1 knee dB
        1.2f,         // 9 b1 ratio
        120.0f,       // 10 b1 sc LP
        10.0f,        // 11 b1 sc HP
        0.0f,         // 12 b1 solo
        1.0f,         // 13 b2 on
        91.6f,        // 14 b2 freq
        3.69f,        // 15 b2 Q
        0.3f,         // 16 b2 gain dB
        0.0f,         // 17 b2 mode
        -30.8f,       // 18 b2 thr dB
        13.3f,        // 19 b2 rel ms
        182.3f,       // 20 b2 att ms
        0.9f,         // 21 b2 knee dB
        2.3f,         // 22 b2 ratio
        121.27f,      // 23 b2 sc LP
        10.0f,        // 24 b2 sc HP
        0.0f,         // 25 b2 solo
        1.0f,         // 26 b3 on
        170.0f,       // 27 b3 freq
        1.21f,        // 28 b3 Q
        0.5f,         // 29 b3 gain dB
        0.0f,         // 30 b3 mode
        -21.1f,       // 31 b3 thr dB
        60.0f,        // 32 b3 rel ms
        25.7f,        // 33 b3 att ms
        0.9f,         // 34 b3 knee dB
        2.1f,         // 35 b3 ratio
        561.09f,      // 36 b3 sc LP
        71.64f,       // 37 b3 sc HP
        0.0f,         // 38 b3 solo
        1.0f,         // 39 b4 on
        2615.94f,     // 40 b4 freq
        0.92f,        // 41 b4 Q
        -0.2f,        // 42 b4 gain dB
        1.0f,         // 43 b4 mode
        -22.6f,       // 44 b4 thr dB
        4.3f,         // 45 b4 rel ms
        26.5f,        // 46 b4 att ms
        0.6f,         // 47 b4 knee dB
        4.1f,         // 48 b4 ratio
        20000.0f,     // 49 b4 sc LP
        20.0f,        // 50 b4 sc HP
        0.0f,         // 51 b4 solo
        1.0f,         // 52 b5 on
        11000.0f,     // 53 b5 freq
        0.4f,         // 54 b5 Q
        1.78814e-07f, // 55 b5 gain dB
        0.0f,         // 56 b5 mode
        -19.1f,       // 57 b5 thr dB
        17.9f,        // 58 b5 rel ms
        5.1f,         // 59 b5 att ms
        6.8f,         // 60 b5 knee dB
        3.1f,         // 61 b5 ratio
        20000.0f,     // 62 b5 sc LP
        15.3f,        // 63 b5 sc HP
        0.0f,         // 64 b5 solo
        6.0f,         // 65 wow
        3.0f,         // 66 flutter
        1.0f,         // 67 engine on
        1.0f,         // 68 mid/side on
        3.0f,         // 69 filter mode
        0.35f,        // 70 drive %
        1.0f,         // 71 tone on
        31.3f,        // 72 tone freq
        39.0f,        // 73 tone amount
        1.0f,         // 74 limiter on
        -6.2f,        // 75 lim thr dB
        3.1f,         // 76 lim rel ms
        3.0f,         // 77 drive stages %
        2.84f,        // 78 widener
        0.0f,         // 79 wid. position
        0.0f,         // 80 wid. mode
    },
    // table 14: 456 at 30 ips, T2
    {
        1.0f,         // 0 b1 on
        24.12f,       // 1 b1 freq
        0.9f,         // 2 b1 Q
        1.78814e-07f, // 3 b1 gain dB
        0.0f,         // 4 b1 mode
        -25.1f,       // 5 b1 thr dB
        20.0f,        // 6 b1 rel ms
        61.8f,        // 7 b1 att ms
        0.9f,         // 8 b1 knee dB
        1.2f,         // 9 b1 ratio
        120.0f,       // 10 b1 sc LP
        10.0f,        // 11 b1 sc HP
        0.0f,         // 12 b1 solo
        1.0f,         // 13 b2 on
        91.6f,        // 14 b2 freq
        3.46f,        // 15 b2 Q
        0.3f,         // 16 b2 gain dB
        0.0f,         // 17 b2 mode
        -31.6f,       // 18 b2 thr dB
        12.0f,        // 19 b2 rel ms
        182.3f,       // 20 b2 att ms
        0.9f,         // 21 b2 knee dB
        2.4f,         // 22 b2 ratio
        121.27f,      // 23 b2 sc LP
        10.0f,        // 24 b2 sc HP
        0.0f,         // 25 b2 solo
        1.0f,         // 26 b3 on
        180.72f,      // 27 b3 freq
        1.37f,        // 28 b3 Q
        0.5f,         // 29 b3 gain dB
        0.0f,         // 30 b3 mode
        -20.7f,       // 31 b3 thr dB
        44.1f,        // 32 b3 rel ms
        21.9f,        // 33 b3 att ms
        0.9f,         // 34 b3 knee dB
        2.1f,         // 35 b3 ratio
        561.09f,      // 36 b3 sc LP
        71.64f,       // 37 b3 sc HP
        0.0f,         // 38 b3 solo
        1.0f,         // 39 b4 on
        2615.94f,     // 40 b4 freq
        0.92f,        // 41 b4 Q
        -0.2f,        // 42 b4 gain dB
        1.0f,         // 43 b4 mode
        -19.5f,       // 44 b4 thr dB
        4.3f,         // 45 b4 rel ms
        26.5f,        // 46 b4 att ms
        0.6f,         // 47 b4 knee dB
        4.1f,         // 48 b4 ratio
        20000.0f,     // 49 b4 sc LP
        20.0f,        // 50 b4 sc HP
        0.0f,         // 51 b4 solo
        1.0f,         // 52 b5 on
        11000.0f,     // 53 b5 freq
        0.4f,         // 54 b5 Q
        0.1f,         // 55 b5 gain dB
        0.0f,         // 56 b5 mode
        -12.5f,       // 57 b5 thr dB
        3.8f,         // 58 b5 rel ms
        5.1f,         // 59 b5 att ms
        6.8f,         // 60 b5 knee dB
        3.1f,         // 61 b5 ratio
        20000.0f,     // 62 b5 sc LP
        15.3f,        // 63 b5 sc HP
        0.0f,         // 64 b5 solo
        9.0f,         // 65 wow
        3.0f,         // 66 flutter
        1.0f,         // 67 engine on
        1.0f,         // 68 mid/side on
        3.0f,         // 69 filter mode
        0.35f,        // 70 drive %
        1.0f,         // 71 tone on
        31.3f,        // 72 tone freq
        39.0f,        // 73 tone amount
        1.0f,         // 74 limiter on
        -3.0f,        // 75 lim thr dB
        3.0f,         // 76 lim rel ms
        6.5f,         // 77 drive stages %
        2.84f,        // 78 widener
        0.0f,         // 79 wid. position
        0.0f,         // 80 wid. mode
    },
    // table 15: 456 at 30 ips, T1
    {
        1.0f,         // 0 b1 on
        24.12f,       // 1 b1 freq
        0.9f,         // 2 b1 Q
        1.78814e-07f, // 3 b1 gain dB
        0.0f,         // 4 b1 mode
        -25.1f,       // 5 b1 thr dB
        20.0f,        // 6 b1 rel ms
        61.8f,        // 7 b1 att ms
        0.9f,         // 8 b1 knee dB
        1.2f,         // 9 b1 ratio
        120.0f,       // 10 b1 sc LP
        10.0f,        // 11 b1 sc HP
        0.0f,         // 12 b1 solo
        1.0f,         // 13 b2 on
        91.6f,        // 14 b2 freq
        3.37f,        // 15 b2 Q
        0.3f,         // 16 b2 gain dB
        0.0f,         // 17 b2 mode
        -30.2f,       // 18 b2 thr dB
        12.0f,        // 19 b2 rel ms
        182.3f,       // 20 b2 att ms
        0.9f,         // 21 b2 knee dB
        2.3f,         // 22 b2 ratio
        121.27f,      // 23 b2 sc LP
        10.0f,        // 24 b2 sc HP
        0.0f,         // 25 b2 solo
        1.0f,         // 26 b3 on
        169.2f,       // 27 b3 freq
        1.22f,        // 28 b3 Q
        0.5f,         // 29 b3 gain dB
        0.0f,         // 30 b3 mode
        -19.9f,       // 31 b3 thr dB
        60.0f,        // 32 b3 rel ms
        25.7f,        // 33 b3 att ms
        0.9f,         // 34 b3 knee dB
        2.1f,         // 35 b3 ratio
        561.09f,      // 36 b3 sc LP
        71.64f,       // 37 b3 sc HP
        0.0f,         // 38 b3 solo
        1.0f,         // 39 b4 on
        2615.94f,     // 40 b4 freq
        0.92f,        // 41 b4 Q
        -0.3f,        // 42 b4 gain dB
        1.0f,         // 43 b4 mode
        -19.9f,       // 44 b4 thr dB
        4.3f,         // 45 b4 rel ms
        26.5f,        // 46 b4 att ms
        0.6f,         // 47 b4 knee dB
        4.1f,         // 48 b4 ratio
        20000.0f,     // 49 b4 sc LP
        20.0f,        // 50 b4 sc HP
        0.0f,         // 51 b4 solo
        1.0f,         // 52 b5 on
        11000.0f,     // 53 b5 freq
        0.4f,         // 54 b5 Q
        0.1f,         // 55 b5 gain dB
        0.0f,         // 56 b5 mode
        -12.5f,       // 57 b5 thr dB
        3.8f,         // 58 b5 rel ms
        5.1f,         // 59 b5 att ms
        6.8f,         // 60 b5 knee dB
        3.1f,         // 61 b5 ratio
        20000.0f,     // 62 b5 sc LP
        15.3f,        // 63 b5 sc HP
        0.0f,         // 64 b5 solo
        11.0f,        // 65 wow
        3.0f,         // 66 flutter
        1.0f,         // 67 engine on
        1.0f,         // 68 mid/side on
        3.0f,         // 69 filter mode
        0.35f,        // 70 drive %
        1.0f,         // 71 tone on
        31.3f,        // 72 tone freq
        39.0f,        // 73 tone amount
        1.0f,         // 74 limiter on
        -1.4f,        // 75 lim thr dB
        3.0f,         // 76 lim rel ms
        6.5f,         // 77 drive stages %
        2.84f,        // 78 widener
        0.0f,         // 79 wid. position
        0.0f,         // 80 wid. mode
    },
    // table 16: 456 at 30 ips, T0
    {
        1.0f,         // 0 b1 on
        24.12f,       // 1 b1 freq
        0.9f,         // 2 b1 Q
        1.78814e-07f, // 3 b1 gain dB
        0.0f,         // 4 b1 mode
        -25.1f,       // 5 b1 thr dB
        20.0f,        // 6 b1 rel ms
        61.8f,        // 7 b1 att ms
        0.9f,         // 8 b1 knee dB
        1.2f,         // 9 b1 ratio
        120.0f,       // 10 b1 sc LP
        10.0f,        // 11 b1 sc HP
        0.0f,         // 12 b1 solo
        1.0f,         // 13 b2 on
        91.6f,        // 14 b2 freq
        3.37f,        // 15 b2 Q
        0.3f,         // 16 b2 gain dB
        0.0f,         // 17 b2 mode
        -30.2f,       // 18 b2 thr dB
        12.0f,        // 19 b2 rel ms
        182.3f,       // 20 b2 att ms
        0.9f,         // 21 b2 knee dB
        2.3f,         // 22 b2 ratio
        121.27f,      // 23 b2 sc LP
        10.0f,        // 24 b2 sc HP
        0.0f,         // 25 b2 solo
        1.0f,         // 26 b3 on
        169.2f,       // 27 b3 freq
        1.22f,        // 28 b3 Q
        0.5f,         // 29 b3 gain dB
        0.0f,         // 30 b3 mode
        -19.9f,       // 31 b3 thr dB
        60.0f,        // 32 b3 rel ms
        25.7f,        // 33 b3 att ms
        0.9f,         // 34 b3 knee dB
        2.1f,         // 35 b3 ratio
        561.09f,      // 36 b3 sc LP
        71.64f,       // 37 b3 sc HP
        0.0f,         // 38 b3 solo
        1.0f,         // 39 b4 on
        2615.94f,     // 40 b4 freq
        0.92f,        // 41 b4 Q
        -0.3f,        // 42 b4 gain dB
        1.0f,         // 43 b4 mode
        -19.9f,       // 44 b4 thr dB
        4.3f,         // 45 b4 rel ms
        26.5f,        // 46 b4 att ms
        0.6f,         // 47 b4 knee dB
        4.1f,         // 48 b4 ratio
        20000.0f,     // 49 b4 sc LP
        20.0f,        // 50 b4 sc HP
        0.0f,         // 51 b4 solo
        1.0f,         // 52 b5 on
        11000.0f,     // 53 b5 freq
        0.4f,         // 54 b5 Q
        0.1f,         // 55 b5 gain dB
        0.0f,         // 56 b5 mode
        -12.5f,       // 57 b5 thr dB
        3.8f,         // 58 b5 rel ms
        5.1f,         // 59 b5 att ms
        6.8f,         // 60 b5 knee dB
        3.1f,         // 61 b5 ratio
        20000.0f,     // 62 b5 sc LP
        15.3f,        // 63 b5 sc HP
        0.0f,         // 64 b5 solo
        11.0f,        // 65 wow
        3.0f,         // 66 flutter
        1.0f,         // 67 engine on
        1.0f,         // 68 mid/side on
        3.0f,         // 69 filter mode
        0.35f,        // 70 drive %
        1.0f,         // 71 tone on
        31.3f,        // 72 tone freq
        39.0f,        // 73 tone amount
        1.0f,         // 74 limiter on
        0.0f,         // 75 lim thr dB
        3.0f,         // 76 lim rel ms
        6.5f,         // 77 drive stages %
        2.84f,        // 78 widener
        0.0f,         // 79 wid. position
        0.0f,         // 80 wid. mode
    },
};
} // namespace TapeModel
