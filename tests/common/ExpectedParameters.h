/*
 * Lists, as compile-time tables, the parameters and latencies that the tests expect to find.
 * Nothing here follows the plug-in by itself, so a deliberate change to a parameter or to the
 * latency needs the matching row edited by hand.
 */
#pragma once

// What a host must see of the plug-in's parameters, written out independently of the plug-in's
// own code so that both the class tests and the bundle tests compare against it.
namespace k530test
{
struct ExpectedParameter
{
    const char* identifier;
    const char* name;
    // In the parameter's own units, not normalised to 0..1: the DLY LP row holds 21000 and the DLY
    // Blend row 50.
    float defaultValue;
    // The display text can't be derived from the number alone: 21000 reads "21.0 kHz", a Hiss of 0
    // reads "OFF", yet a Tape SW of 0 reads "ON".
    const char* defaultText;
};

inline constexpr ExpectedParameter expectedParameters[] = {
    { "cv_k530_infodump_btn", "InfoDump", 0, "" },
    { "cv_k530_bypass_btn", "Bypass", 0, "OFF" },
    { "cv_k530_pol_btn", "Polarity Flip", 0, "OFF" },
    { "cv_k530_widener_sldr", "Widener", 2, "2" },
    { "cv_k530_deciactv_btn", "DLY SW", 0, "OFF" },
    { "cv_k530_decirate_sldr", "DLY Ips", 0, "7.5 Ips" },
    { "cv_k530_decifb_sldr", "DLY FB", 0, "0.0" },
    { "cv_k530_decioffset_sldr", "DLY Offset", 0, "0.00" },
    { "cv_k530_deciblend_sldr", "DLY Blend", 50, "50.0" },
    { "cv_k530_decilp_sldr", "DLY LP", 21000, "21.0 kHz" },
    { "cv_k530_decihp_sldr", "DLY HP", 1, "1.0 Hz" },
    { "cv_k530_input_sldr", "Input", 0, "0.00" },
    { "cv_k530_output_sldr", "Output", 0, "0.00" },
    { "cv_k530_hiss_sldr", "Hiss", 0, "OFF" },
    { "cv_k530_hissdim_sldr", "Hiss Dim", 0, "OFF" },
    { "cv_k530_shelfPos_btn", "SHLF Pos SW", 0, "OFF" },
    { "cv_k530_lsactv_btn", "LS SW", 1, "ON" },
    { "cv_k530_lsgain_sldr", "LS Gain", 0, "0.00" },
    { "cv_k530_hsactv_btn", "HS SW", 1, "ON" },
    { "cv_k530_hsgain_sldr", "HS Gain", 0, "0.00" },
    { "cv_k530_tapeips_sldr", "IPS SW", 0, "15" },
    { "cv_k530_tapemodel_sldr", "Formula SW", 0, "456" },
    { "cv_k530_tapemode_sldr", "Tape SW", 0, "ON" },
    { "cv_k530_lofi_btn", "Lo-fi SW", 0, "OFF" },
    { "cv_k530_lofirange_sldr", "Lo-fi Range", 0, "0.0" },
    { "cv_k530_lowbiasactv_btn", "Bias LO SW", 1, "ON" },
    { "cv_k530_lowbias_sldr", "Bias LO Range", 0, "0.0" },
    { "cv_k530_highbiasactv_btn", "Bias HI SW", 1, "ON" },
    { "cv_k530_highbias_sldr", "Bias HI Range", 0, "0.0" },
    { "cv_k530_wfactv_btn", "Modulation SW", 1, "ON" },
    { "cv_k530_modmode_sldr", "Mod. Mode", 1, "Slow" },
    { "cv_k530_wowperc_sldr", "Wow", 10, "10.0" },
    { "cv_k530_flutterperc_sldr", "Flutter", 10, "10.0" },
    { "cv_k530_flange_btn", "Flange SW", 0, "OFF" },
};

// Worked out from the table, so it follows when a row is added or removed.
inline constexpr int expectedParameterCount =
    (int) (sizeof (expectedParameters) / sizeof (expectedParameters[0]));

// Latency reported with the default switches, and the bypass delay at every setting.
inline constexpr struct
{
    // The rows are about 1.09 ms in whole samples: 48 / 44100 is 1.088 ms and 105 / 96000 is 1.094
    // ms.
    double sampleRate;
    int samples;
} expectedLatencies[] = { { 44100.0, 48 }, { 48000.0, 52 }, { 96000.0, 105 } };
} // namespace k530test
