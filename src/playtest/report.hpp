#pragma once
// The playtest report, written only from what a report folder holds (the study's
// description and a CSV per career), so one process and a merge of shards write
// the same report: a text report, an index.html with its SVG pictures, and a short
// summary for the terminal.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "playtest/career.hpp"

namespace hg::playtest {

// What a study plays: every skill on every seed, `runs` runs a career.
struct Study {
    int runs = 30;
    double maxRunSeconds = 900.0;
    std::vector<std::string> skills;
    std::vector<std::uint64_t> seeds;
    // The career and run whose timeline is kept: its skill, seed and run.
    std::string timelineSkill;
    std::uint64_t timelineSeed = 1;
    int timelineRun = 1;
};

struct CareerResult {
    std::string skill;
    std::uint64_t seed = 1;
    std::vector<RunRecord> runs;
};

// A career's files in a report folder: SKILL-sSEED.csv and SKILL-sSEED.db.
std::string careerName(const std::string& skill, std::uint64_t seed);

void writeCsv(std::ostream& out, const std::vector<RunRecord>& runs);
// Reads what writeCsv wrote; throws CareerError naming the line of a bad row.
std::vector<RunRecord> readCsv(std::istream& in, const std::string& source);
void writeTimeline(std::ostream& out, const std::vector<Moment>& moments);
std::vector<Moment> readTimeline(std::istream& in, const std::string& source);

// The study's description, `playtest.json`, with the seeds this folder played.
void writeStudy(const std::filesystem::path& dir, const Study& study, const std::vector<std::uint64_t>& played);
// Reads it back; throws CareerError naming the file. `played` gets the folder's seeds.
Study readStudy(const std::filesystem::path& dir, std::vector<std::uint64_t>& played);

// One line a run, for the progress the command prints as it goes.
std::string progressLine(const std::string& skill, std::uint64_t seed, const RunRecord& r, int runs);

// Reads every career of the study from `dir` and writes report.txt, index.html and
// the pictures there; prints the summary on `out`.
void writeReport(const std::filesystem::path& dir, const Study& study, std::ostream& out);

}  // namespace hg::playtest
