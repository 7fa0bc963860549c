#pragma once

#include <cstdint>

// Divisor of the running average; the analysis paint copies the filter
// setting into it, so it may hold any value the user typed.
extern std::uint32_t filterDivisor;

// rawImage -> greyImage.
void toGrey();
// Moves accumulators and backgroundImage a step of 1/filterDivisor toward greyImage.
void updateBackground();
// Puts accumulators and backgroundImage at greyImage, where every divisor
// leaves them until the scene changes.
void settleBackgroundAtGrey();
// The forms of the background filter: the plain loops, built for each
// listed instruction set, and the forms written by hand for AVX2 and for
// AVX-512. All of them give the same accumulators and background.
enum class FilterForm { Plain, Avx2, Avx512 };

// Whether this build holds the form and the processor has its instructions.
bool canRun(FilterForm form);
// The widest form that can run; updateBackground runs it.
FilterForm chosenFilterForm();
// updateBackground in a form that can run, for holding each against the others.
void updateBackgroundIn(FilterForm form);
