// SPDX-License-Identifier: MIT
#include "script_mutator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace tw::fuzz {
namespace {

using Random = std::minstd_rand;

// The keys the system acts on (set-1 make codes), and the prefix.
constexpr uint8_t kUsefulKeys[] = {
    0x1C, 0x4E, 0x4A, 0x0D, 0x0C, 0x22, 0x30, 0x20, 0x35, 0x37, 0x21, 0x1E, 0x23, 0x2E, 0x18,
    0x13, 0x02, 0x19, 0x31, 0x1F, 0x48, 0x4B, 0x4D, 0x50, 0x39, 0x0E, 0x2A, 0x36, 0x26, 0xE0,
};
// The backgrounds the target offers, and what stops a run before its loop
// (a file too short, one that is not there, the help), which comes seldom.
constexpr const char* kArguments[] = {"scene.raw", "half.raw"};
constexpr const char* kNoLoopArguments[] = {"short.raw", "nosuch.raw", "/?"};

// A number from 0 to n - 1. n must be at least 1, or the distribution's bounds are the wrong way
// round; callers check for empty lists first.
int Below(Random& random, int n) {
  return std::uniform_int_distribution<int>(0, n - 1)(random);
}

bool OneIn(Random& random, int n) {
  return Below(random, n) == 0;
}

std::string Hex(uint8_t byte) {
  // Two digits and the terminating NUL fit in the four bytes.
  char text[4];
  std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(byte));
  return text;
}

// One byte in eight is arbitrary, so codes outside the table turn up too; the rest come from the
// table as make or break codes.
uint8_t KeyByte(Random& random) {
  if (OneIn(random, 8)) return static_cast<uint8_t>(Below(random, 256));
  const uint8_t key = kUsefulKeys[Below(random, static_cast<int>(std::size(kUsefulKeys)))];
  // Keypad + adds a hundred particles; the target allows a few.
  if (key == 0x4E && !OneIn(random, 4)) return 0xCE;
  // The break code is the make code with the top bit set, 0x1C becoming 0x9C. The prefix 0xE0
  // already has that bit and stays as it is.
  if (key != 0xE0 && OneIn(random, 3)) return static_cast<uint8_t>(key | 0x80);
  return key;
}

std::string KeyBytes(Random& random) {
  std::string bytes = Hex(KeyByte(random));
  for (int n = Below(random, 4); n > 0; --n) bytes += " " + Hex(KeyByte(random));
  return bytes;
}

// A packet, mostly: the sync bit, the buttons, a small move.
std::string MouseBytes(Random& random) {
  if (OneIn(random, 8)) return Hex(static_cast<uint8_t>(Below(random, 256)));
  const int dx = Below(random, 41) - 20;
  const int dy = Below(random, 41) - 20;
  const int buttons = Below(random, 4);
  // Each move is an eight-bit two's complement number, its top two bits here and its low six in a
  // later byte. With dx -5, dy 3 and buttons 2 this is 0x40 | 0x20 | 0 | 3, and the packet reads
  // "63 3B 03".
  const auto first =
      static_cast<uint8_t>(0x40 | (buttons << 4) | (((dy >> 6) & 3) << 2) | ((dx >> 6) & 3));
  return Hex(first) + " " + Hex(static_cast<uint8_t>(dx & 0x3F)) + " " +
         Hex(static_cast<uint8_t>(dy & 0x3F));
}

// text is what gets written back; at and boundary are read from it by Parse, so a line whose
// boundary changes has to be parsed again.
struct Line {
  std::string text;
  bool at = false;
  unsigned long boundary = 0;
};

Line Parse(std::string text) {
  Line line{std::move(text)};
  if (line.text.starts_with("at ")) {
    char* end = nullptr;
    line.boundary = std::strtoul(line.text.c_str() + 3, &end, 10);
    // strtoul leaves end where it began when it finds no number, so "at key" is not an at line.
    // The value itself is not checked and may lie beyond the last boundary.
    line.at = end != line.text.c_str() + 3;
  }
  return line;
}

// A last line without a feed is kept, and a final feed adds no empty line: "a\nb" and "a\nb\n"
// both give two lines.
std::vector<Line> Lines(const uint8_t* data, std::size_t size) {
  std::vector<Line> lines;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(Parse(std::string(text.substr(start, end - start))));
    start = end + 1;
  }
  return lines;
}

// The boundaries a line at this position may have and keep the order.
std::pair<unsigned long, unsigned long> Room(const std::vector<Line>& lines, std::size_t position,
                                             uint32_t last_boundary, std::size_t skip) {
  // With boundaries 3, 5 and 9, inserting at position 1 has room from 3 to 5, while changing the
  // line at position 1 has room from 3 to 9.
  unsigned long low = 1;
  unsigned long high = last_boundary;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].at || i == skip) continue;
    if (i < position) low = std::max(low, lines[i].boundary);
    // On an insertion, skip is past the end and the line now at this position will follow the new
    // one, so it limits high too.
    if (i > position || (i == position && skip != position)) {
      high = std::min(high, lines[i].boundary);
    }
  }
  // Lines out of order or beyond last_boundary could leave high below low. Raising it keeps the
  // range from inverting, so callers can always draw from at least one value.
  return {low, std::max(low, high)};
}

std::string AtLine(Random& random, unsigned long boundary) {
  const std::string at = "at " + std::to_string(boundary);
  // Of twenty draws, twelve give keys, seven a mouse packet and one a dump.
  const int kind = Below(random, 20);
  if (kind < 12) return at + " key " + KeyBytes(random);
  if (kind < 19) return at + " mouse " + MouseBytes(random);
  return at + " dump state.dump";
}

std::string CountLine(Random& random) {
  if (OneIn(random, 32)) return "type";  // 1000 particles: too many for the target
  // At most 301, the largest count the whole-run target accepts; the two limits have to move
  // together.
  return "type " + std::to_string(Below(random, 302));
}

// The text before the first at line is where a script's head lines go.
std::size_t HeadEnd(const std::vector<Line>& lines) {
  // Without any at line this is the end of the list, and a new line is then appended.
  std::size_t i = 0;
  while (i < lines.size() && !lines[i].at) ++i;
  return i;
}

void InsertAt(std::vector<Line>& lines, Random& random, uint32_t last_boundary) {
  const std::size_t head = HeadEnd(lines);
  const auto position =
      head + static_cast<std::size_t>(Below(random, static_cast<int>(lines.size() - head) + 1));
  const auto [low, high] = Room(lines, position, last_boundary, lines.size());
  // The difference is at most last_boundary, so the cast to int holds as long as runs are short.
  const auto boundary =
      low + static_cast<unsigned long>(Below(random, static_cast<int>(high - low) + 1));
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(position),
               Parse(AtLine(random, boundary)));
}

void ChangeBoundary(std::vector<Line>& lines, Random& random, std::size_t i,
                    uint32_t last_boundary) {
  const auto [low, high] = Room(lines, i, last_boundary, i);
  const auto boundary =
      low + static_cast<unsigned long>(Below(random, static_cast<int>(high - low) + 1));
  // The search starts after "at ", so in "at 12 key 1C" it finds the blank behind the number and
  // keeps " key 1C". A line with nothing after its number is left alone.
  const std::size_t rest = lines[i].text.find(' ', 3);
  if (rest == std::string::npos) return;
  lines[i] = Parse("at " + std::to_string(boundary) + lines[i].text.substr(rest));
}

// Only text after the boundary changes, so the line's at and boundary stay right without another
// Parse. Dumps and other actions are left as they are.
void ChangeBytes(std::vector<Line>& lines, Random& random, std::size_t i) {
  Line& line = lines[i];
  const bool key = line.text.find(" key ") != std::string::npos;
  if (!key && line.text.find(" mouse ") == std::string::npos) return;
  if (OneIn(random, 2)) {
    line.text += " " + (key ? Hex(KeyByte(random)) : MouseBytes(random));
    return;
  }
  // A blank exists, because " key " or " mouse " was found above. "at 4 key 1C 9C" keeps
  // everything up to the blank before 9C and gets a new last byte.
  const std::size_t last_blank = line.text.rfind(' ');
  line.text = line.text.substr(0, last_blank + 1) +
              (key ? Hex(KeyByte(random)) : Hex(static_cast<uint8_t>(Below(random, 256))));
}

// Old arg and type lines go wherever they stand, so the result has one count and at most one
// argument, in front of all else. The argument stops the run one time in sixteen, names a usable
// background ten times and is absent five times.
void SetHead(std::vector<Line>& lines, Random& random) {
  std::erase_if(lines, [](const Line& line) {
    return line.text.starts_with("arg") || line.text.starts_with("type");
  });
  std::vector<Line> head;
  if (OneIn(random, 16)) {
    const int which = Below(random, static_cast<int>(std::size(kNoLoopArguments)));
    head.push_back(Parse(std::string("arg ") + kNoLoopArguments[which]));
  } else if (!OneIn(random, 3)) {
    const int which = Below(random, static_cast<int>(std::size(kArguments)));
    head.push_back(Parse(std::string("arg ") + kArguments[which]));
  }
  head.push_back(Parse(CountLine(random)));
  lines.insert(lines.begin(), head.begin(), head.end());
}

// One change to the script's lines.
void MutateLines(std::vector<Line>& lines, Random& random, uint32_t last_boundary) {
  // These positions hold only until the list changes, so each case below picks one and makes a
  // single edit.
  std::vector<std::size_t> at_lines;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].at) at_lines.push_back(i);
  }
  const auto any_at = [&] {
    return at_lines[static_cast<std::size_t>(Below(random, static_cast<int>(at_lines.size())))];
  };
  // Two in eight insert, two change bytes, and one each erases, moves, repeats or resets the head.
  // A case that needs an at line and finds none falls through to SetHead, so a call is not wasted.
  switch (Below(random, 8)) {
    case 0:
    case 1:
      InsertAt(lines, random, last_boundary);
      return;
    case 2:
      if (!at_lines.empty()) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(any_at()));
        return;
      }
      break;
    case 3:
    case 4:
      if (!at_lines.empty()) {
        ChangeBytes(lines, random, any_at());
        return;
      }
      break;
    case 5:
      if (!at_lines.empty()) {
        ChangeBoundary(lines, random, any_at(), last_boundary);
        return;
      }
      break;
    case 6:
      if (!at_lines.empty()) {
        const std::size_t i = any_at();
        // The copy has the same boundary as its neighbour, so the order holds.
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), lines[i]);
        return;
      }
      break;
    default:
      break;
  }
  SetHead(lines, random);
}

}  // namespace

std::size_t MutateReplayScript(uint8_t* data, std::size_t size, std::size_t max_size,
                               unsigned int entropy, uint32_t last_boundary,
                               RawMutator raw_mutate) {
  Random random(entropy);
  if (OneIn(random, 16)) return raw_mutate(data, size, max_size);
  std::vector<Line> lines = Lines(data, size);
  const bool has_count = std::any_of(
      lines.begin(), lines.end(), [](const Line& line) { return line.text.starts_with("type"); });
  // A script without a count would seldom get past the prompt, so it gets a new head before the
  // other changes.
  if (!has_count) SetHead(lines, random);
  for (int changes = 1 + Below(random, 3); changes > 0; --changes) {
    MutateLines(lines, random, last_boundary);
  }
  std::string text;
  for (const Line& line : lines) text += line.text + "\n";
  // data has not been written yet, so the raw mutator still starts from the input as it came.
  if (text.size() > max_size) return raw_mutate(data, size, max_size);
  std::memcpy(data, text.data(), text.size());
  return text.size();
}

}  // namespace tw::fuzz
