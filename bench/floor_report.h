#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

// One line of the closing summary: a benchmark's time against a reference
// benchmark's time and, where there is one, against the same work done by
// OpenCV; all by their full names as the run prints them.
struct Comparison {
    std::string label;
    std::string measured;
    std::string reference;
    std::string openCv = "";
};

// Passes every result on to the usual display and keeps each benchmark's
// repetitions, so that the run can end with each kernel's median time next to
// the median time of the memory traffic it cannot avoid and next to OpenCV's.
class FloorReport : public benchmark::BenchmarkReporter {
  public:
    explicit FloorReport(benchmark::BenchmarkReporter* display) : display_(display) {}

    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    void printComparisons(std::ostream& out, const std::vector<Comparison>& comparisons) const;

  private:
    struct Figures {
        std::vector<double> microseconds;  // one per repetition
        double medianAggregate = -1;
        double spreadAggregate = -1;  // coefficient of variation
    };
    struct Summary {
        double median;
        double spread;  // coefficient of variation; negative when unknown
    };

    bool summarise(const std::string& name, Summary& summary) const;

    benchmark::BenchmarkReporter* display_;
    std::map<std::string, Figures> figures_;
};
