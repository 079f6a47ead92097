// The units' list: one tab-separated line per unit, its files in place only where its marker holds
// something, and the data directory left as it was.
#include "app/unit_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temporary_tree.hpp"

namespace trevalo {
namespace {

std::vector<std::string> columns(const std::string& line) {
    std::vector<std::string> found;
    std::size_t start = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string::npos;
         tab = line.find('\t', start)) {
        found.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    found.push_back(line.substr(start));
    return found;
}

TEST(UnitListTest, EveryUnitWithWhetherItAsksAndWhetherItIsSetUp) {
    testing::TemporaryTree data;
    data.write("19.txt", "No.19's marker");
    data.write("gc8ii.TXT", "GC II/8's marker, in other letters");  // its code is II8
    data.write("JG52.txt", "");                                     // empty: not set up
    data.make_folder("STG2.txt");                                   // a folder is no marker
    const std::vector<std::string> before = data.names();

    const std::vector<std::string> lines = unit_list_lines(data.root());

    ASSERT_EQ(lines.size(), 20U);
    const std::vector<std::vector<std::string>> expected = {
        {"allied", "19", "No.19 Squadron Spitfire mkI", "no", "yes"},
        {"allied", "110", "No.110 Squadron Blenheim mkIV", "yes", "no"},
        {"allied", "103", "No.103 Squadron Battle mkI", "yes", "no"},
        {"allied", "II8", "GC 8/II Bloch MB152", "no", "yes"},
        {"axis", "JG52", "II./JG52 Bf109E-1", "no", "no"},
        {"axis", "ZG52", "I./ZG52 Bf110C-2", "no", "no"},
        {"axis", "STG2", "7./StG2 Ju87B", "no", "no"},
    };
    for (const std::vector<std::string>& row : expected) {
        bool found = false;
        for (const std::string& line : lines) {
            found = found || columns(line) == row;
        }
        EXPECT_TRUE(found) << ::testing::PrintToString(row);
    }
    for (const std::string& line : lines) {
        EXPECT_EQ(columns(line).size(), 5U) << line;
    }
    EXPECT_EQ(columns(lines.front())[1], "19");
    EXPECT_EQ(columns(lines.back())[1], "STG2");
    // Nothing created, nothing deleted: the empty marker stays.
    EXPECT_EQ(data.names(), before);
}

}  // namespace
}  // namespace trevalo
