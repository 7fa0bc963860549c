/*
 * Passes every run on to the display reporter while gathering, per run name, the CPU time of each
 * repetition in microseconds or the median and cv aggregates. printComparisons prints a line for
 * each comparison: both medians with their spread, the ratio between them, and an OpenCV column
 * when any comparison names one. Aggregates from the library are used in preference to recomputing
 * from the repetitions.
 */
#include "bench/floor_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace {

// Converts from the run's own unit; for example, 2500 ns becomes 2.5 us.
double toMicroseconds(double time, benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond:
            return time / 1e3;
        case benchmark::kMicrosecond:
            return time;
        case benchmark::kMillisecond:
            return time * 1e3;
        case benchmark::kSecond:
            return time * 1e6;
    }
    return time;
}

// Takes its copy by value so it can sort it. For an even count it averages the two middle values:
// 3, 5, 8, 9 gives 6.5. summarise only calls it with at least one value.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Sample standard deviation over the mean, and it is called only with two or more values. For
// example, 9, 10, 11 has mean 10 and deviation 1, giving 0.1.
double coefficientOfVariation(const std::vector<double>& values) {
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / values.size();
    double squares = 0;
    for (double value : values) {
        squares += (value - mean) * (value - mean);
    }
    return std::sqrt(squares / (values.size() - 1)) / mean;
}

std::string describe(double microseconds, double spread) {
    char text[64];
    // A negative spread means none was measured; blanks keep the columns aligned.
    if (spread < 0) {
        std::snprintf(text, sizeof text, "%9.1f us       ", microseconds);
    } else {
        std::snprintf(text, sizeof text, "%9.1f us %4.1f%%", microseconds, spread * 100);
    }
    return text;
}

}  // namespace

bool FloorReport::ReportContext(const Context& context) {
    return display_->ReportContext(context);
}

void FloorReport::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred) {
            continue;
        }
        Figures& figures = figures_[run.run_name.str()];
        // Each repetition adds one time, while an aggregate run sets the figure that summarise
        // prefers.
        if (run.run_type == Run::RT_Iteration) {
            figures.microseconds.push_back(toMicroseconds(run.GetAdjustedCPUTime(), run.time_unit));
        } else if (run.aggregate_name == "median") {
            figures.medianAggregate = toMicroseconds(run.GetAdjustedCPUTime(), run.time_unit);
        } else if (run.aggregate_name == "cv") {
            // A percentage aggregate carries its plain ratio in the time field.
            figures.spreadAggregate = run.cpu_accumulated_time;
        }
    }
    display_->ReportRuns(runs);
}

void FloorReport::Finalize() {
    display_->Finalize();
}

bool FloorReport::summarise(const std::string& name, Summary& summary) const {
    const auto found = figures_.find(name);
    if (found == figures_.end()) {
        return false;
    }
    const Figures& figures = found->second;
    if (figures.medianAggregate >= 0) {
        summary = {figures.medianAggregate, figures.spreadAggregate};
        return true;
    }
    if (figures.microseconds.empty()) {
        return false;
    }
    summary.median = median(figures.microseconds);
    summary.spread =
        figures.microseconds.size() > 1 ? coefficientOfVariation(figures.microseconds) : -1;
    return true;
}

void FloorReport::printComparisons(std::ostream& out,
                                   const std::vector<Comparison>& comparisons) const {
    const bool withOpenCv =
        std::any_of(comparisons.begin(), comparisons.end(),
                    [](const Comparison& comparison) { return !comparison.openCv.empty(); });
    out << "\nmedian CPU time, coefficient of variation over the repetitions\n";
    char line[256];
    std::snprintf(line, sizeof line, "%-34s %-22s %-22s %5s", "", "measured", "reference", "ratio");
    out << line;
    if (withOpenCv) {
        std::snprintf(line, sizeof line, "   %-22s %s", "OpenCV", "ratio");
        out << line;
    }
    out << "\n";
    for (const Comparison& comparison : comparisons) {
        Summary measured;
        Summary reference;
        // A comparison with either run missing, for example one filtered out on the command line,
        // is left out of the table.
        if (!summarise(comparison.measured, measured) ||
            !summarise(comparison.reference, reference)) {
            continue;
        }
        std::snprintf(line, sizeof line, "%-34s %-22s %-22s %5.2f", comparison.label.c_str(),
                      describe(measured.median, measured.spread).c_str(),
                      describe(reference.median, reference.spread).c_str(),
                      measured.median / reference.median);
        out << line;
        Summary openCv;
        if (!comparison.openCv.empty() && summarise(comparison.openCv, openCv)) {
            std::snprintf(line, sizeof line, "   %-22s %5.2f",
                          describe(openCv.median, openCv.spread).c_str(),
                          measured.median / openCv.median);
            out << line;
        }
        out << "\n";
    }
}
