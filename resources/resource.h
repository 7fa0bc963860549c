#pragma once

// The identifiers of the program's resources: its two window templates, the
// controls of the analysis window and the application icon.

constexpr int IDD_BRELK_DIALOG = 102;
constexpr int IDD_WIN2_DIALOG = 103;

constexpr int IDC_SAVE_BUTTON = 1000;
constexpr int IDC_THRESHOLD = 1004;
constexpr int IDC_THRESHOLD_SPIN = 1006;
constexpr int IDC_FILTER = 1007;
constexpr int IDC_FILTER_SPIN = 1008;

constexpr int IDR_MAINFRAME = 128;
