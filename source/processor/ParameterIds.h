/*
 * Holds the strings under which parameters, editor options and state entries are stored and looked
 * up, plus the product's own names. The processor's state code takes entry types and properties
 * from StateKeys and the name of the root element from ProductStrings. As inline constexpr values
 * they have a single definition however many sources include them. Editing a string still
 * compiles, but cuts the link to whatever was saved under the old one.
 */
#pragma once

// Every identifier of the system: host parameters, editor controls, state and preset keys, and
// the product strings. The identifiers travel in saved sessions and preset files, so they never
// change.

namespace ProductStrings
{
inline constexpr const char* productName = "K530 ZRV Tape";
inline constexpr const char* makerName = "Corvalis";
// Restoring accepts this root name in any case and rewrites it to exactly this spelling; data with
// another root is ignored.
inline constexpr const char* stateType = "K530";
inline constexpr const char* presetExtension = ".K530Preset";
inline constexpr const char* versionText = "1.0.3";
} // namespace ProductStrings

namespace ParamIDs
{
// The 34 host parameters, in layout order.
inline constexpr const char* infoDump = "cv_k530_infodump_btn";
inline constexpr const char* bypass = "cv_k530_bypass_btn";
inline constexpr const char* polarity = "cv_k530_pol_btn";
// The setting of this name picks the share of the tracker's amount that is used: 2 passes it
// whole, 1 divides it by 1.618034, 0 by 2.618034. An amount of 12 becomes 12, about 7.42 or about
// 4.58.
inline constexpr const char* widener = "cv_k530_widener_sldr";
// The strings of this group say deci where the constants say delay, so a search has to try both.
inline constexpr const char* delayOn = "cv_k530_deciactv_btn";
inline constexpr const char* delaySpeed = "cv_k530_decirate_sldr";
inline constexpr const char* delayFeedback = "cv_k530_decifb_sldr";
inline constexpr const char* delayOffset = "cv_k530_decioffset_sldr";
inline constexpr const char* delayBlend = "cv_k530_deciblend_sldr";
inline constexpr const char* delayLowPass = "cv_k530_decilp_sldr";
inline constexpr const char* delayHighPass = "cv_k530_decihp_sldr";
inline constexpr const char* input = "cv_k530_input_sldr";
inline constexpr const char* output = "cv_k530_output_sldr";
inline constexpr const char* hiss = "cv_k530_hiss_sldr";
inline constexpr const char* hissDim = "cv_k530_hissdim_sldr";
// The chain compares this setting exactly: 1 runs the shelves before the tape stages, 0 after
// them.
inline constexpr const char* shelfPosition = "cv_k530_shelfPos_btn";
inline constexpr const char* lowShelfOn = "cv_k530_lsactv_btn";
inline constexpr const char* lowShelfGain = "cv_k530_lsgain_sldr";
inline constexpr const char* highShelfOn = "cv_k530_hsactv_btn";
inline constexpr const char* highShelfGain = "cv_k530_hsgain_sldr";
inline constexpr const char* tapeSpeed = "cv_k530_tapeips_sldr";
// Differs from its string, which says tapemodel. The hiss voicing knows the values 0 and 1 and
// keeps its last setting for others.
inline constexpr const char* tapeFormula = "cv_k530_tapemodel_sldr";
inline constexpr const char* tapeMode = "cv_k530_tapemode_sldr";
inline constexpr const char* loFiOn = "cv_k530_lofi_btn";
inline constexpr const char* loFiRange = "cv_k530_lofirange_sldr";
inline constexpr const char* lowBiasOn = "cv_k530_lowbiasactv_btn";
inline constexpr const char* lowBias = "cv_k530_lowbias_sldr";
// Besides the high bias filters, this switch decides whether the bias amount scales the engine
// drive; off means a factor of 1.
inline constexpr const char* highBiasOn = "cv_k530_highbiasactv_btn";
inline constexpr const char* highBias = "cv_k530_highbias_sldr";
inline constexpr const char* modulationOn = "cv_k530_wfactv_btn";
// 1 selects the slow modulator and 0 the fast one.
inline constexpr const char* modulationMode = "cv_k530_modmode_sldr";
inline constexpr const char* wow = "cv_k530_wowperc_sldr";
inline constexpr const char* flutter = "cv_k530_flutterperc_sldr";
inline constexpr const char* flangeOn = "cv_k530_flange_btn";

// Editor controls and preset-file options that are not host parameters.
inline constexpr const char* bandSelector = "cv_k530_bandsw_sldr";
inline constexpr const char* fadeOption = "cv_k530_fxdim_btn";
inline constexpr const char* colourBlind = "cv_k530_cblind_btn";
inline constexpr const char* sideChainGainRange = "cv_k530_srcgainrange_sldr";

// Thirteen identifiers per dynamic-equaliser band, in the order of the band's internal
// parameters. The stems of bands 2 and 4 carry a "b".
inline constexpr int numBands = 5;
// Has to match the 13 parameters per band of the internal numbering, where 5 times 13 gives 65,
// the first number that is not a band's.
inline constexpr int identifiersPerBand = 13;
// Columns 6 to 9 run attack, release, ratio, knee, as the bands take them; the internal numbers
// carry release, attack, knee, ratio, and bandEntryFor swaps them. So internal parameter 31, 2
// times 13 plus 5, meets row 2, column 5, the threshold of band 3, while 32 meets column 7, its
// release.
inline constexpr const char* bandIdentifiers[numBands][identifiersPerBand] = {
    { "cv_k530_b1actv_btn", "cv_k530_b1freq_sldr", "cv_k530_b1q_sldr", "cv_k530_b1gain_sldr",
      "cv_k530_b1dynmode_btn", "cv_k530_b1threshold_sldr", "cv_k530_b1attack_sldr", "cv_k530_b1release_sldr",
      "cv_k530_b1ratio_sldr", "cv_k530_b1knee_sldr", "cv_k530_b1sclpfreq_sldr", "cv_k530_b1schpfreq_sldr",
      "cv_k530_b1solo_btn" },
    { "cv_k530_b2bactv_btn", "cv_k530_b2bfreq_sldr", "cv_k530_b2bq_sldr", "cv_k530_b2bgain_sldr",
      "cv_k530_b2bdynmode_btn", "cv_k530_b2bthreshold_sldr", "cv_k530_b2battack_sldr",
      "cv_k530_b2brelease_sldr", "cv_k530_b2bratio_sldr", "cv_k530_b2bknee_sldr", "cv_k530_b2bsclpfreq_sldr",
      "cv_k530_b2bschpfreq_sldr", "cv_k530_b2bsolo_btn" },
    { "cv_k530_b3actv_btn", "cv_k530_b3freq_sldr", "cv_k530_b3q_sldr", "cv_k530_b3gain_sldr",
      "cv_k530_b3dynmode_btn", "cv_k530_b3threshold_sldr", "cv_k530_b3attack_sldr", "cv_k530_b3release_sldr",
      "cv_k530_b3ratio_sldr", "cv_k530_b3knee_sldr", "cv_k530_b3sclpfreq_sldr", "cv_k530_b3schpfreq_sldr",
      "cv_k530_b3solo_btn" },
    { "cv_k530_b4bactv_btn", "cv_k530_b4bfreq_sldr", "cv_k530_b4bq_sldr", "cv_k530_b4bgain_sldr",
      "cv_k530_b4bdynmode_btn", "cv_k530_b4bthreshold_sldr", "cv_k530_b4battack_sldr",
      "cv_k530_b4brelease_sldr", "cv_k530_b4bratio_sldr", "cv_k530_b4bknee_sldr", "cv_k530_b4bsclpfreq_sldr",
      "cv_k530_b4bschpfreq_sldr", "cv_k530_b4bsolo_btn" },
    { "cv_k530_b5actv_btn", "cv_k530_b5freq_sldr", "cv_k530_b5q_sldr", "cv_k530_b5gain_sldr",
      "cv_k530_b5dynmode_btn", "cv_k530_b5threshold_sldr", "cv_k530_b5attack_sldr", "cv_k530_b5release_sldr",
      "cv_k530_b5ratio_sldr", "cv_k530_b5knee_sldr", "cv_k530_b5sclpfreq_sldr", "cv_k530_b5schpfreq_sldr",
      "cv_k530_b5solo_btn" },
};

// Declared with the others; nothing reads them, but old sessions may carry them.
inline constexpr const char* unusedIdentifiers[] = {
    "cv_k530_mix_sldr",        "cv_k530_wow_sldr",          "cv_k530_flutter_sldr",
    "cv_k530_tapefx_sldr",     "cv_k530_HW_sldr",           "cv_k530_tibo_btn",
    "cv_k530_test_btn",        "cv_k530_o2_sldr",           "cv_k530_oomph_btn",
    "cv_k530_oomph_sldr",      "cv_k530_oomphsmth_sldr",    "cv_k530_rooster_sldr",
    "cv_k530_bwlimiter_btn",   "cv_k530_bwlimiter_sldr",    "cv_k530_bwlimiterrls_sldr",
    "cv_k530_stereoizer_sldr", "cv_k530_stereoizerpos_btn", "cv_k530_stereoizermode_btn",
    "cv_k530_tapeplus8_sldr",  "cv_k530_tapeplus4_sldr",    "cv_k530_tapeplus0_sldr",
    "cv_k530_tapeminus4_sldr", "cv_k530_morphing_btn",
};
} // namespace ParamIDs

// Keys of the "EXTRA" children of the state and of the preset files.
namespace StateKeys
{
inline constexpr const char* extraType = "EXTRA";
// Only children of this type are searched for non-finite values on restore; EXTRA entries are left
// as they are.
inline constexpr const char* paramType = "PARAM";
// Compared without regard to case when extra properties are looked up, so two keys must differ by
// more than case.
inline constexpr const char* idProperty = "id";
inline constexpr const char* valueProperty = "value";
// What a key that was never written reads as.
inline constexpr const char* missingValue = "Invalid Tree!!";

inline constexpr const char* version = "cv_k530_version";
inline constexpr const char* presetIndex = "cv_k530_presetindex";
inline constexpr const char* presetName = "cv_k530_presetname";
inline constexpr const char* redDotState = "cv_k530_reddotstate";
inline constexpr const char* windowWidth = "cv_k530_wwidth";
inline constexpr const char* windowHeight = "cv_k530_wheight";
inline constexpr const char* ioRawIn = "cv_k530_iorawin_btn";
inline constexpr const char* expandDeck = "cv_k530_xpndfx_btn";
inline constexpr const char* expandLowerBar = "cv_k530_xpndlowbar_btn";
inline constexpr const char* link = "cv_k530_link_btn";
inline constexpr const char* theme = "cv_k530_theme_btn";
inline constexpr const char* globalTheme = "cv_k530_globaltheme_opt";
// These last four are aliases of ParamIDs strings, so a change there reaches the state keys as
// well.
inline constexpr const char* fadeOption = ParamIDs::fadeOption;
inline constexpr const char* colourBlind = ParamIDs::colourBlind;
inline constexpr const char* hissDim = ParamIDs::hissDim;
inline constexpr const char* sideChainGainRange = ParamIDs::sideChainGainRange;
} // namespace StateKeys
