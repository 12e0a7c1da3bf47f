#pragma once

// The tape model's measured anchors: for each tape formula and speed, the 81 internal
// parameters at four input levels, and the levels they were measured at.
namespace TapeModel
{
inline constexpr int numTables = 16;
inline constexpr int numEntries = 81;
inline constexpr int anchorsPerModel = 4;

// Tables in groups of four per formula and speed (900/15, 900/30, 456/15, 456/30), each group
// from the quietest anchor (T3) to the loudest (T0).
extern const float tables[numTables][numEntries];

// Levels in dB of the anchors T0 (loudest) to T3, per group.
inline constexpr float thresholds[4][anchorsPerModel] = {
    { -14.9f, -18.9f, -22.6f, -50.0f },
    { -13.9f, -17.9f, -22.2f, -50.0f },
    { -12.9f, -18.9f, -22.6f, -50.0f },
    { -13.9f, -19.9f, -24.6f, -40.2f },
};

// The group of a formula (0 = 456, 1 = 900) and speed (0 = 15 ips, 1 = 30 ips).
inline constexpr int groupFor (int formula, int speed)
{
    return (formula == 1 ? 0 : 2) + (speed == 1 ? 1 : 0);
}

// Anchor Tn (0 loudest, 3 quietest) of a group.
inline const float* anchor (int group, int n)
{
    return tables[group * anchorsPerModel + (anchorsPerModel - 1 - n)];
}
} // namespace TapeModel
