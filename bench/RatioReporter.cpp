#include "bench/RatioReporter.h"

#include <algorithm>
#include <cstdio>

namespace bench {
namespace {

constexpr const char* kReference = "reference";

}  // namespace

RatioReporter::RatioReporter(std::vector<std::string> productSubjects, std::vector<std::string> cases)
    : subjects(std::move(productSubjects)), caseOrder(std::move(cases))
{
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0) {
            continue;
        }
        const std::string name = run.run_name.str();
        const auto slash = name.find('/');
        const auto units = run.counters.find("units");
        if (slash == std::string::npos || units == run.counters.end() || units->second.value <= 0.0) {
            continue;
        }
        const std::string subject = name.substr(0, slash);
        const std::string caseName = name.substr(slash + 1);
        if (std::find(caseOrder.begin(), caseOrder.end(), caseName) == caseOrder.end()) {
            caseOrder.push_back(caseName);
        }
        // With repetitions, the fastest: what the code costs when nothing else
        // on the machine gets in the way.
        const double ns = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations) / units->second.value;
        auto [entry, fresh] = nsPerUnit[caseName].emplace(subject, ns);
        if (!fresh) {
            entry->second = std::min(entry->second, ns);
        }
    }
}

double RatioReporter::nsPer(const std::string& subject, const std::string& caseName) const
{
    const auto c = nsPerUnit.find(caseName);
    if (c == nsPerUnit.end()) {
        return 0.0;
    }
    const auto s = c->second.find(subject);
    return s == c->second.end() ? 0.0 : s->second;
}

void RatioReporter::printTables() const
{
    printCaseTable();
    printTargets();
}

void RatioReporter::printCaseTable() const
{
    std::printf("\n== ns per frame (per call for parameter and rate cases); in brackets reference / product ==\n");
    std::printf("%-34s %10s", "case", kReference);
    for (const std::string& s : subjects) {
        std::printf(" %18s", s.c_str());
    }
    std::printf("\n");
    for (const std::string& c : caseOrder) {
        const double reference = nsPer(kReference, c);
        if (reference <= 0.0) {
            continue;  // not a comparison (the latency floor below)
        }
        std::printf("%-34s", c.c_str());
        std::printf(" %10.2f", reference);
        for (const std::string& s : subjects) {
            const double t = nsPer(s, c);
            if (t <= 0.0) {
                std::printf(" %18s", "-");
            } else {
                std::printf(" %9.2f (%5.2fx)", t, reference / t);
            }
        }
        std::printf("\n");
    }
}

// The targets at 44.1 kHz, block 512: speed-up over the reference at 24 bands,
// silence against speech, one band against 24, and cost against band count.
void RatioReporter::printTargets() const
{
    const std::string at = "/block:512";
    const auto speech = [&](int bands) { return "speech/bands:" + std::to_string(bands) + at; };
    std::printf("\n== block 512: speed-up at 24 bands; silence / speech; 1, 8, 16 bands / 24 bands ==\n");
    std::printf("%-10s %8s %10s %8s %8s %8s\n", "path", "speedup", "sil/speech", "1/24", "8/24", "16/24");
    std::vector<std::string> all{kReference};
    all.insert(all.end(), subjects.begin(), subjects.end());
    const auto column = [](double numerator, double denominator, int width) {
        if (numerator > 0.0 && denominator > 0.0) {
            std::printf(" %*.3f", width, numerator / denominator);
        } else {
            std::printf(" %*s", width, "-");
        }
    };
    for (const std::string& s : all) {
        const double full = nsPer(s, speech(24));
        if (full <= 0.0) {
            continue;
        }
        std::printf("%-10s", s.c_str());
        column(nsPer(kReference, speech(24)), full, 8);
        column(nsPer(s, "silence/bands:24" + at), full, 10);
        column(nsPer(s, speech(1)), full, 8);
        column(nsPer(s, speech(8)), full, 8);
        column(nsPer(s, speech(16)), full, 8);
        std::printf("\n");
    }
    const double chain = nsPer("chain", "section");
    if (chain > 0.0) {
        std::printf("\none section's recurrence alone (the latency floor of one band): %.2f ns per frame\n", chain);
    }
}

}  // namespace bench
