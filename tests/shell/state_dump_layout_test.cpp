// SPDX-License-Identifier: MIT
// The dump's layout table against the one a reader of docs/replay-format.md
// sees: every block's offset and size in order, and the trailing values'
// names in order.
#include "shell/state_dump_layout.h"

#include <cstddef>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/replay_runner.h"

namespace tw {
namespace {

struct DocumentedRow {
  std::size_t offset;
  std::size_t size;
  std::string content;
};

struct DocumentedLayout {
  std::size_t total = 0;
  std::vector<DocumentedRow> rows;
  std::vector<std::string> value_names;
};

// The "State dump" section: its total, its table's rows and the names in
// backquotes of the paragraph after the table, up to "Booleans".
DocumentedLayout ReadDocumentedLayout() {
  std::ifstream in(TRICKLEWORKS_DOCS_DIR "/replay-format.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  DocumentedLayout layout;
  const std::size_t section = doc.find("\n## State dump\n");
  if (section == std::string::npos) return layout;
  const std::size_t end = doc.find("\n## ", section + 1);
  const std::string body = doc.substr(section, end - section);

  std::smatch match;
  if (std::regex_search(body, match, std::regex(R"(fixed layout, (\d+) bytes)")))
    layout.total = std::stoul(match[1]);
  const std::regex row(R"(\n\| (\d+) \| (\d+) \| ([^\n]*) \|)");
  std::size_t table_end = 0;
  for (auto i = std::sregex_iterator(body.begin(), body.end(), row); i != std::sregex_iterator();
       ++i) {
    layout.rows.push_back({std::stoul((*i)[1]), std::stoul((*i)[2]), (*i)[3]});
    table_end = static_cast<std::size_t>(i->position() + i->length());
  }
  const std::string list = body.substr(table_end, body.find("Booleans", table_end) - table_end);
  const std::regex name(R"(`([a-z_]+)`)");
  for (auto i = std::sregex_iterator(list.begin(), list.end(), name); i != std::sregex_iterator();
       ++i)
    layout.value_names.push_back((*i)[1]);
  return layout;
}

TEST(StateDumpLayout, TheDocumentedTableIsTheLayout) {
  const DocumentedLayout doc = ReadDocumentedLayout();
  EXPECT_EQ(doc.total, dump::kDumpBytes);
  ASSERT_EQ(doc.rows.size(), dump::kBlocks.size());
  for (std::size_t i = 0; i < doc.rows.size(); ++i) {
    const dump::Field& block = dump::kBlocks[i];
    SCOPED_TRACE(std::string(block.name));
    EXPECT_EQ(doc.rows[i].offset, block.offset);
    EXPECT_EQ(doc.rows[i].size, block.size);
    // A row that names a variable names the block's.
    if (doc.rows[i].content.starts_with('`')) {
      EXPECT_TRUE(doc.rows[i].content.starts_with("`" + std::string(block.name) + "`"))
          << doc.rows[i].content;
    }
  }
  EXPECT_NE(doc.rows.front().content.find("`TWDUMP1`"), std::string::npos);
  EXPECT_NE(doc.rows.back().content.find(std::to_string(dump::kValueNames.size()) + " signed"),
            std::string::npos);
  ASSERT_EQ(doc.value_names.size(), dump::kValueNames.size());
  for (std::size_t i = 0; i < doc.value_names.size(); ++i)
    EXPECT_EQ(doc.value_names[i], dump::kValueNames[i]) << "value " << i;
}

// What a tool asking for a field by name gets: blocks and values alike.
TEST(StateDumpLayout, FieldsAreFoundByName) {
  ASSERT_TRUE(dump::FieldNamed("key_down"));
  EXPECT_EQ(dump::FieldNamed("key_down")->offset, 243553u);
  ASSERT_TRUE(dump::FieldNamed("cursor_x"));
  EXPECT_EQ(dump::FieldNamed("cursor_x")->offset, dump::kValues.offset + 4 * 16);
  EXPECT_EQ(dump::FieldNamed("graphics_active")->offset + 4, dump::kDumpBytes);
  EXPECT_FALSE(dump::FieldNamed("cursor"));
  EXPECT_FALSE(dump::FieldNamed(""));
}

// trickleworks-dump-check reads a dump through the same table, and tells a
// script where a field lies.
TEST(StateDumpLayout, TheDumpCheckerReadsAndNamesFieldsByTheTable) {
  testing::ReplayDir dir;
  ASSERT_EQ(dir.Run("type 101\nat 3 dump d.bin\n").status, 0);
  EXPECT_EQ(dir.RunTool(TRICKLEWORKS_DUMP_CHECK_PATH, {"d.bin"}).status, 0);
  std::string bytes = dir.ReadFile("d.bin");
  bytes[dump::ValueNamed("particle_count").offset] = 102;
  dir.WriteFile("even.bin", bytes);
  const testing::ReplayResult even = dir.RunTool(TRICKLEWORKS_DUMP_CHECK_PATH, {"even.bin"});
  EXPECT_EQ(even.status, 1);
  EXPECT_EQ(even.out, "even.bin: particle_count 102 is not odd within 1..10001\n");

  struct Case {
    const char* name;
    std::string out;
    int status;
  } cases[] = {
      {"key_down", "243553 256\n", 0},
      {"cursor_y", std::to_string(dump::kValues.offset + 4 * 17) + " 4\n", 0},
      {"cursor", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::ReplayResult field =
        dir.RunTool(TRICKLEWORKS_DUMP_CHECK_PATH, {"--field", c.name});
    EXPECT_EQ(field.status, c.status);
    EXPECT_EQ(field.out, c.out);
    EXPECT_EQ(field.err.empty(), c.status == 0) << field.err;
  }
}

}  // namespace
}  // namespace tw
