// SPDX-License-Identifier: MIT
#include "shell/help_pages.h"

#include "runtime/console_io.h"
#include "runtime/program_exit.h"

namespace tw {

namespace {

// Writes the help as three blocks of fixed lines with a pause after each of the first two, then
// ends the program. ShowHelp sends the arrays through WriteLines to the checked console calls, so
// a failed write or read ends the run there with the error's number. Control never comes back to
// the caller: EndProgram throws ProgramExit, which RunProgram catches and turns into the exit
// status.
constexpr const char* kPageOne[] = {
    " The Trickleworks simulates a water-like substance falling on (or in) objects.",
    " It uses a fairly simple trick, but it looks nice (it's not what real water",
    " is supposed to look like).",
    "",
    " Again, this is NOT water! So stop bugging me about it, people. If I may, ",
    " I will paraphrase some educated people who said something about AI, like this:",
    " This water simulation is no more water than a computer simulation of an",
    " explosion is in itself an explosion.",
    "",
    "Usage:",
    " With no parameters, an empty frame is drawn as background.",
    " Othervise, the first parameter is taken as the background filename.",
    " /? gives this screen.",
    "",
};

// Nothing ties this list to HandleCommandKeys, so a key changed there has to be changed here by
// hand. The last line is the prompt for the pause that ShowHelp makes after this page.
constexpr const char* kPageTwo[] = {
    "Controls:",
    " ESC exit the program",
    " ENTER reset water (not the image)",
    " s   speaker sound on/off",
    " +   increase moleculae number",
    " -   decrease moleculae number",
    " c   change the first 100 moleculae's color to brown - don't ask why",
    " h   moleculae change color when hit",
    " b   boil mode",
    " g   gass mode",
    " f   become fire (when reset, comes from cursor x position)",
    " a   fix palette for fire",
    " L   start line",
    " l   line to",
    " p   pause simulation",
    " n   next step in pause mode",
    " use cursor keys to draw arround (SPACE draw, BSP erase)",
    " or use mouse (bt1 draw, bt2 erase)",
    "",
    "Press a key to find about some cool stuff in here...",
};

constexpr const char* kPageThree[] = {
    "",
    "Cool stuf: (at least as far as you ask me)",
    " In boil mode, if you set up some connected vassels, the water levels will",
    " (eventually... maybe sooner if you have a fast PC, but my APS professor would",
    " disagree on that one) level with each other.",
    "",
    " In gass mode, the gass will 'push' itself through ,say, a pipe system you",
    " care to draw (again, it will come out eventually...)",
    "",
    " One molecula is flashing red and orange, so you can follow it arround, and",
    " wittness the joys of brownian motion. Note - no explicit Random function is",
    " used in the simulation, not even in setting the starting positions!",
    "",
    " Hmm... given the slowness of the problem, and the abondant use of the word",
    " 'eventually', this program could have a second name:",
    "  It WILL happen... eventually...  :)",
    "",
    "",
};

// Taking the array by reference keeps its length, 14 for kPageOne, so lines can be added to a page
// without a count to update.
template <std::size_t N>
void WriteLines(const char* const (&lines)[N]) {
  for (const char* line : lines) ConsoleWriteLine(line);
}

}  // namespace

void ShowHelp() {
  WriteLines(kPageOne);
  ConsoleWrite("Press a key to see runtime controls...");
  // The line read is thrown away; the call is here only to hold the page on the screen.
  ConsoleReadLine();
  ConsoleEndLine();
  WriteLines(kPageTwo);
  ConsoleReadLine();
  WriteLines(kPageThree);
  ConsoleWriteLine(RuleLine());
  ConsoleWriteLine("");
  EndProgram(1);
}

}  // namespace tw
