// Prints each benchmark as Google Benchmark's console does, then a table of
// nanoseconds per frame with the ratio reference / product for every case, and
// the ratios the performance targets are stated in. With repetitions, each
// case counts its fastest repetition.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// Benchmarks are named "<subject>/<case>": subject "reference" is the plain
// scalar reference, any other subject one of the product's paths. Each sets
// the counter "units" to the frames (or calls) one iteration handles.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Rows in the order of `cases` (names after the subject), whatever order
    // the runs come in; columns in the order of `productSubjects`.
    RatioReporter(std::vector<std::string> productSubjects, std::vector<std::string> cases);

    void ReportRuns(const std::vector<Run>& runs) override;
    void printTables() const;

private:
    double nsPer(const std::string& subject, const std::string& caseName) const;
    void printCaseTable() const;
    void printTargets() const;

    std::vector<std::string> subjects;
    std::vector<std::string> caseOrder;
    std::map<std::string, std::map<std::string, double>> nsPerUnit;  // case -> subject -> ns
};

}  // namespace bench
