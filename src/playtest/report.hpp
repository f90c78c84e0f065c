#pragma once
// The playtest report: a CSV per career (one row a run), a text report with a
// table per career, an SVG of run length and level over the careers, and a short
// summary for the terminal.
#include <iosfwd>
#include <string>
#include <vector>

#include "playtest/career.hpp"

namespace hg::playtest {

struct CareerResult {
    std::string skill;
    std::vector<RunRecord> runs;
};

void writeCsv(std::ostream& out, const std::vector<RunRecord>& runs);
// Reads what writeCsv wrote; throws CareerError naming the line of a bad row.
std::vector<RunRecord> readCsv(std::istream& in, const std::string& source);

// One line a run, for the progress the command prints as it goes.
std::string progressLine(const std::string& skill, const RunRecord& r, int runs);

void writeText(std::ostream& out, const std::vector<CareerResult>& careers, std::uint64_t seed);
void writeSvg(std::ostream& out, const std::vector<CareerResult>& careers);
void writeSummary(std::ostream& out, const std::vector<CareerResult>& careers);

}  // namespace hg::playtest
