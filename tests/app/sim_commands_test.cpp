// The README's table of script commands says what the command table does: every
// form a script may write, which of them print, and the range of their numbers.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim.hpp"

namespace {

struct Row {
    bool prints = false;
    std::string effect;
};

// The cells of a table line; `\|` inside a cell is a bar of its text.
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out(1);
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '|' && line[i - 1] != '\\') out.emplace_back();
        else out.back() += line[i];
    }
    out.pop_back();
    return out;
}

// Each form of the README's sim command table (a row may hold several, in backticks).
std::map<std::string, Row> readmeForms() {
    std::ifstream in(HOMEGUARD_README);
    std::string line;
    while (std::getline(in, line) && line.rfind("## Headless automation", 0) != 0) {
    }
    while (std::getline(in, line) && line != "| command | effect |") {
    }
    std::getline(in, line);  // the rule under the header
    std::map<std::string, Row> forms;
    while (std::getline(in, line) && line.rfind('|', 0) == 0) {
        const std::vector<std::string> c = cells(line);
        if (c.size() != 2) {
            ADD_FAILURE() << "a row of two cells: " << line;
            continue;
        }
        const Row row{c[0].find("⇒") != std::string::npos, c[1]};
        for (std::size_t open = c[0].find('`'); open != std::string::npos; open = c[0].find('`', open + 1)) {
            const std::size_t close = c[0].find('`', open + 1);
            forms[c[0].substr(open + 1, close - open - 1)] = row;
            open = close;
        }
    }
    return forms;
}

TEST(SimCommands, TheReadmeTableIsTheCommandTable) {
    std::map<std::string, Row> readme = readmeForms();
    ASSERT_GT(readme.size(), 10u) << "the table under \"## Headless automation\" in " << HOMEGUARD_README;
    for (const hg::app::SimCommandInfo& c : hg::app::simCommands()) {
        const std::string usage(c.usage);
        const auto it = readme.find(usage);
        if (it == readme.end()) {
            ADD_FAILURE() << "the README's table has no row for `" << usage << "`";
            continue;
        }
        EXPECT_EQ(it->second.prints, c.prints) << usage << ": the ⇒ says whether it prints a line";
        if (!c.range.empty()) {
            EXPECT_NE(it->second.effect.find(std::string(c.range)), std::string::npos)
                << usage << ": the row gives its range as the table does, \"" << c.range << "\"";
        }
        readme.erase(it);
    }
    for (const auto& [form, row] : readme) ADD_FAILURE() << "the README lists `" << form << "`, which sim does not know";
}

}  // namespace
