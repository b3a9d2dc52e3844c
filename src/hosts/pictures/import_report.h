// SPDX-License-Identifier: MIT
// What an import made, in words, for trickleworks-scene and the page alike:
// the report (one or two lines) and the warnings when the scene may not
// play, each naming the option that helps.
#pragma once

#include <string>
#include <vector>

#include "hosts/pictures/picture_import.h"

namespace tw::hosts {

// Lines without a final line feed: the picture (and its fitting), the free
// space with how many pixels and colours it took, then the walls with what
// the median cut merged and which drawing entries they took.
std::vector<std::string> ImportReport(const ImportResult& result, const ImportChoices& choices);

// Less than a fifth of the scene free, the seeding block walled in, a named
// free colour no pixel has.
std::vector<std::string> ImportWarnings(const ImportResult& result, const ImportChoices& choices);

// A colour written as #rrggbb, reduced to six bits per component.
std::optional<Colour6> ParseHexColour(const std::string& text);
std::string HexColour(const Colour6& colour);  // widened to eight bits

}  // namespace tw::hosts
